// query_probe HOST ARGUMENTS...: zerulin-query asking the role-lookup service at HOST, for tests
// that run it as a process of its own.
#include "app/terminal/query_command.h"

int main(int argc, char** argv) {
  if (argc < 2) return zerulin::kQueryUsage;
  zerulin::RunQueryProgram({argv + 2, argv + argc}, argv[1]);
}
