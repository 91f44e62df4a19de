#include "app/win32/window_font.h"

#include <algorithm>
#include <string>

#include "app/main_window_layout.h"
#include "app/win32/wide_text.h"

namespace zerulin {

LOGFONTW WindowFontRecord(const char* faceName) {
  LOGFONTW record{};
  record.lfHeight =
      -layout::kFontCharacterHeight;  // negative: the character height, not the cell's
  record.lfWeight = layout::kFontWeight;
  record.lfCharSet = DEFAULT_CHARSET;
  record.lfOutPrecision = OUT_DEFAULT_PRECIS;
  record.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  record.lfQuality = PROOF_QUALITY;
  record.lfPitchAndFamily = DEFAULT_PITCH;
  const std::wstring face = WideText(faceName);
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), record.lfFaceName);
  return record;
}

FontHandle CreateWindowFont(const char* faceName) {
  const LOGFONTW record = WindowFontRecord(faceName);
  return FontHandle(CreateFontIndirectW(&record));
}

}  // namespace zerulin
