// The window at the display scaling its test run gives it (96, 120, 144 or 192 DPI), and moved
// to monitors of other scalings: the layout scaled, and every text shown as far as at 96 DPI.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/main_window_layout.h"
#include "app/win32/main_window.h"
#include "app/win32/window_font.h"
#include "match/codepage.h"
#include "tests/app/win32/window_driving.h"

namespace zerulin {
namespace {

// The layout's 96-DPI pixels at `dpi`, rounded as Windows rounds.
int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

UINT ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// The window's frame at `dpi`, centred on the primary screen.
RECT CentredFrame(UINT dpi) {
  const int width = Scaled(layout::kWindowWidth, dpi);
  const int height = Scaled(layout::kWindowHeight, dpi);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  return {left, top, left + width, top + height};
}

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                  wide.data(), static_cast<int>(wide.size())));
  return wide;
}

// How many characters of `text`, from its start, fit in `width` pixels written in `font`.
int FittingCharacters(HFONT font, std::wstring_view text, int width) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ before = SelectObject(screen, font);
  int fit = 0;
  SIZE size{};
  GetTextExtentExPointW(screen, text.data(), static_cast<int>(text.size()), width, &fit, nullptr,
                        &size);
  SelectObject(screen, before);
  ReleaseDC(nullptr, screen);
  return fit;
}

LOGFONTW RecordOf(HFONT font) {
  LOGFONTW record{};
  EXPECT_EQ(GetObjectW(font, sizeof record, &record), static_cast<int>(sizeof record));
  return record;
}

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

int ClientWidth(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.right;
}

// `font` as the window at 96 DPI has it: the same record, the height of the layout's font A or
// B, or the stock font's height brought from the screen's DPI to 96.
FontHandle FontAt96(HFONT font, layout::FontName name) {
  LOGFONTW record = RecordOf(font);
  record.lfHeight =
      name != layout::FontName::kDefaultGui
          ? -layout::kFontCharacterHeight
          : MulDiv(RecordOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))).lfHeight, 96,
                   static_cast<int>(ScreenDpi()));
  return FontHandle(CreateFontIndirectW(&record));
}

// A text the window shows in a box: where it is, its font and the room it has, now and in the
// window at 96 DPI.
struct ShownText {
  std::string where;
  std::wstring text;
  HFONT font;
  int width;
  std::shared_ptr<std::remove_pointer_t<HFONT>> fontAt96;
  int widthAt96;
};

// A shown MainWindow, its list holding the roles of the demo service's sample account.
class MainWindowDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PumpWaiting();  // drops the WM_QUIT of the window of the test before
    ASSERT_TRUE(window_.Create());
    RoleTable table;
    for (const auto& row : DemoAccountRows(layout::kSampleNumber)) {
      RoleRow& cells = table.emplace_back();
      for (int column = 0; column < kRoleColumnCount; ++column) {
        cells[column] = Utf8ToGbk(Bytes(row[column]));
      }
    }
    ASSERT_EQ(table.size(), 5u);
    window_.ShowRows(table);
  }

  HWND Control(const layout::Control& control) const {
    return GetDlgItem(window_.hwnd(), ControlId(control));
  }

  // The window is the layout scaled to `dpi`, at `frame`.
  void ExpectLayoutAt(UINT dpi, const RECT& frame) const {
    RECT shown{};
    GetWindowRect(window_.hwnd(), &shown);
    EXPECT_EQ(shown.left, frame.left);
    EXPECT_EQ(shown.top, frame.top);
    EXPECT_EQ(shown.right, frame.right);
    EXPECT_EQ(shown.bottom, frame.bottom);

    const HFONT stockFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const LONG stockHeight = RecordOf(stockFont).lfHeight;
    for (const layout::Control* control : layout::kControls) {
      SCOPED_TRACE(GbkToUtf8(control->name));
      const HWND child = Control(*control);
      const RECT place = RectInParent(child);
      EXPECT_EQ(place.left, Scaled(control->place.left, dpi));
      EXPECT_EQ(place.top, Scaled(control->place.top, dpi));
      EXPECT_EQ(place.right - place.left, Scaled(control->place.width, dpi));
      EXPECT_EQ(place.bottom - place.top, Scaled(control->place.height, dpi));
      const HFONT font = FontOf(child);
      if (control->font != layout::FontName::kDefaultGui) {
        EXPECT_EQ(RecordOf(font).lfHeight, -Scaled(layout::kFontCharacterHeight, dpi));
      } else if (dpi == ScreenDpi()) {
        EXPECT_EQ(font, stockFont);
      } else {
        EXPECT_EQ(RecordOf(font).lfHeight,
                  MulDiv(stockHeight, static_cast<int>(dpi), static_cast<int>(ScreenDpi())));
      }
    }
    EXPECT_EQ(FontOf(window_.hwnd()), FontOf(Control(layout::kRoleList)));
    for (int column = 0; column < kRoleColumnCount; ++column) {
      SCOPED_TRACE(column);
      EXPECT_EQ(SendMessageW(Control(layout::kRoleList), LVM_GETCOLUMNWIDTH, column, 0),
                Scaled(layout::kColumns[column].width, dpi));
    }
  }

  // The texts of the controls, the column titles and the rows' cells.
  std::vector<ShownText> ShownTexts() const {
    std::vector<ShownText> texts;
    for (const layout::Control* control : layout::kControls) {
      if (control == &layout::kRoleList) continue;
      const HWND child = Control(*control);
      RECT frame{};
      GetWindowRect(child, &frame);
      const int border = frame.right - frame.left - ClientWidth(child);
      texts.push_back({GbkToUtf8(control->name), Wide(Utf8Text(child)), FontOf(child),
                       ClientWidth(child), FontAt96(FontOf(child), control->font),
                       control->place.width - border});
    }
    const HWND list = Control(layout::kRoleList);
    const HFONT listFont = FontOf(list);
    const std::shared_ptr listFontAt96 = FontAt96(listFont, layout::kRoleList.font);
    for (int column = 0; column < kRoleColumnCount; ++column) {
      wchar_t title[64] = {};
      LVCOLUMNW description{};
      description.mask = LVCF_TEXT;
      description.pszText = title;
      description.cchTextMax = std::size(title);
      SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&description));
      const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
      const int widthAt96 = layout::kColumns[column].width;
      texts.push_back({"title of column " + std::to_string(column), title, listFont, width,
                       listFontAt96, widthAt96});
      for (const auto& row : ListRows(list)) {
        texts.push_back({"column " + std::to_string(column), Wide(row[column]), listFont, width,
                         listFontAt96, widthAt96});
      }
    }
    return texts;
  }

  // Every text shows as many of its characters as in the window at 96 DPI: the same text in
  // the 96-DPI font, in the 96-DPI room.
  void ExpectTextsShownAsAt96() const {
    for (const ShownText& shown : ShownTexts()) {
      SCOPED_TRACE(shown.where);
      EXPECT_GE(FittingCharacters(shown.font, shown.text, shown.width),
                FittingCharacters(shown.fontAt96.get(), shown.text, shown.widthAt96));
    }
  }

  MainWindow window_{"127.0.0.1:1"};
};

