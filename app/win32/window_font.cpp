#include "app/win32/window_font.h"

#include <cstring>

#include "app/main_window_layout.h"

namespace zerulin {

LOGFONTA WindowFontRecord(const char* faceName) {
  LOGFONTA record{};
  record.lfHeight =
      -layout::kFontCharacterHeight;  // negative: the character height, not the cell's
  record.lfWeight = layout::kFontWeight;
  record.lfCharSet = DEFAULT_CHARSET;
  record.lfOutPrecision = OUT_DEFAULT_PRECIS;
  record.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  record.lfQuality = PROOF_QUALITY;
  record.lfPitchAndFamily = DEFAULT_PITCH;
  std::strncpy(record.lfFaceName, faceName, LF_FACESIZE - 1);
  return record;
}

FontHandle CreateWindowFont(const char* faceName) {
  const LOGFONTA record = WindowFontRecord(faceName);
  return FontHandle(CreateFontIndirectA(&record));
}

}  // namespace zerulin
