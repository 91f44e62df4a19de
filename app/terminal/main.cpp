// zerulin-query [--format table|tsv|json] [--timeout SECONDS] [--service HOST[:PORT]] NUMBER...:
// the roles of QQ numbers in the terminal, or for a script.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/hosts.h"
#include "app/terminal/catalogue.h"
#include "app/terminal/query_command.h"
#include "app/terminal/utf8_console.h"

int main(int argc, char** argv) {
  zerulin::UseUtf8Console();
  zerulin::UseUserLanguage();
  const int exitCode = zerulin::RunQueryCommand({argv + 1, argv + argc}, zerulin::kRoleHost,
                                                {.in = std::cin,
                                                 .out = std::cout,
                                                 .err = std::cerr,
                                                 .errIsTerminal = isatty(STDERR_FILENO) == 1});
  // A query given up on may still be running on its thread: end without tearing down anything
  // it may be using.
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}
