// The gzip half of codings.h, for the programs that link zlib.
#include <zlib.h>

#include <stdexcept>

#include "tests/support/codings.h"

namespace zerulin::loopback {

std::string Gzip(std::string_view bytes, size_t times) {
  z_stream stream{};
  constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header
  // Memory level 9 goes with best compression, trading memory for a smaller stream.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out;
  char buffer[1 << 16];
  for (size_t round = 0; round < times; ++round) {
    // Only the last round finishes the stream, so all repeats form one gzip member; a times of 0
    // runs no round and returns an empty string.
    const int flush = round + 1 == times ? Z_FINISH : Z_NO_FLUSH;
    // Each round points deflate at the same input again, which repeats the input without copying
    // it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      if (deflate(&stream, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate");
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0 || stream.avail_in != 0);
  }
  deflateEnd(&stream);
  return out;
}

}  // namespace zerulin::loopback
