/*
 * Drives a real, shown MainWindow through Win32 messages and synthetic input, and checks what a
 * user would meet: the frame and its styles, each control's order, place, text, style, font and
 * colours, the list's columns and pixels, tab order, the keys that must do nothing, the Ctrl+C and
 * context-menu copies, the forum button's shell call, the edit box's label for screen readers, and
 * Esc ending the message loop. The fixture builds the window with a query host on port 1 and a
 * shell callback that only records each call into shellCalls_. Each SetUp first pumps away what an
 * earlier test left, then creates the window and waits until it is foreground.
 */
#include "app/win32/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/win32/message_loop.h"
#include "match/utf16_to_utf8.h"
#include "tests/app/win32/window_driving.h"

namespace zerulin {
namespace {

using ::testing::ElementsAre;

// One call of the shell, as the stand-in for ShellExecuteW saw it, in UTF-8.
struct ShellCall {
  HWND owner;
  std::string verb, file, parameters, directory;
  int show;
  // The defaulted == compares every field, so a test can match a whole recorded call, owner and
  // show flag included, in one expectation.
  bool operator==(const ShellCall&) const = default;
};

// A shown, active MainWindow whose forum button reaches a stand-in shell. Its query button
// would reach no service: these tests leave it alone.
class MainWindowTest : public ::testing::Test {
 protected:
  // Waiting for the window to be foreground matters because PressKey and the clicks send real
  // input, which Windows delivers only to the foreground window's focused control.
  void SetUp() override {
    PumpWaiting();  // drops the WM_QUIT of the window of the test before
    ASSERT_TRUE(window_.Create());
    SetForegroundWindow(window_.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window_.hwnd(); }));
  }

  HWND Control(int id) const { return GetDlgItem(window_.hwnd(), id); }

  // Presses `key` and lets the window handle it.
  void Press(WORD key, WORD heldKey = 0) {
    // Pumping right after the key lets the window handle it, so the focus, the clipboard or the
    // rows the test reads next already reflect the press.
    PressKey(key, heldKey);
    PumpWaiting();
  }

  // wchar_t is 16 bits on Windows, so the UTF-16 text can be read as char16_t for the converter.
  static std::string Utf8(LPCWSTR text) {
    return Utf16ToUtf8(reinterpret_cast<const char16_t*>(text));
  }

  // Declared before window_ so it is built before the window's callback can use it and destroyed
  // only after the window is gone.
  std::vector<ShellCall> shellCalls_;
  MainWindow window_{"127.0.0.1:1", [this](HWND owner, LPCWSTR verb, LPCWSTR file,
                                           LPCWSTR parameters, LPCWSTR directory, INT show) {
                       shellCalls_.push_back({owner, Utf8(verb), Utf8(file), Utf8(parameters),
                                              Utf8(directory), show});
                       return reinterpret_cast<HINSTANCE>(42);  // what the shell gives on success
                     }};
};

