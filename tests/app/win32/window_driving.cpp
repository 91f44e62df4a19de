/*
 * Drives Win32 windows for tests. It sends synthetic keyboard and mouse input through SendInput
 * and pumps this thread's messages until a condition holds or 20 s pass. It reads back window
 * text, clipboard text, message boxes and list-view rows as UTF-8. Windows are found by process id
 * and class name among the visible top-level windows. Expected rows come from the demo accounts
 * file, numbered the way the list shows them.
 */
#include "tests/app/win32/window_driving.h"

#include <commctrl.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "app/win32/message_loop.h"
#include "match/utf16_to_utf8.h"

namespace zerulin {
namespace {

void SendInputs(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A mouse event at `at` (screen coordinates): SetCursorPos moves the pointer later than the
// events that follow it, so every event carries its position.
INPUT Mouse(DWORD flags, POINT at) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute positions map the screen onto 0..65535, rounded up: x 10 on a 1000-pixel screen gives
  // (655360 + 999) / 1000 = 656.
  input.mi.dx = (at.x * 65536 + width - 1) / width;
  input.mi.dy = (at.y * 65536 + height - 1) / height;
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

POINT Centre(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Waits at most 10 ms for any message; MWMO_INPUTAVAILABLE also wakes it for input that is
    // already queued but was seen before. Because done() is checked first, a condition that
    // already holds returns true without waiting.
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpWaiting();
  }
  return true;
}

void PumpWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is taken off the queue and dropped, so pumping goes on until the queue is empty.
    if (message.message != WM_QUIT) DispatchMessageWithDialogKeys(message);
  }
}

void PressKey(WORD key, WORD heldKey) {
  std::vector<INPUT> inputs;
  // The held key wraps the press. PressKey('C', VK_CONTROL) sends Ctrl down, C down, C up, Ctrl up
  // in one SendInput call.
  if (heldKey != 0) inputs.push_back(Key(heldKey, false));
  inputs.push_back(Key(key, false));
  inputs.push_back(Key(key, true));
  if (heldKey != 0) inputs.push_back(Key(heldKey, true));
  SendInputs(inputs);
}

void ClickAt(POINT at) {
  // A plain move comes first, then the button goes down and up at the same point.
  SendInputs({Mouse(0, at), Mouse(MOUSEEVENTF_LEFTDOWN, at), Mouse(MOUSEEVENTF_LEFTUP, at)});
}

void ClickCentre(HWND window) { ClickAt(Centre(window)); }

std::string Utf8Text(HWND window) {
  // Holds 1024 UTF-16 units including the terminator; longer text comes back cut short.
  char16_t text[1024] = {};
  SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return Utf16ToUtf8(text);
}

std::optional<std::string> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> text;
  // The result stays empty when the clipboard cannot be opened or holds no Unicode text.
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
      text = Utf16ToUtf8(units);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

RECT RectInParent(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // Converts both corners at once from screen coordinates to the parent's client coordinates.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const char* className) {
  struct Search {
    DWORD processId;
    const char* className;
    std::vector<HWND> found;
  } search{processId, className, {}};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        // Returning TRUE below keeps the enumeration going, so every match is collected in Z
        // order.
        if (owner == search.processId && IsWindowVisible(window) &&
            std::string(name) == search.className) {
          search.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindMessageBox(DWORD processId) {
  for (HWND box : TopLevelWindows(processId, "#32770")) {
    // Of the process's dialogs, only one whose caption is exactly this text counts.
    if (Utf8Text(box) == "信息：") return box;
  }
  return nullptr;
}

MessageBoxContents ReadMessageBox(HWND box) {
  MessageBoxContents contents;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    // Hidden children are skipped. Buttons give their control ids, an icon static gives its icon,
    // and the last other child with text gives the text.
    if (!(style & WS_VISIBLE)) continue;
    if (std::string(name) == "Button") {
      contents.buttons.push_back(GetDlgCtrlID(child));
    } else if ((style & SS_TYPEMASK) == SS_ICON) {
      contents.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    } else if (!Utf8Text(child).empty()) {
      contents.text = Utf8Text(child);
    }
  }
  return contents;
}

Rows ListRows(HWND list, int columns) {
  Rows rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (int column = 0; column < columns; ++column) {
      char16_t text[256] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = reinterpret_cast<wchar_t*>(text);
      item.cchTextMax = std::size(text);
      // Reads into this process's buffer, so it works only on a list in this process; cells longer
      // than 255 units are cut.
      SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      cells.push_back(Utf16ToUtf8(text));
    }
  }
  return rows;
}

Rows DemoAccountRows(const std::string& number) {
  std::ifstream accounts(ZERULIN_DEMO_ACCOUNTS);
  Rows rows;
  for (std::string line; std::getline(accounts, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, '\t');) fields.push_back(field);
    // Lines with fewer than two fields or with another number are skipped. The kept rows are
    // padded or cut to five fields, and their first field becomes the row's 1-based position.
    if (fields.size() < 2 || fields[0] != number) continue;
    fields.resize(5);
    fields[0] = std::to_string(rows.size() + 1);
    rows.push_back(fields);
  }
  return rows;
}

}  // namespace zerulin
