// The DPI a window is shown at, and the layout's 96-DPI pixels scaled to it.
#pragma once

#include <windows.h>

#include "app/main_window_layout.h"

namespace zerulin {

// The layout's pixels are pixels at this DPI, 100 % scaling.
inline constexpr UINT kLayoutDpi = 96;

// The DPI of the monitor `window` is on: GetDpiForWindow's, on systems older than Windows 10
// (version 1607), which lack it, the system's.
UINT WindowDpi(HWND window);

// The DPI of the primary monitor when the user signed in, which the stock fonts are made for.
UINT SystemDpi();

// `pixels` at 96 DPI as pixels at `dpi`, rounded to the nearest.
//   ScaledPixels(436, 144) == 654, ScaledPixels(290, 120) == 363
int ScaledPixels(int pixels, UINT dpi);

// Each of `rect`'s values scaled from 96 DPI to `dpi`.
layout::Rect ScaledRect(const layout::Rect& rect, UINT dpi);

}  // namespace zerulin
