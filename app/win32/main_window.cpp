#include "app/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "app/query_roles.h"
#include "app/role_table_text.h"
#include "app/win32/clipboard.h"
#include "app/win32/pump_pending_events.h"
#include "app/win32/resource.h"
#include "app/win32/role_list.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_dpi.h"

namespace zerulin {
namespace {

constexpr wchar_t kClassName[] = L"ZerulinMainWindow";

// What the other threads ask of the window's thread.
enum : UINT {
  kReadNumberMessage = WM_APP,  // lParam: the Text to fill with the number box's text
  kShowRowsMessage,             // lParam: the RoleTable that replaces the rows
  kQueryEndedMessage,           // posted by a query thread as it ends
  kBoxMessage,                  // wParam: TRUE when a query's message box opens, FALSE when closed
};

bool RegisterWindowClass(HINSTANCE instance, WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_ZERULIN));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_ZERULIN),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void SetFont(HWND window, HFONT font, bool redraw) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

// The whole window, frame included, at `dpi`, centred on the primary screen; each half rounds
// toward zero.
RECT CentredFrame(UINT dpi) {
  const int width = ScaledPixels(layout::kWindowWidth, dpi);
  const int height = ScaledPixels(layout::kWindowHeight, dpi);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  return {left, top, left + width, top + height};
}

void MoveWindowTo(HWND window, const RECT& place) {
  SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

MainWindow::MainWindow(Text roleHost, ShellOpen shellOpen)
    : roleHost_(std::move(roleHost)), shellOpen_(std::move(shellOpen)) {}

MainWindow::~MainWindow() {
  if (const HWND hwnd = hwnd_) DestroyWindow(hwnd);
}

bool MainWindow::Create(int show) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&classes) || !RegisterWindowClass(instance, WindowProc)) return false;
  // Made where it opens at 100 %, on the primary screen, so that it learns that screen's DPI as
  // it is created; it takes its scaled size there before it is shown.
  const RECT place = CentredFrame(kLayoutDpi);
  const std::wstring caption = WideText(layout::WindowCaption().view());
  // A fixed frame with the title bar, the system menu and its close box, and nothing else.
  if (CreateWindowExW(0, kClassName, caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                      place.left, place.top, place.right - place.left, place.bottom - place.top,
                      nullptr, nullptr, instance, this) == nullptr) {
    return false;
  }
  if (dpi_ != kLayoutDpi) MoveWindowTo(hwnd_, CentredFrame(dpi_));
  ShowWindow(hwnd_, show);  // answers whether it was visible before, not whether it worked
  return true;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND hwnd = hwnd_;
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      // Ctrl+C in the role list copies the selected row.
      const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
      if (key->hdr.hwndFrom == roleList_ && key->hdr.code == LVN_KEYDOWN && key->wVKey == 'C' &&
          GetKeyState(VK_CONTROL) < 0) {
        CopyRoles(false);
      }
      return 0;
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != roleList_) break;
      OpenRoleListMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_ACTIVATE:
      OnActivate(wParam);
      break;
    case WM_SETFOCUS:
      if (focus_ != nullptr) SetFocus(focus_);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
      break;
    case WM_CTLCOLOREDIT:
      if (reinterpret_cast<HWND>(lParam) != numberEdit_) break;
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_CTLCOLORSTATIC:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != kNumberLabelId) break;
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case kReadNumberMessage: {
      std::wstring number(GetWindowTextLengthW(numberEdit_) + 1, L'\0');
      number.resize(GetWindowTextW(numberEdit_, number.data(), static_cast<int>(number.size())));
      *reinterpret_cast<Text*>(lParam) = GbkText(number);
      return 0;
    }
    case kShowRowsMessage:
      ShowRowsHere(*reinterpret_cast<const RoleTable*>(lParam));
      return 0;
    case kQueryEndedMessage:
      ChangeBusy(-1, 0);
      return 0;
    case kBoxMessage:
      ChangeBusy(0, wParam ? 1 : -1);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MainWindow::CreateControl(const layout::Control& control) {
  const wchar_t* className = WC_BUTTONW;
  DWORD style = BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
  switch (control.kind) {
    case layout::ControlKind::kLabel:
      className = WC_STATICW;
      style = SS_LEFTNOWORDWRAP | SS_CENTERIMAGE;
      break;
    case layout::ControlKind::kEdit:
      className = WC_EDITW;
      style = WS_BORDER | ES_CENTER | ES_AUTOHSCROLL;
      break;
    case layout::ControlKind::kReportList:
      className = WC_LISTVIEWW;
      style = WS_BORDER | LVS_REPORT | LVS_SINGLESEL;
      break;
    case layout::ControlKind::kPushButton:
      break;
  }
  if (control.tabStop) style |= WS_TABSTOP;
  const layout::Rect place = ScaledRect(control.place, dpi_);
  return CreateWindowExW(0, className, WideText(control.text).c_str(),
                         WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.width,
                         place.height, hwnd_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control))),
                         GetModuleHandleW(nullptr), nullptr);
}

