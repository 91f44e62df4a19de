/*
 * Encodes a body in the chunked transfer coding: one size-prefixed chunk per piece, then the
 * zero-length last chunk.
 */
#include "tests/support/codings.h"

#include <cstdio>

namespace zerulin::loopback {

std::string Chunked(std::string_view bytes, size_t chunkLength) {
  std::string chunked;
  for (size_t at = 0; at < bytes.size(); at += chunkLength) {
    const std::string_view piece = bytes.substr(at, chunkLength);
    char size[32];
    // The size is written in hex: 300 bytes in chunks of 256 give "100" and then "2c".
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    chunked.append(size).append(piece).append("\r\n");
  }
  return chunked + "0\r\n\r\n";
}

}  // namespace zerulin::loopback
