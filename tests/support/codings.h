// Bodies in the codings a server may send them in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zerulin::loopback {

// The gzip stream of `bytes` repeated `times` times, so a large body needs no memory of its
// own: Gzip(std::string(1 << 20, '\0'), 128) is 128 MB of zeros in about 128 KB.
std::string Gzip(std::string_view bytes, size_t times = 1);

// `bytes` in the chunked transfer coding, in chunks of at most `chunkLength` bytes.
std::string Chunked(std::string_view bytes, size_t chunkLength);

}  // namespace zerulin::loopback
