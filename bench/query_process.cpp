// zerulin-query with the role-lookup service's host given on the command line: the same query,
// terminal view and linking as the installed command, whose host is fixed when it is built.
// bench/query_speed.py times it against the demo service on a free loopback port.
//
// Usage: query_process HOST NUMBER
#include <cstdio>
#include <iostream>

#include "app/terminal/query_command.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: query_process HOST NUMBER\n");
    return 2;
  }
  return zerulin::RunQueryCommand({argv[2]}, zerulin::Text(argv[1]),
                                  {.in = std::cin, .out = std::cout, .err = std::cerr});
}