// The frame is centred on the 1024x768 desktop: (1024 - 436) / 2 = 294 and (768 - 290) / 2 = 239.
TEST_F(MainWindowTest, OpensCentredInAFixedFrameWithCaptionAndCloseBoxOnly) {
  const HWND window = window_.hwnd();
  // The desktop the tests run on.
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  RECT frame;
  ASSERT_TRUE(GetWindowRect(window, &frame));
  EXPECT_EQ(frame.left, 294);
  EXPECT_EQ(frame.top, 239);
  EXPECT_EQ(frame.right - frame.left, 436);
  EXPECT_EQ(frame.bottom - frame.top, 290);

  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  // Masking with every frame-related bit and comparing to caption plus system menu checks both
  // sides: those two present, and no resizing border, min/max box, child, popup or disabled bit.
  const LONG_PTR frameStyles = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_CHILD | WS_POPUP | WS_DISABLED;
  EXPECT_EQ(style & frameStyles, WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), 0);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

  // The border does not resize; the title bar moves the window.
  const auto hitTest = [&](LONG x, LONG y) {
    return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
  };
  // Without WS_THICKFRAME the bottom-right corner is plain border, not a sizing corner.
  EXPECT_EQ(hitTest(frame.right - 1, frame.bottom - 1), HTBORDER);
  EXPECT_EQ(hitTest(frame.left + 100, frame.top + 10), HTCAPTION);

  // The close box and the system menu's Close work.
  const UINT close = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  // GetMenuState gives -1 when the system menu has no SC_CLOSE item at all.
  EXPECT_NE(close, static_cast<UINT>(-1));
  EXPECT_EQ(close & (MF_GRAYED | MF_DISABLED), 0u);
  EXPECT_EQ(GetClassLongPtrA(window, GCL_STYLE) & CS_NOCLOSE, 0);

  EXPECT_EQ(Utf8Text(window), "Zerulin  欢迎访问Morvent论坛：" ZERULIN_FORUM_HOST);
  // Class background brushes given as a system colour are stored as the colour index plus one.
  EXPECT_EQ(GetClassLongPtrA(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  EXPECT_NE(GetClassLongPtrA(window, GCLP_HICON), 0);
}

TEST_F(MainWindowTest, ControlsAreCreatedInOrderWhereTheLayoutPutsThem) {
  const struct {
    int id;
    const char* className;
    RECT place;  // left, top, right, bottom in the window's client area
    const char* text;
    LONG required;  // style bits it must have
    LONG refused;   // style bits it must not have
  } controls[] = {
      {MainWindow::kNumberLabelId,
       "Static",
       {8, 222, 40, 246},
       "QQ号：",
       SS_LEFTNOWORDWRAP | SS_CENTERIMAGE,
       WS_TABSTOP | WS_BORDER | SS_SUNKEN},
      {MainWindow::kForumButtonId,
       "Button",
       {304, 216, 416, 248},
       "Telvario",
       WS_TABSTOP | BS_CENTER | BS_VCENTER,
       BS_DEFPUSHBUTTON | BS_BITMAP | BS_ICON | WS_GROUP},
      // The edit control takes WS_BORDER off its style and draws the line itself: the pixels
      // of the next test show it.
      {MainWindow::kNumberEditId,
       "Edit",
       {40, 221, 176, 245},
       "2718281828",
       WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL,
       ES_MULTILINE | ES_READONLY | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE | ES_NOHIDESEL |
           ES_NUMBER | WS_GROUP},
      {MainWindow::kRoleListId,
       "SysListView32",
       {9, 8, 417, 208},
       "",
       WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL,
       LVS_NOSORTHEADER | LVS_NOCOLUMNHEADER | LVS_EDITLABELS | LVS_SORTASCENDING |
           LVS_SORTDESCENDING | LVS_SHOWSELALWAYS | WS_GROUP},
      {MainWindow::kQueryButtonId,
       "Button",
       {196, 217, 282, 249},
       "查询",
       WS_TABSTOP | BS_CENTER | BS_VCENTER,
       BS_DEFPUSHBUTTON | BS_BITMAP | BS_ICON | WS_GROUP},
  };
  // Walks the children from the first through each next sibling, so each control must come in
  // exactly the table's order, and the final check proves there are only five.
  HWND child = GetWindow(window_.hwnd(), GW_CHILD);
  for (const auto& c : controls) {
    SCOPED_TRACE(c.className);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), c.id);
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    EXPECT_EQ(std::string(className), c.className);
    const RECT place = RectInParent(child);
    EXPECT_EQ(place.left, c.place.left);
    EXPECT_EQ(place.top, c.place.top);
    EXPECT_EQ(place.right, c.place.right);
    EXPECT_EQ(place.bottom, c.place.bottom);
    EXPECT_EQ(Utf8Text(child), c.text);
    const LONG style = static_cast<LONG>(GetWindowLongPtrA(child, GWL_STYLE));
    // The mask covers the required, refused, visible and disabled bits; equality demands every
    // required bit, no refused one, visible and enabled.
    EXPECT_EQ(style & (c.required | c.refused | WS_VISIBLE | WS_DISABLED), c.required | WS_VISIBLE);
    // A thin line at most: no sunken or raised edge.
    EXPECT_EQ(GetWindowLongPtrA(child, GWL_EXSTYLE) &
                  (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME),
              0);
    if (std::string(className) == "Button") {
      // BS_TYPEMASK isolates the button type, so a checkbox or radio with the right other bits
      // still fails.
      EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "more than five controls";
}

// On failure the expectations record it and a zeroed record comes back, so the caller's checks
// fail rather than crash.
LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  EXPECT_NE(handle, nullptr);
  EXPECT_EQ(GetObjectW(handle, sizeof font, &font), static_cast<int>(sizeof font));
  return font;
}