bool MainWindow::OnCreate() {
  dpi_ = WindowDpi(hwnd_);
  fonts_ = CreateWindowFonts(dpi_);
  if (!fonts_.a || !fonts_.b) return false;
  SetFont(hwnd_, fonts_.Of(layout::FontName::kDefaultGui), false);

  // Made in the layout's order, which is also the Tab order. Screen readers name the number box
  // after the label: the label precedes it, with nothing between that starts a group.
  for (const layout::Control* control : layout::kControls) {
    const HWND made = CreateControl(*control);
    if (made == nullptr) return false;
    SetFont(made, fonts_.Of(control->font), false);
    if (control == &layout::kNumberEdit) numberEdit_ = made;
    if (control == &layout::kRoleList) roleList_ = made;
    if (focus_ == nullptr && control->tabStop) focus_ = made;  // the first tab stop
  }
  if (!SetUpRoleList(roleList_, dpi_)) return false;
  SendMessageW(numberEdit_, EM_SETLIMITTEXT, 0, 0);  // as long as the system allows
  SendMessageW(numberEdit_, EM_SETSEL, 0, 0);        // the caret at the start, nothing selected
  return true;
}

void MainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  WindowFonts fonts = CreateWindowFonts(dpi);
  if (!fonts.a || !fonts.b) return;  // the window stays as it is
  // The controls use the old fonts, now in `fonts`, until they are given the new ones.
  std::swap(fonts_, fonts);
  dpi_ = dpi;
  SetFont(hwnd_, fonts_.Of(layout::FontName::kDefaultGui), false);
  for (const layout::Control* control : layout::kControls) {
    const HWND child = GetDlgItem(hwnd_, ControlId(*control));
    const layout::Rect place = ScaledRect(control->place, dpi);
    SetWindowPos(child, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetFont(child, fonts_.Of(control->font), true);
  }
  ScaleRoleColumns(roleList_, dpi);
  MoveWindowTo(hwnd_, suggested);
}

void MainWindow::OnCommand(int id, int code) {
  if (id == IDCANCEL) {
    SendMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);  // Esc closes as the close box does
  } else if (id == kQueryButtonId && code == BN_CLICKED) {
    OnQueryClicked();
  } else if (id == kForumButtonId && code == BN_CLICKED) {
    OpenForumThread();
  } else if (id == kCopyRowCommand || id == kCopyAllCommand) {
    CopyRoles(id == kCopyAllCommand);
  }
}

void MainWindow::OpenRoleListMenu(POINT at) {
  const int selected =
      static_cast<int>(SendMessageW(roleList_, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
  const int rows = static_cast<int>(SendMessageW(roleList_, LVM_GETITEMCOUNT, 0, 0));
  if (at.x == -1 && at.y == -1) {
    RECT place{};
    place.left = LVIR_BOUNDS;
    if (selected < 0 ||
        !SendMessageW(roleList_, LVM_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&place))) {
      GetClientRect(roleList_, &place);
    }
    at = {place.left, place.bottom};
    ClientToScreen(roleList_, &at);
  }
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  const std::wstring copyRow = WideText(layout::kCopyRowCommand) + L"\tCtrl+C";
  AppendMenuW(menu, MF_STRING | (selected < 0 ? MF_GRAYED : 0), kCopyRowCommand, copyRow.c_str());
  AppendMenuW(menu, MF_STRING | (rows == 0 ? MF_GRAYED : 0), kCopyAllCommand,
              WideText(layout::kCopyAllCommand).c_str());
  // The chosen command comes back as WM_COMMAND.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_,
                 nullptr);
  DestroyMenu(menu);
}

