/*
 * Finds the DPI a window is shown at and scales the layout's 96-DPI pixels to it, for MainWindow's
 * frame, controls and columns.
 */
#include "app/win32/window_dpi.h"

namespace zerulin {

UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Looked up once per process; null where user32 lacks the function.
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), "GetDpiForWindow")));
  return getDpiForWindow != nullptr ? getDpiForWindow(window) : SystemDpi();
}

UINT SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

int ScaledPixels(int pixels, UINT dpi) {
  // MulDiv multiplies into 64 bits before dividing, then rounds to the nearest.
  return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

layout::Rect ScaledRect(const layout::Rect& rect, UINT dpi) {
  return {ScaledPixels(rect.left, dpi), ScaledPixels(rect.top, dpi), ScaledPixels(rect.width, dpi),
          ScaledPixels(rect.height, dpi)};
}

}  // namespace zerulin