TEST_F(MainWindowTest, EachControlHasTheFontOfTheLayout) {
  const HGDIOBJ guiFont = GetStockObject(DEFAULT_GUI_FONT);
  for (HWND window :
       {window_.hwnd(), Control(MainWindow::kNumberLabelId), Control(MainWindow::kRoleListId)}) {
    SCOPED_TRACE(Utf8Text(window));
    // The stock font's handle itself is compared, not a copy with equal fields.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)), guiFont);
  }

  const struct {
    int id;
    const char* face;
  } fonts[] = {
      {MainWindow::kNumberEditId, "幼圆"},
      {MainWindow::kQueryButtonId, "幼圆"},
      {MainWindow::kForumButtonId, "仿宋"},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.face);
    const LOGFONTW font = FontOf(Control(f.id));
    EXPECT_EQ(Utf16ToUtf8(reinterpret_cast<const char16_t*>(font.lfFaceName)), f.face);
    // A negative height asks for that character height in pixels, 14 here, rather than a cell
    // height.
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfEscapement, 0);
    EXPECT_EQ(font.lfOrientation, 0);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfStrikeOut, 0);
    // 1 is DEFAULT_CHARSET and, below, 2 is PROOF_QUALITY; weight 700 is bold.
    EXPECT_EQ(font.lfCharSet, 1);
    EXPECT_EQ(font.lfOutPrecision, 0);
    EXPECT_EQ(font.lfClipPrecision, 0);
    EXPECT_EQ(font.lfQuality, 2);
    EXPECT_EQ(font.lfPitchAndFamily, 0);
  }
  // One font A for both of its controls.
  EXPECT_EQ(SendMessageA(Control(MainWindow::kNumberEditId), WM_GETFONT, 0, 0),
            SendMessageA(Control(MainWindow::kQueryButtonId), WM_GETFONT, 0, 0));
}

TEST_F(MainWindowTest, TheListShowsFiveLeftAlignedColumnsAndNoRows) {
  const HWND list = Control(MainWindow::kRoleListId);
  const struct {
    const char* title;
    int width;
  } columns[] = {{"ID", 30}, {"玩家昵称", 120}, {"大区", 80}, {"等级", 50}, {"段位", 100}};
  for (int index = 0; index < 5; ++index) {
    SCOPED_TRACE(columns[index].title);
    char16_t title[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
    column.pszText = reinterpret_cast<wchar_t*>(title);
    column.cchTextMax = std::size(title);
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(Utf16ToUtf8(title), columns[index].title);
    EXPECT_EQ(column.cx, columns[index].width);
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    EXPECT_EQ(column.fmt & (LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT | LVCFMT_COL_HAS_IMAGES), 0);
  }
  LVCOLUMNW sixth{};
  sixth.mask = LVCF_WIDTH;
  // Asking for a sixth column must fail, which proves there are exactly five.
  EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 5, reinterpret_cast<LPARAM>(&sixth)));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);

  // Compared exactly, so any extra extended style fails the test too.
  EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
            LVS_EX_GRIDLINES | LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
  EXPECT_EQ(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(SendMessageA(list, LVM_GETBKCOLOR, 0, 0), RGB(255, 255, 255));
  for (int kind : {LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE}) {
    EXPECT_EQ(SendMessageA(list, LVM_GETIMAGELIST, kind, 0), 0) << kind;
  }
  // Header items press like buttons.
  const auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_TRUE(GetWindowLongPtrA(header, GWL_STYLE) & HDS_BUTTONS);
}

