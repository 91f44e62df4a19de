/*
 * Builds the window's fonts for one DPI. Fonts A and B are made from a LOGFONTW at the layout's
 * character height scaled to that DPI. A third font, made only when the DPI differs from the
 * system's, is a copy of the stock GUI font with its height rescaled. `Of` picks among the three
 * and falls back to the stock font itself when that copy is null.
 */
#include "app/win32/window_font.h"

#include <algorithm>
#include <string>

#include "app/win32/wide_text.h"
#include "app/win32/window_dpi.h"

namespace zerulin {
namespace {

FontHandle CreateLayoutFont(const char* faceName, UINT dpi) {
  LOGFONTW record{};
  // Negative: the character height, not the cell's.
  record.lfHeight = -ScaledPixels(layout::kFontCharacterHeight, dpi);
  record.lfWeight = layout::kFontWeight;
  record.lfCharSet = DEFAULT_CHARSET;
  record.lfOutPrecision = OUT_DEFAULT_PRECIS;
  record.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  record.lfQuality = PROOF_QUALITY;
  record.lfPitchAndFamily = DEFAULT_PITCH;
  const std::wstring face = WideText(faceName);
  // At most LF_FACESIZE - 1 units are copied, so the last element keeps its zero from `record{}`
  // and the name stays terminated. A longer face name is cut short.
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), record.lfFaceName);
  return FontHandle(CreateFontIndirectW(&record));
}

FontHandle CreateGuiFont(UINT dpi) {
  const UINT systemDpi = SystemDpi();
  // Null here makes `Of` hand out the stock font itself, which needs no scaling at the system's
  // DPI.
  if (dpi == systemDpi) return nullptr;
  LOGFONTW record{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof record, &record) != sizeof record) {
    return nullptr;
  }
  // MulDiv multiplies before dividing and rounds the result. A height of -12 at a system DPI of 96
  // becomes -12 * 144 / 96 = -18 at 144.
  record.lfHeight = MulDiv(record.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi));
  return FontHandle(CreateFontIndirectW(&record));
}

}  // namespace

HFONT WindowFonts::Of(layout::FontName name) const {
  switch (name) {
    case layout::FontName::kA:
      return a.get();
    case layout::FontName::kB:
      return b.get();
    case layout::FontName::kDefaultGui:
      break;
  }
  // The stock font is returned unowned, so no FontHandle ever passes it to DeleteObject.
  return gui ? gui.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

WindowFonts CreateWindowFonts(UINT dpi) {
  return {CreateLayoutFont(layout::kFontAFace, dpi), CreateLayoutFont(layout::kFontBFace, dpi),
          CreateGuiFont(dpi)};
}

}  // namespace zerulin
