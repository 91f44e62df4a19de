// zerulin-query [--format table|tsv|json] [--timeout SECONDS] [--service HOST[:PORT]] NUMBER...:
// the roles of QQ numbers in the terminal, or for a script.
#include "app/hosts.h"
#include "app/terminal/query_command.h"

int main(int argc, char** argv) {
  zerulin::RunQueryProgram({argv + 1, argv + argc}, zerulin::kRoleHost);
}
