/*
 * Builds the tab-separated clipboard text of the role list: AppendLine writes one line of cells
 * for the optional title row, whose titles come from the window layout's columns, and then one
 * line for each role row.
 */
#include "app/role_table_text.h"

#include <string>

#include "app/main_window_layout.h"

namespace zerulin {
namespace {

template <typename Cells>
void AppendLine(const Cells& cells, std::string_view lineEnd, std::string* text) {
  for (size_t column = 0; column < cells.size(); ++column) {
    if (column > 0) text->push_back('\t');
    // Text(...) lets the same template take both the const char* titles and the Text cells of a
    // row.
    text->append(Text(cells[column]).view());
  }
  text->append(lineEnd);
}

}  // namespace

Text TabSeparatedRows(std::span<const RoleRow> rows, bool withTitles, std::string_view lineEnd) {
  std::string text;
  if (withTitles) {
    std::array<const char*, kRoleColumnCount> titles;
    for (int column = 0; column < kRoleColumnCount; ++column) {
      titles[column] = layout::kColumns[column].title;
    }
    AppendLine(titles, lineEnd, &text);
  }
  for (const RoleRow& row : rows) AppendLine(row, lineEnd, &text);
  return Text(std::move(text));
}

}  // namespace zerulin
