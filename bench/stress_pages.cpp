// Writes the pages of bench/runaway_pages.sh into a folder as UTF-8, one file each, and lists
// them on standard output, one "FILE<TAB>KIND<TAB>NAME" line per page. The honest pages are the
// long pages of the tests (tests/support/result_pages.h) up to 20 MB, whose rows the row pattern
// reads in work proportional to their length; the hostile ones make its lazy gaps backtrack
// without end.
//
// Usage: stress_pages DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "match/codepage.h"
#include "tests/support/result_pages.h"

namespace zerulin {
namespace {

std::string Repeat(const std::string& unit, size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (size_t k = 0; k < times; ++k) text += unit;
  return text;
}

int WritePages(const std::string& dir) {
  int index = 0;
  auto write = [&](const char* kind, const std::string& name, const std::string& utf8) {
    const std::string file = dir + "/page" + std::to_string(++index) + ".html";
    std::ofstream(file, std::ios::binary) << utf8;
    std::printf("%s\t%s\t%s\n", file.c_str(), kind, name.c_str());
  };
  for (const NamedShape& page : LongPages()) {
    const std::string text = ResultPage(page.shape);
    if (text.size() <= 20'000'000) write("honest", page.name, GbkToUtf8(Text(text)));
  }
  // Every cell tries every later one as the row's second: work that grows with the cube of the
  // page, the worst for a matcher without a bound.
  write("hostile", "500 cells without a quoted attribute (5 KB)",
        Repeat("<td>x</td>", 500) + "\"></td>");
  write("hostile", "1.5 million cells without a quoted attribute (15 MB)",
        Repeat("<td>x</td>", 1'500'000) + "\"></td>");
  // Every cell scans to the end of its line, just within a position's first try: the most
  // steps the bound lets a page of this length take before retries.
  write("hostile", "open cells, 250 to a line (2 MB)", Repeat(Repeat("<td>", 250) + "\n", 2000));
  return 0;
}

}  // namespace
}  // namespace zerulin

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stress_pages DIR\n");
    return 2;
  }
  return zerulin::WritePages(argv[1]);
}