TEST_F(MainWindowTest, ClickingAColumnHeaderChangesNothing) {
  const HWND list = Control(MainWindow::kRoleListId);
  // The nicknames run "b" then "a", so a sort by column 1 would swap the two rows and show up
  // below.
  window_.ShowRows({{"1", "b", "x", "1", "t"}, {"2", "a", "y", "2", "u"}});
  const auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  RECT item;
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)));
  MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&item), 2);
  const POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  // Without this a window over the list would take the click and the test would prove nothing.
  ASSERT_EQ(WindowFromPoint(middle), header);
  ClickAt(middle);
  // The cursor reaching the point shows the synthetic click has been taken from the input queue;
  // the pump after it handles what the click caused.
  ASSERT_TRUE(PumpUntil([&] {
    POINT at;
    return GetCursorPos(&at) && at.x == middle.x && at.y == middle.y;
  }));
  PumpWaiting();
  EXPECT_THAT(ListRows(list), ElementsAre(ElementsAre("1", "b", "x", "1", "t"),
                                          ElementsAre("2", "a", "y", "2", "u")));
}

// The pixels of control `id`, frame included, as the screen shows them.
class ControlPixels {
 public:
  // GetWindowDC covers the whole window, frame included, so pixel (0, 0) is the frame's top-left
  // corner, not the client area's.
  explicit ControlPixels(HWND control) : control_(control), dc_(GetWindowDC(control)) {
    RECT rect;
    GetWindowRect(control, &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  ~ControlPixels() { ReleaseDC(control_, dc_); }
  COLORREF operator()(int x, int y) const { return GetPixel(dc_, x, y); }
  // Whether some pixel satisfies `test`.
  template <typename Test>
  bool Any(Test test) const {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Stops at the first matching pixel, so a miss costs a read of every pixel.
        if (test((*this)(x, y))) return true;
      }
    }
    return false;
  }
  int width = 0, height = 0;

 private:
  HWND control_;
  HDC dc_;
};

TEST_F(MainWindowTest, TheBoxAndTheListHaveAOnePixelLineTheTextsTheirColours) {
  // RDW_UPDATENOW paints the window and all children before returning, so GetPixel reads the
  // finished drawing rather than stale screen content.
  RedrawWindow(window_.hwnd(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE);
  for (int id : {MainWindow::kNumberEditId, MainWindow::kRoleListId}) {
    SCOPED_TRACE(id);
    const ControlPixels pixels(Control(id));
    const int y = pixels.height - 4;  // below the list's header; the box has no text there
    for (int x : {0, pixels.width - 1}) {
      // The outermost columns must be a line, neither white nor the window's grey, while the
      // columns just inside are white: a line one pixel wide.
      EXPECT_NE(pixels(x, y), white);
      EXPECT_NE(pixels(x, y), buttonFace);
    }
    EXPECT_EQ(pixels(1, y), white);
    EXPECT_EQ(pixels(pixels.width - 2, y), white);
  }
  const auto red = [](COLORREF c) {
    return GetRValue(c) > 200 && GetGValue(c) < 100 && GetBValue(c) < 100;
  };
  const auto dark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 150; };
  EXPECT_TRUE(ControlPixels(Control(MainWindow::kNumberEditId)).Any(red));
  const ControlPixels label(Control(MainWindow::kNumberLabelId));
  // The label's top-right corner shows the window's grey, so no border or frame surrounds it.
  EXPECT_EQ(label(label.width - 1, 0), buttonFace);
  EXPECT_TRUE(label.Any(dark));
  EXPECT_FALSE(label.Any(red));
}

