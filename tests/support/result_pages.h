// Result pages of the role-lookup service shaped to test the pattern engines' runaway bound:
// long cells, long attributes, inline images and long gaps, in code page 936.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zerulin {

struct PageShape {
  int rows = 1;
  size_t iconBytes = 0;           // an inline data: image in every tier cell, this long
  size_t gapBytes = 1;            // a line break and blanks between the cells of a row
  size_t betweenRowsBytes = 0;    // a comment between rows
  size_t longCellBytes = 0;       // the nickname of the middle row, this long
  size_t longAttributeBytes = 0;  // an attribute of the middle row's region cell, this long
};

// The page's bytes. Row k (from 0) holds k in its level cell, the third; every row has the six
// cells the row pattern reads.
//   ResultPage({.rows = 1}) == "<tr><td>小明</td>\n<td class=\"area\">艾欧尼亚</td>\n<td>0</td>..."
std::string ResultPage(const PageShape& shape);

// The nickname of row `row` of a page of `shape`: the long one in the middle row.
std::string Nickname(const PageShape& shape, int row);

struct NamedShape {
  const char* name;
  PageShape shape;
};

// Pages the tool may fetch whose rows the row pattern reads in work proportional to their
// length, however their bytes are spread over rows, cells and gaps; the largest about 250 MB.
std::vector<NamedShape> LongPages();

}  // namespace zerulin
