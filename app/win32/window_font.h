// WindowFonts: the fonts of the window and its controls, for the DPI the window is shown at.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "app/main_window_layout.h"

namespace zerulin {

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The window's fonts at one DPI.
struct WindowFonts {
  // Fonts A and B: the layout's face (code page 936, given to the system in UTF-16), height
  // (scaled from 96 DPI: -14 at 96, -21 at 144) and weight, any character set, proof quality,
  // everything else at its default.
  FontHandle a;
  FontHandle b;
  // The default GUI font on a monitor of another scaling than the system's: a copy of the stock
  // DEFAULT_GUI_FONT whose height is scaled from the system's DPI. Null at the system's DPI,
  // where the stock font itself is the one, and when the copy cannot be made.
  FontHandle gui;

  // The font the layout calls `name`.
  HFONT Of(layout::FontName name) const;
};

// The window's fonts at `dpi`; A and B are null when the system cannot make them.
WindowFonts CreateWindowFonts(UINT dpi);

}  // namespace zerulin
