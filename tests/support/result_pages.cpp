/*
 * Builds HTML result tables from a PageShape, padding chosen parts of each row to given byte
 * counts, and lists the named long shapes used against the row pattern. ResultPage builds the gap,
 * icon, between-rows comment and attribute strings once, then repeats them in every row around
 * fixed name, region and tier bytes. IsMiddle picks the single row that gets the long nickname and
 * the long attribute. Nickname and ResultPage both go through IsMiddle, so a test can ask Nickname
 * for the exact nickname a row of the page holds.
 */
#include "tests/support/result_pages.h"

namespace zerulin {
namespace {

constexpr char kName[] = "\xD0\xA1\xC3\xF7";                    // 小明
constexpr char kRegion[] = "\xB0\xAC\xC5\xB7\xC4\xE1\xD1\xC7";  // 艾欧尼亚
constexpr char kTier[] = "\xBB\xC6\xBD\xF0 I";                  // 黄金 I

// `bytes` of base64 text, as an inline image carries.
std::string Base64Text(size_t bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text(bytes, 'A');
  // The multiplier 7 shares no factor with 64, so each run of 64 bytes uses every digit once, and
  // k / 64 shifts each later run by one place so the text does not repeat every 64 bytes: k = 1
  // gives index 7 ('H'), and k = 64 gives (448 + 1) % 64 = 1 ('B').
  for (size_t k = 0; k < bytes; ++k) text[k] = kDigits[(k * 7 + k / 64) % 64];
  return text;
}

// The middle row is rows / 2: rows = 10 gives row 5, and rows = 1 gives row 0, so a one-row page
// still carries the long parts.
bool IsMiddle(const PageShape& shape, int row) { return row == shape.rows / 2; }

}  // namespace

std::string Nickname(const PageShape& shape, int row) {
  // A longCellBytes of 0 leaves the middle row with the ordinary name, like every other row.
  if (IsMiddle(shape, row) && shape.longCellBytes > 0) return std::string(shape.longCellBytes, 'n');
  return kName;
}

std::string ResultPage(const PageShape& shape) {
  // The newline counts as one of the gap's bytes, so gapBytes = 4000 gives a newline and 3999
  // blanks, and gapBytes = 0 still gives a lone newline.
  const std::string gap = "\n" + std::string(shape.gapBytes > 0 ? shape.gapBytes - 1 : 0, ' ');
  // An iconBytes of 0 means no image at all; otherwise the base64 text is exactly iconBytes long,
  // and the markup around it adds its own bytes.
  const std::string icon = shape.iconBytes == 0 ? std::string()
                                                : "<img src=\"data:image/png;base64," +
                                                      Base64Text(shape.iconBytes) + "\"> ";
  // The dashes are wrapped in comment markers and a CRLF, so each row is followed by
  // betweenRowsBytes plus that fixed overhead.
  const std::string between = shape.betweenRowsBytes == 0
                                  ? std::string()
                                  : "<!-- " + std::string(shape.betweenRowsBytes, '-') + " -->\r\n";
  const std::string attribute =
      shape.longAttributeBytes == 0
          ? std::string()
          : " data-note=\"" + std::string(shape.longAttributeBytes, 'y') + "\"";
  std::string page = "<table>\r\n";
  for (int row = 0; row < shape.rows; ++row) {
    page += "<tr><td>" + Nickname(shape, row) + "</td>" + gap + "<td class=\"area\"";
    if (IsMiddle(shape, row)) page += attribute;
    // The level cell holds the row index, and the icon goes inside the tier cell just before the
    // tier text.
    page += std::string(">") + kRegion + "</td>" + gap + "<td>" + std::to_string(row) + "</td>" +
            gap + "<td>" + icon + kTier + "</td>" + gap + "<td>50%</td>" + gap +
            "<td>12-01</td></tr>\r\n" + between;
  }
  return page + "</table>\r\n";
}

// Fields left out keep the PageShape defaults, so gaps stay one newline unless set. Sizes follow
// from the shifts and products: 256 << 10 = 262144, 8 << 20 = 8388608, 16 << 20 = 16777216. In the
// last shape the icons alone come to 200000 × 1024 ≈ 205 MB, and the row markup brings the page to
// about 250 MB.
std::vector<NamedShape> LongPages() {
  return {
      {"10 rows, a 16 KiB inline icon in every tier cell", {.rows = 10, .iconBytes = 16384}},
      {"50 rows, 4 KB gaps between cells, 1 KB between rows (1 MB)",
       {.rows = 50, .gapBytes = 4000, .betweenRowsBytes = 1000}},
      {"1 000 rows, one 20 KB cell", {.rows = 1000, .longCellBytes = 20000}},
      {"100 000 rows, one 2 KB attribute", {.rows = 100000, .longAttributeBytes = 2000}},
      {"10 rows, 256 KiB gaps", {.rows = 10, .gapBytes = 256 << 10}},
      {"10 000 rows, one 8 MB cell", {.rows = 10000, .longCellBytes = 8 << 20}},
      {"one row, a 16 MB attribute", {.rows = 1, .longAttributeBytes = 16 << 20}},
      {"200 000 rows, a 1 KiB icon in each (about 250 MB)", {.rows = 200000, .iconBytes = 1024}},
  };
}

}  // namespace zerulin
