// The role list as plain text, for the clipboard of either window.
#pragma once

#include <span>
#include <string_view>

#include "app/role_view.h"
#include "text/text.h"

namespace zerulin {

// `rows` as lines of tab-separated cells, each line ended by `lineEnd`; with `withTitles` the
// column titles come first. Cells go as they are (a cell's own tab or line break too).
//   TabSeparatedRows({{"1", "风", "祖安", "96", "黄金"}}, false, "\n") == "1\t风\t祖安\t96\t黄金\n"
Text TabSeparatedRows(std::span<const RoleRow> rows, bool withTitles, std::string_view lineEnd);

}  // namespace zerulin