TEST_F(MainWindowTest, NumberBoxIsRedOnWhiteAndTheLabelBlackOnButtonFace) {
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  const struct {
    UINT message;
    int id;
    COLORREF text;
    COLORREF background;
  } cases[] = {
      {WM_CTLCOLOREDIT, MainWindow::kNumberEditId, RGB(255, 0, 0), RGB(255, 255, 255)},
      {WM_CTLCOLORSTATIC, MainWindow::kNumberLabelId, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Sending the colour message directly with a memory DC lets the test read back the text and
    // background colours the handler sets on that DC and the brush it returns.
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(window_.hwnd(), c.message, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Control(c.id))));
    LOGBRUSH fill{};
    ASSERT_EQ(GetObjectA(brush, sizeof fill, &fill), static_cast<int>(sizeof fill));
    EXPECT_EQ(fill.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(fill.lbColor, c.background);
    EXPECT_EQ(GetTextColor(dc), c.text);
    EXPECT_EQ(GetBkColor(dc), c.background);
  }
  DeleteDC(dc);
}

TEST_F(MainWindowTest, NumberBoxStartsWithTheCaretBeforeTheSampleAndNoLimit) {
  const HWND edit = Control(MainWindow::kNumberEditId);
  // Starting both at 1 makes the zeros below prove that EM_GETSEL wrote them.
  DWORD start = 1, end = 1;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(MainWindowTest, TabAndShiftTabVisitTheFourTabStopsInCreationOrder) {
  EXPECT_EQ(GetFocus(), Control(MainWindow::kForumButtonId));  // the first tab stop
  const int order[] = {MainWindow::kNumberEditId, MainWindow::kRoleListId,
                       MainWindow::kQueryButtonId, MainWindow::kForumButtonId};
  for (int id : order) {
    Press(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  // i runs 2, 1, 0, -1, so (i + 4) % 4 picks order[2], [1], [0], then [3]: from the forum button
  // back to query, list, edit, and round to the forum button again.
  for (int i = 2; i >= -1; --i) {
    Press(VK_TAB, VK_SHIFT);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), order[(i + 4) % 4]);
  }
}

TEST_F(MainWindowTest, EnterAndF1ChangeNothingWhereverTheFocusIs) {
  const DWORD process = GetCurrentProcessId();
  // "#32770" is the dialog class message boxes use; the count before and after shows no box
  // opened.
  const std::size_t windows = TopLevelWindows(process, "#32770").size();
  for (int id : {MainWindow::kForumButtonId, MainWindow::kNumberEditId, MainWindow::kRoleListId,
                 MainWindow::kQueryButtonId}) {
    SCOPED_TRACE(id);
    SetFocus(Control(id));
    for (WORD key : {VK_RETURN, VK_F1}) {
      Press(key);
      EXPECT_TRUE(IsWindow(window_.hwnd()));
      EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
  }
  EXPECT_EQ(window_.RunningQueries(), 0);
  EXPECT_TRUE(shellCalls_.empty());
  EXPECT_EQ(TopLevelWindows(process, "#32770").size(), windows);
  // The edit still holds its starting text, so Enter typed nothing into it.
  EXPECT_EQ(Utf8Text(Control(MainWindow::kNumberEditId)), "2718281828");
}

TEST_F(MainWindowTest, TheFocusedControlKeepsTheFocusWhenTheWindowIsActivatedAgain) {
  const HWND edit = Control(MainWindow::kNumberEditId);
  SetFocus(edit);
  // A second top-level window takes the activation away, and destroying it lets the test
  // reactivate MainWindow the way a user returning to it would.
  const HWND other = CreateWindowExA(0, "Static", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }));
  DestroyWindow(other);
  SetForegroundWindow(window_.hwnd());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window_.hwnd(); }));
  EXPECT_EQ(GetFocus(), edit);
}

// Two roles, the second with a tab in its nickname: 风, 祖安, 黄金 in code page 936.
RoleTable TwoRoles() {
  return {{"1", "\xB7\xE7", "\xD7\xE6\xB0\xB2", "96", "\xBB\xC6\xBD\xF0"},
          {"2", "a\tb", "x", "7", ""}};
}

