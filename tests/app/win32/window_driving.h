// Helpers for tests that drive a window with real input and read it back through messages.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zerulin {

// Handles the calling thread's messages (WM_QUIT included: it is dropped) until `done` holds;
// false when it still does not after 20 s.
bool PumpUntil(const std::function<bool()>& done);

// Handles the messages that are already waiting for the calling thread, WM_QUIT included.
void PumpWaiting();

// Key presses and clicks as the user makes them; they go to the foreground window. `heldKey`
// (VK_SHIFT, VK_CONTROL), when given, is held down around the key.
void PressKey(WORD key, WORD heldKey = 0);
void ClickAt(POINT at);  // screen coordinates
void ClickCentre(HWND window);

// A window's text, read in UTF-16 (WM_GETTEXT), in UTF-8.
std::string Utf8Text(HWND window);

// The clipboard's Unicode text (CF_UNICODETEXT) in UTF-8; absent when it holds none.
std::optional<std::string> ClipboardText();

// Leaves the clipboard empty.
void EmptyTheClipboard();

// A control's rectangle, frame included, in its parent's client coordinates.
RECT RectInParent(HWND control);

// The visible top-level windows of process `processId` whose class is `className`.
std::vector<HWND> TopLevelWindows(DWORD processId, const char* className);

// The open message box of process `processId` captioned "信息：", or null.
HWND FindMessageBox(DWORD processId);

// What a message box shows: its text, its icon, the identifiers of its visible buttons.
struct MessageBoxContents {
  std::string text;
  HICON icon = nullptr;
  std::vector<int> buttons;
};
MessageBoxContents ReadMessageBox(HWND box);

// The cells of every row of a report-view list view, read in UTF-16 (LVM_GETITEMTEXTW), in
// UTF-8.
using Rows = std::vector<std::vector<std::string>>;
Rows ListRows(HWND list, int columns = 5);

// The rows the demo service lists for `number`, as the window shows them, in UTF-8.
Rows DemoAccountRows(const std::string& number);

}  // namespace zerulin