void MainWindow::CopyRoles(bool all) {
  const int selected =
      static_cast<int>(SendMessageW(roleList_, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
  const int rows = static_cast<int>(SendMessageW(roleList_, LVM_GETITEMCOUNT, 0, 0));
  if (all ? rows == 0 : selected < 0) return;
  const RoleTable copied = all ? RoleRows(roleList_, 0, rows) : RoleRows(roleList_, selected, 1);
  PutUnicodeText(hwnd_, WideText(TabSeparatedRows(copied, all, "\r\n").view()));
}

void MainWindow::OnQueryClicked() {
  ChangeBusy(+1, 0);
  // Nobody waits for the thread or asks how it ended.
  const HANDLE thread = CreateThread(nullptr, 0, QueryThread, this, 0, nullptr);
  if (thread == nullptr) {
    ChangeBusy(-1, 0);  // no thread, no query: nothing is shown
    return;
  }
  CloseHandle(thread);
}

DWORD WINAPI MainWindow::QueryThread(void* window) {
  auto* self = static_cast<MainWindow*>(window);
  QueryRoles(*self, self->roleHost_);
  PostMessageW(self->hwnd_, kQueryEndedMessage, 0, 0);  // fails only once the window is gone
  return 0;
}

void MainWindow::OpenForumThread() {
  const Text address = layout::ForumThreadAddress();
  // Whether a browser opened is not the window's business.
  shellOpen_(nullptr, L"open", WideText(address.view()).c_str(), L"", L"", SW_SHOWNORMAL);
}

void MainWindow::OnActivate(WPARAM state) {
  if (LOWORD(state) != WA_INACTIVE) return;
  const HWND focus = GetFocus();
  if (focus != nullptr && IsChild(hwnd_, focus)) focus_ = focus;
}

bool MainWindow::OnSetCursor(HWND under, int hitTest) {
  // Busy while a query runs and is not waiting for its box; the number box keeps its I-beam.
  if (hitTest != HTCLIENT || runningQueries_ <= waitingBoxes_ || under == numberEdit_) {
    return false;
  }
  SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
  return true;
}

void MainWindow::ChangeBusy(int queries, int boxes) {
  runningQueries_ += queries;
  waitingBoxes_ += boxes;
  // The pointer over the window changes now, not at the next mouse move.
  POINT point;
  if (!GetCursorPos(&point)) return;
  const HWND under = WindowFromPoint(point);
  if (under == nullptr || (under != hwnd_ && !IsChild(hwnd_, under))) return;
  const LRESULT hitTest = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(hitTest, WM_MOUSEMOVE));
}

Text MainWindow::ReadNumber() {
  Text number;
  SendMessageW(hwnd_, kReadNumberMessage, 0, reinterpret_cast<LPARAM>(&number));
  return number;
}

void MainWindow::DeleteAllRows() { SendMessageW(roleList_, LVM_DELETEALLITEMS, 0, 0); }

int MainWindow::InsertRow(std::optional<int> position, const Text& itemText) {
  return InsertRoleRow(roleList_, position, itemText);
}

void MainWindow::SetCellText(int item, std::optional<int> column, const Text& text) {
  SetRoleCell(roleList_, item, column, text);
}

void MainWindow::ShowRows(const RoleTable& table) {
  SendMessageW(hwnd_, kShowRowsMessage, 0, reinterpret_cast<LPARAM>(&table));
  PumpPendingEvents();
}

void MainWindow::ShowRowsHere(const RoleTable& table) {
  // One repaint for the whole table, and no other query's rows in between.
  SendMessageW(roleList_, WM_SETREDRAW, FALSE, 0);
  RoleView::ShowRows(table);
  SendMessageW(roleList_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(roleList_, nullptr, TRUE);
}

void MainWindow::ShowMessage(const Text& message) {
  // A query waiting for its box to be closed is not busy.
  SendMessageW(hwnd_, kBoxMessage, TRUE, 0);
  // No owner, task-modal (0x2010): only the calling thread's windows wait for the box, and
  // OK, its only answer, needs no look.
  MessageBoxW(nullptr, WideText(message.view()).c_str(), WideText(layout::kMessageCaption).c_str(),
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
  SendMessageW(hwnd_, kBoxMessage, FALSE, 0);
}

}  // namespace zerulin
