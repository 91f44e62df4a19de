// One WebAccess GET of a URL, as a query's page request makes it; prints the body's length.
// Run by bench/body_memory.py, which takes the process's peak memory.
//
// Usage: fetch_body URL
#include <cstdio>

#include "http/web_access.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fetch_body URL\n");
    return 2;
  }
  const zerulin::Bytes body = zerulin::WebAccess(zerulin::Text(argv[1]));
  std::printf("%zu\n", body.view().size());
  return 0;
}