void SelectRow(HWND list, int row) {
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 in LVM_SETITEMSTATE applies to every row, so -1 clears selection and focus from all
  // rows.
  state.state = row < 0 ? 0 : LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

TEST_F(MainWindowTest, CtrlCCopiesTheSelectedRowAsUnicodeTextAndNothingWithoutOne) {
  const HWND list = Control(MainWindow::kRoleListId);
  const std::size_t boxes = TopLevelWindows(GetCurrentProcessId(), "#32770").size();
  EmptyTheClipboard();
  SetFocus(list);
  // Each copy row below is its cells joined by tabs and ended by CRLF; a tab inside a cell is
  // kept, so "a\tb" reads like two cells.
  Press('C', VK_CONTROL);  // an empty list copies nothing
  EXPECT_EQ(ClipboardText(), std::nullopt);

  window_.ShowRows(TwoRoles());
  SelectRow(list, -1);
  Press('C', VK_CONTROL);  // nor does a list without a selected row
  EXPECT_EQ(ClipboardText(), std::nullopt);

  SelectRow(list, 0);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), "1\t风\t祖安\t96\t黄金\r\n");
  SelectRow(list, 1);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), "2\ta\tb\tx\t7\t\r\n");
  EXPECT_EQ(TopLevelWindows(GetCurrentProcessId(), "#32770").size(), boxes);
}

// Opens the list's menu as a right click does and hands it to `use` on a thread of its own
// while it shows (the menu's own loop holds this thread meanwhile); `use` must close it. Returns
// once it has; `use` gets null when no menu showed.
void WithListMenu(HWND window, HWND list, const std::function<void(HMENU)>& use) {
  std::atomic<bool> used = false;
  std::thread user([&] {
    HWND popup = nullptr;
    // Polls for the "#32768" popup-menu class every 10 ms, at most 2000 times (about 20 s), since
    // the menu appears only once this thread pumps.
    for (int wait = 0; popup == nullptr && wait < 2000; ++wait) {
      const std::vector<HWND> menus = TopLevelWindows(GetCurrentProcessId(), "#32768");
      if (menus.empty()) {
        Sleep(10);
      } else {
        popup = menus.front();
      }
    }
    use(popup == nullptr ? nullptr
                         : reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)));
    used = true;
  });
  RECT place;
  GetWindowRect(list, &place);
  // Posted, not sent, so PumpUntil handles it; the menu's modal loop then runs inside that pump
  // until use closes the menu and sets used.
  PostMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
               MAKELPARAM(place.left + 20, place.top + 40));
  EXPECT_TRUE(PumpUntil([&] { return used.load(); }));
  user.join();
  // Waits until the menu window is gone so the next case opens a fresh one.
  EXPECT_TRUE(PumpUntil([] { return TopLevelWindows(GetCurrentProcessId(), "#32768").empty(); }));
}

std::string MenuItemText(HMENU menu, int position) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, position, text, std::size(text), MF_BYPOSITION);
  return Utf16ToUtf8(reinterpret_cast<const char16_t*>(text));
}

