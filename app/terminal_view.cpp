#include "app/terminal_view.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "match/codepage.h"

namespace zerulin {
namespace {

constexpr int kColumnCount = 5;

constexpr char32_t kBroken = 0xFFFFFFFF;

// The character starting at `*at`, moving `*at` past it; kBroken for a sequence that is not
// UTF-8, which then covers its lead byte and the continuation bytes that follow it.
char32_t NextCharacter(const std::string& utf8, size_t* at) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(utf8[k]); };
  const uint8_t lead = byte((*at)++);
  if (lead < 0x80) return lead;
  const int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (more < 0 || lead > 0xF4) return kBroken;
  char32_t c = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (*at >= utf8.size() || (byte(*at) & 0xC0) != 0x80) return kBroken;
    c = c << 6 | (byte((*at)++) & 0x3F);
  }
  const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBroken;
  return c;
}

// East Asian wide and full-width characters: Hangul Jamo, CJK and its punctuation, kana,
// Hangul syllables, compatibility ideographs, vertical and full-width forms, the emoji blocks
// and the supplementary ideographic planes.
bool IsWide(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x1100, 0x115F},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
      {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
      {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
      {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
      {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  for (auto [first, last] : kRanges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

// Marks that combine with the character before them and take no column of their own.
bool IsCombiningMark(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
      {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0x302A, 0x302F},
      {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
  };
  for (auto [first, last] : kRanges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

}  // namespace

int TerminalView::InsertRow(std::optional<int> position, const Text& itemText) {
  const int count = static_cast<int>(rows_.size());
  const int row = position && *position >= 0 && *position <= count ? *position : count;
  std::vector<Text> cells(kColumnCount);
  cells[0] = itemText;
  rows_.insert(rows_.begin() + row, std::move(cells));
  return row;
}

void TerminalView::SetCellText(int item, std::optional<int> column, const Text& text) {
  const int at = column.value_or(0);
  if (item < 0 || item >= static_cast<int>(rows_.size()) || at < 0 || at >= kColumnCount) return;
  rows_[item][at] = text;
}

void TerminalView::PrintTable(std::ostream& out) const {
  std::vector<std::vector<std::string>> lines = {{"ID", "玩家昵称", "大区", "等级", "段位"}};
  for (const auto& row : rows_) {
    std::vector<std::string> line;
    for (const Text& cell : row) line.push_back(GbkToUtf8(cell));
    lines.push_back(std::move(line));
  }
  std::vector<int> widths(kColumnCount, 0);
  for (const auto& line : lines) {
    for (int column = 0; column < kColumnCount; ++column) {
      widths[column] = std::max(widths[column], DisplayWidth(line[column]));
    }
  }
  for (const auto& line : lines) {
    std::string printed;
    for (int column = 0; column < kColumnCount; ++column) {
      printed += line[column];
      if (column + 1 < kColumnCount) {
        printed.append(widths[column] - DisplayWidth(line[column]) + 2, ' ');
      }
    }
    printed.erase(printed.find_last_not_of(' ') + 1);
    out << printed << '\n';
  }
}

int DisplayWidth(const std::string& utf8) {
  int width = 0;
  for (size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCharacter(utf8, &at);
    if (c == kBroken) {
      ++width;  // a broken sequence prints as one replacement mark
    } else if (IsWide(c)) {
      width += 2;
    } else if (!IsCombiningMark(c)) {
      width += 1;
    }
  }
  return width;
}

}  // namespace zerulin
