// query_probe HOST ARGUMENT...: zerulin-query against the role-lookup service at HOST, for tests
// that run it as a process of its own; it starts, prints and ends as app/terminal/main.cpp does.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/terminal/query_command.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int exitCode = zerulin::RunQueryCommand(
      std::vector<std::string>(argv + 2, argv + argc), zerulin::Text(argv[1]),
      {.in = std::cin, .out = std::cout, .err = std::cerr});
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}