TEST_F(MainWindowTest, TheListsMenuCopiesTheSelectedRowOrEveryRowUnderTheTitles) {
  const HWND list = Control(MainWindow::kRoleListId);
  const struct {
    std::string name;
    bool filled;
    int selected;
    bool copyRowEnabled;
    bool copyAllEnabled;
  } cases[] = {
      {"empty list", false, -1, false, false},
      {"rows, none selected", true, -1, false, true},
      {"a row selected", true, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets the rows and selection anew, so its expected enabled states depend on that
    // case alone.
    window_.ShowRows(c.filled ? TwoRoles() : RoleTable());
    SelectRow(list, c.selected);
    WithListMenu(window_.hwnd(), list, [&](HMENU menu) {
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(GetMenuItemCount(menu), 2);
      EXPECT_EQ(MenuItemText(menu, 0), "复制\tCtrl+C");
      EXPECT_EQ(MenuItemText(menu, 1), "复制全部");
      EXPECT_EQ((GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED) == 0, c.copyRowEnabled);
      EXPECT_EQ((GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED) == 0, c.copyAllEnabled);
      // Esc closes the menu without choosing, as WithListMenu requires.
      PressKey(VK_ESCAPE);
    });
  }

  // Chosen from the keyboard, as a user does: the second item.
  EmptyTheClipboard();
  WithListMenu(window_.hwnd(), list, [](HMENU menu) {
    ASSERT_NE(menu, nullptr);
    for (WORD key : {VK_DOWN, VK_DOWN, VK_RETURN}) PressKey(key);
  });
  // The copy runs only after the menu closes and its command is handled, so the clipboard is
  // polled.
  ASSERT_TRUE(PumpUntil([] { return ClipboardText().has_value(); }));
  // The rows are the last case's TwoRoles, and copy-all puts the column titles first, each line
  // ended by CRLF.
  EXPECT_EQ(ClipboardText(),
            "ID\t玩家昵称\t大区\t等级\t段位\r\n1\t风\t祖安\t96\t黄金\r\n2\ta\tb\tx\t7\t\r\n");
}

TEST_F(MainWindowTest, ForumButtonOpensTheThreadWithTheShellOnEveryClick) {
  // Both clicks must each reach the shell; the second is not swallowed by the first.
  for (int click = 0; click < 2; ++click) {
    ClickCentre(Control(MainWindow::kForumButtonId));
    ASSERT_TRUE(
        PumpUntil([&] { return shellCalls_.size() == static_cast<std::size_t>(click + 1); }));
  }
  const char address[] =
      "http://" ZERULIN_FORUM_HOST "/forum.php?mod=viewthread&tid=42&extra=page=1";
  // No owner window, the "open" verb, no parameters or directory, shown normally.
  const ShellCall expected{nullptr, "open", address, "", "", SW_SHOWNORMAL};
  EXPECT_THAT(shellCalls_, ElementsAre(expected, expected));
}

// Screen readers name a button by its caption and an edit box by the label before it: the
// first static text found going back through the earlier siblings, unless a control that starts
// a group of tab stops comes first. (Wine's oleacc gives no names to check directly.)
TEST_F(MainWindowTest, TheNumberBoxHasItsLabelForScreenReaders) {
  HWND label = nullptr;
  // Mirrors the rule above: step back through earlier siblings, taking the first Static, but stop
  // at a control with both WS_GROUP and WS_TABSTOP.
  for (HWND before = GetWindow(Control(MainWindow::kNumberEditId), GW_HWNDPREV); before != nullptr;
       before = GetWindow(before, GW_HWNDPREV)) {
    char className[64] = {};
    GetClassNameA(before, className, sizeof className);
    if (std::string(className) == "Static") {
      label = before;
      break;
    }
    const LONG_PTR style = GetWindowLongPtrA(before, GWL_STYLE);
    if ((style & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP)) break;
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(Utf8Text(label), "QQ号：");
}

// No fixture here: Esc destroys the window, so each control gets a window of its own.
TEST(MainWindowCloseTest, EscClosesTheWindowAndEndsTheMessageLoopFromEveryControl) {
  for (int id : {MainWindow::kForumButtonId, MainWindow::kNumberEditId, MainWindow::kRoleListId,
                 MainWindow::kQueryButtonId}) {
    SCOPED_TRACE(id);
    // Drops the WM_QUIT the previous iteration's window posted, which would otherwise end this
    // loop at once.
    PumpWaiting();
    MainWindow window("127.0.0.1:1", [](HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) {
      return static_cast<HINSTANCE>(nullptr);
    });
    ASSERT_TRUE(window.Create());
    SetForegroundWindow(window.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window.hwnd(); }));
    SetFocus(GetDlgItem(window.hwnd(), id));
    PressKey(VK_ESCAPE);
    // Ends the loop after 20 s should the window stay.
    const UINT_PTR guard =
        SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(1); });
    RunMessageLoop();  // returns once the window is closed
    KillTimer(nullptr, guard);
    // The handle reads null once the window has been destroyed, which tells a close by Esc from an
    // end by the timer.
    EXPECT_EQ(window.hwnd(), nullptr);
  }
}

}  // namespace
}  // namespace zerulin
