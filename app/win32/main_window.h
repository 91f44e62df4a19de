// MainWindow: the QQ number box, the query and forum buttons and the role list.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <array>
#include <atomic>
#include <functional>

#include "app/hosts.h"
#include "app/main_window_layout.h"
#include "app/role_view.h"
#include "app/win32/window_font.h"

namespace zerulin {

// A control's identifier: 101 and up in the layout's order, so none is IDOK or IDCANCEL,
// which Enter and Esc send.
constexpr int ControlId(const layout::Control& control) {
  for (size_t at = 0; at < layout::kControls.size(); ++at) {
    if (layout::kControls[at] == &control) return 101 + static_cast<int>(at);
  }
  return 0;
}

// The program's one window, built from the layout: a fixed frame centred on the primary screen,
// holding 标签1, 按钮2, 编辑框1, 超级列表框1 and 按钮1, created in that order. 按钮1 runs a query
// on a thread of its own; 按钮2 opens the forum thread with the shell.
//
// The layout's pixels, fonts and column widths are scaled to the DPI of the monitor the window
// is on, and scaled again when it moves to a monitor of another DPI; at 96 DPI (100 %) the
// window is the layout itself. Its texts go to the system in UTF-16, so they read the same
// whatever the system's ANSI code page.
//
// The RoleView operations work from any thread: each is a message sent to the window (or its
// list), carried out on the window's thread while the caller waits. A message box is shown on
// the calling thread without an owner, so the window stays usable meanwhile.
class MainWindow : public RoleView {
 public:
  // ShellExecuteW's shape; tests put their own in.
  using ShellOpen = std::function<HINSTANCE(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT)>;

  // The controls' identifiers.
  static constexpr int kNumberLabelId = ControlId(layout::kNumberLabel);
  static constexpr int kForumButtonId = ControlId(layout::kForumButton);
  static constexpr int kNumberEditId = ControlId(layout::kNumberEdit);
  static constexpr int kRoleListId = ControlId(layout::kRoleList);
  static constexpr int kQueryButtonId = ControlId(layout::kQueryButton);
  // The commands of the role list's menu: copy the selected row, copy every row.
  static constexpr int kCopyRowCommand = 201;
  static constexpr int kCopyAllCommand = 202;

  explicit MainWindow(Text roleHost = kRoleHost, ShellOpen shellOpen = ShellExecuteW);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Makes the window and its controls and shows it with `show` (an SW_ value). False when any
  // of them could not be made; the window is gone then.
  bool Create(int show = SW_SHOWNORMAL);

  HWND hwnd() const { return hwnd_; }

  // The DPI the window is laid out for; the window's thread only.
  UINT dpi() const { return dpi_; }

  Text ReadNumber() override;
  void DeleteAllRows() override;
  int InsertRow(std::optional<int> position, const Text& itemText) override;
  void SetCellText(int item, std::optional<int> column, const Text& text) override;
  void ShowRows(const RoleTable& table) override;
  void ShowMessage(const Text& message) override;

  // Opens layout::ForumThreadAddress with the shell's "open"; whatever the shell answers, the
  // window does not change.
  void OpenForumThread();

  // Queries started by 按钮1 that have not ended yet; the window's thread only.
  int RunningQueries() const { return runningQueries_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static DWORD WINAPI QueryThread(void* window);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnCreate();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  HWND CreateControl(const layout::Control& control);
  void OnCommand(int id, int code);
  void OnQueryClicked();
  void OnActivate(WPARAM state);
  bool OnSetCursor(HWND under, int hitTest);
  void ChangeBusy(int queries, int boxes);
  void ShowRowsHere(const RoleTable& table);
  // Opens the role list's menu at `at` (screen coordinates), or under the selected row when
  // the keyboard asked for it (-1, -1).
  void OpenRoleListMenu(POINT at);
  // Puts the selected row, or with `all` every row under the column titles, on the clipboard
  // as tab-separated lines; with nothing to copy the clipboard stays as it was.
  void CopyRoles(bool all);

  const Text roleHost_;
  const ShellOpen shellOpen_;
  std::atomic<HWND> hwnd_ = nullptr;  // query threads send to it; null once the window is gone
  HWND numberEdit_ = nullptr;
  HWND roleList_ = nullptr;
  HWND focus_ = nullptr;  // the control that gets the focus back when the window is activated
  HFONT font_ = nullptr;  // WM_SETFONT's, for WM_GETFONT
  UINT dpi_ = 0;
  WindowFonts fonts_;  // at dpi_
  int runningQueries_ = 0;
  int waitingBoxes_ = 0;  // running queries whose message box is open
};

}  // namespace zerulin
