// zerulin-demo-service [PORT [ACCOUNTS_FILE]]: serves the demo accounts on 127.0.0.1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/demo_service.h"

#ifndef ZERULIN_DEMO_ACCOUNTS
// A relative fallback path, so it is resolved against the working directory.
#define ZERULIN_DEMO_ACCOUNTS "demo_accounts.tsv"
#endif

namespace {

// The accounts installed beside the program (<prefix>/share/zerulin), or else those of the
// source tree it was built from.
std::string DefaultAccountsPath() {
  // The error_code overloads keep a missing /proc entry or file from throwing; any failure falls
  // through to the built-in path.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // Goes from the executable to the parent of its directory, then into share/zerulin.
    const auto installed =
        program.parent_path().parent_path() / "share" / "zerulin" / "demo_accounts.tsv";
    if (std::filesystem::exists(installed, error)) return installed.string();
  }
  return ZERULIN_DEMO_ACCOUNTS;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and the range check below rejects 0.
  int port = argc > 1 ? std::atoi(argv[1]) : ZERULIN_DEMO_PORT;
  const std::string path = argc > 2 ? argv[2] : DefaultAccountsPath();
  std::ifstream file(path);
  if (port <= 0 || port > 65535 || !file) {
    // When the file opened, the port was at fault, so the message names the port argument;
    // otherwise it names the path.
    std::fprintf(stderr, "usage: zerulin-demo-service [PORT [ACCOUNTS_FILE]] (cannot use %s)\n",
                 file ? argv[1] : path.c_str());
    return 2;
  }
  zerulin::DemoService service(zerulin::ReadDemoAccounts(file));
  // Uses Bind rather than Start, so serving runs on this thread.
  if (service.Bind(port) < 0) {
    std::fprintf(stderr,
                 "zerulin-demo-service: cannot listen on 127.0.0.1:%d; is another program "
                 "using that port?\n",
                 port);
    return 1;
  }
  std::fprintf(stderr, "zerulin-demo-service: listening on http://127.0.0.1:%d/ (accounts: %s)\n",
               port, path.c_str());
  // Blocks here; main never calls Stop.
  service.Serve();
  return 0;
}
