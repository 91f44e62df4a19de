#include "app/win32/pump_pending_events.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/app/win32/window_driving.h"

namespace zerulin {
namespace {

TEST(PumpPendingEventsTest, DispatchesTheWaitingMessagesOnlyWhenInputWaitsAndLeavesWmQuit) {
  PumpWaiting();
  const HWND edit = CreateWindowExA(0, "Edit", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                    nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  SetForegroundWindow(edit);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == edit && GetFocus() == edit; }));
  PumpWaiting();
  ASSERT_FALSE(GetInputState());

  const auto pressAndPump = [](WORD key) {
    PressKey(key);
    for (int tries = 0; tries < 1000 && !GetInputState(); ++tries) Sleep(1);
    PumpPendingEvents();
  };
  PostMessageA(edit, WM_CHAR, 'x', 1);
  PumpPendingEvents();  // a posted message is no input: it waits
  EXPECT_EQ(Utf8Text(edit), "");
  pressAndPump('Y');
  EXPECT_EQ(Utf8Text(edit), "xy");

  // Wine hands WM_QUIT out before waiting input, so what is dispatched before it varies.
  PostQuitMessage(3);
  pressAndPump('Z');
  MSG quit;
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(quit.wParam, 3u);
  DestroyWindow(edit);
}

}  // namespace
}  // namespace zerulin