TEST_F(MainWindowDpiTest, OpensAsTheLayoutScaledToTheScreensDpi) {
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
  const UINT dpi = ScreenDpi();
  EXPECT_EQ(window_.dpi(), dpi);
  ExpectLayoutAt(dpi, CentredFrame(dpi));
  ExpectTextsShownAsAt96();

  // The caption, which the system writes in its caption font between the window's icon and its
  // close box.
  const auto captionRoom = [](UINT atDpi, int frameWidth) {
    return frameWidth - 2 * GetSystemMetricsForDpi(SM_CXFIXEDFRAME, atDpi) -
           GetSystemMetricsForDpi(SM_CXSMICON, atDpi) - GetSystemMetricsForDpi(SM_CXSIZE, atDpi);
  };
  const auto captionFont = [](UINT atDpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, atDpi);
    return CreateFontIndirectW(&metrics.lfCaptionFont);
  };
  const std::wstring caption = Wide(Utf8Text(window_.hwnd()));
  RECT frame{};
  GetWindowRect(window_.hwnd(), &frame);
  const HFONT font = captionFont(dpi);
  const HFONT fontAt96 = captionFont(96);
  EXPECT_GE(FittingCharacters(font, caption, captionRoom(dpi, frame.right - frame.left)),
            FittingCharacters(fontAt96, caption, captionRoom(96, layout::kWindowWidth)));
  DeleteObject(font);
  DeleteObject(fontAt96);

  // The label is narrower than its text at 96 DPI already: "QQ号：" loses its colon there, and
  // no more than that anywhere.
  const HWND labelBox = Control(layout::kNumberLabel);
  const std::wstring label = Wide(Utf8Text(labelBox));
  EXPECT_LT(FittingCharacters(FontAt96(FontOf(labelBox), layout::kNumberLabel.font).get(), label,
                              layout::kNumberLabel.place.width),
            static_cast<int>(label.size()));
}

TEST_F(MainWindowDpiTest, OnAMonitorOfAnotherDpiItIsLaidOutAgainWhereTheSystemSuggests) {
  const UINT start = window_.dpi();
  for (UINT dpi : {120u, 192u, 96u, 144u, start}) {
    SCOPED_TRACE(dpi);
    // Where the system puts a window that moves onto a monitor of that scaling.
    const RECT suggested{8, 16, 8 + Scaled(layout::kWindowWidth, dpi),
                         16 + Scaled(layout::kWindowHeight, dpi)};
    SendMessageW(window_.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window_.dpi(), dpi);
    ExpectLayoutAt(dpi, suggested);
    ExpectTextsShownAsAt96();
  }
}

}  // namespace
}  // namespace zerulin
