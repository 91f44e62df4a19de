/*
 * Keeps a role query's cells as GBK Text and converts them to UTF-8 on request. It also lays rows
 * out as an aligned text table. DisplayWidth walks UTF-8 with NextCodePoint and adds up
 * CharacterWidth for each code point. PrintTable uses that width to pad every column to its widest
 * cell, so East Asian text lines up. The header line is built from layout::kColumns titles.
 */
#include "app/terminal/terminal_view.h"

#include <algorithm>
#include <span>

#include "app/main_window_layout.h"
#include "app/terminal/output_escapes.h"
#include "app/terminal/utf8.h"
#include "match/codepage.h"

namespace zerulin {
namespace {

// An inclusive range of code points: both first and last count as inside.
struct Range {
  char32_t first;
  char32_t last;
};

// East Asian wide and full-width characters; U+303F, the half fill space, is narrow.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3040, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
};

// Combining marks, drawn over the character before them.
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
};

// A linear scan, so the order of the entries in a table does not matter.
bool InRanges(char32_t c, std::span<const Range> ranges) {
  for (const Range& range : ranges) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

// The wide and combining tables do not overlap, so checking wide first changes no result; U+FFFD
// falls in neither and counts 1.
int CharacterWidth(char32_t c) {
  if (InRanges(c, kWide)) return 2;
  if (InRanges(c, kCombining)) return 0;
  return 1;
}

}  // namespace

int TerminalView::InsertRow(std::optional<int> position, const Text& itemText) {
  const int count = static_cast<int>(rows_.size());
  // An absent or out-of-range position appends: with 3 rows, a position of 5 or -1 inserts at 3,
  // and the returned index tells the caller where.
  const int row = position && *position >= 0 && *position <= count ? *position : count;
  RoleRow cells;
  // Only the first cell is set; the others keep their default value until SetCellText fills them.
  cells[0] = itemText;
  rows_.insert(rows_.begin() + row, std::move(cells));
  return row;
}

void TerminalView::SetCellText(int item, std::optional<int> column, const Text& text) {
  // An absent column means column 0; a row or column out of range is ignored without a message.
  const int at = column.value_or(0);
  if (item < 0 || item >= static_cast<int>(rows_.size()) || at < 0 || at >= kRoleColumnCount)
    return;
  rows_[item][at] = text;
}

std::vector<PrintedRole> TerminalView::PrintedRows() const {
  std::vector<PrintedRole> printed(rows_.size());
  for (size_t row = 0; row < rows_.size(); ++row) {
    for (int column = 0; column < kRoleColumnCount; ++column) {
      printed[row][column] = GbkToUtf8(rows_[row][column]);
    }
  }
  return printed;
}

int DisplayWidth(std::string_view utf8) {
  int width = 0;
  // Each step removes at least one byte, because a broken byte comes back with length 1, so the
  // loop always ends.
  while (!utf8.empty()) {
    const CodePoint c = NextCodePoint(utf8);
    utf8.remove_prefix(c.length);
    width += CharacterWidth(c.value);
  }
  return width;
}

void PrintTable(const std::vector<PrintedRole>& rows, std::ostream& out) {
  // lines[0] is the header row; the data rows follow in order.
  std::vector<PrintedRole> lines(1);
  for (int column = 0; column < kRoleColumnCount; ++column) {
    lines[0][column] = GbkToUtf8(layout::kColumns[column].title);
  }
  for (const PrintedRole& row : rows) {
    PrintedRole& line = lines.emplace_back();
    for (int column = 0; column < kRoleColumnCount; ++column) line[column] = TableCell(row[column]);
  }
  // Widths start at 0, so a column with only empty cells adds no padding of its own.
  std::array<int, kRoleColumnCount> widths = {};
  for (const PrintedRole& line : lines) {
    for (int column = 0; column < kRoleColumnCount; ++column) {
      widths[column] = std::max(widths[column], DisplayWidth(line[column]));
    }
  }
  // The whole table goes out in one write: a console or a pipe takes one block at once,
  // where a write per line of a large table would cost a call into the system each.
  std::string table;
  for (const PrintedRole& line : lines) {
    const size_t start = table.size();
    for (int column = 0; column < kRoleColumnCount; ++column) {
      table += line[column];
      if (column + 1 < kRoleColumnCount) {
        // A cell is padded to its column width plus two: in a column 6 wide, a cell 2 wide gets 6
        // spaces. The last column is never padded.
        table.append(widths[column] - DisplayWidth(line[column]) + 2, ' ');
      }
    }
    // Cuts trailing spaces but never past this line's start: on a table still without any
    // non-space, npos + 1 wraps to 0, and max keeps start.
    table.erase(std::max(start, table.find_last_not_of(' ') + 1));
    table += '\n';
  }
  out.write(table.data(), static_cast<std::streamsize>(table.size()));
}

}  // namespace zerulin
