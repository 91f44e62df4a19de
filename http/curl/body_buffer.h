// The buffer a response body is received into.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "http/transfer.h"

namespace zerulin {

// Holds the body in blocks that are never moved: a body of n bytes takes at most
// 1.25 n + kMaxReservation bytes while it arrives (a doubling string would take up to 3 n as it
// grows), and is joined into one string only once, when taken.
class BodyBuffer {
 public:
  // Most that an announced length reserves ahead: pages are a few kilobytes to some tens, and
  // a false announcement must not cost more than this.
  static constexpr size_t kMaxReservation = size_t{1} << 20;

  // Makes room ahead for a body announced as `length` bytes, up to kMaxReservation. False
  // when memory ran out.
  bool Expect(size_t length) noexcept;
  // Appends `size` bytes. False when the body would pass kMaxBodyLength, the buffer unchanged, or
  // when memory ran out, and the body is not whole.
  bool Append(const char* data, size_t size) noexcept;
  // The bytes received, leaving the buffer empty; absent when memory ran out joining them. As
  // each block is copied it is let go, so that joining takes little more than the body again.
  std::optional<std::string> Take() noexcept;
  // The bytes the blocks have room for.
  size_t Capacity() const;

 private:
  // The room of the next block: a quarter of the body so far, within bounds.
  size_t NextBlock() const;

  std::vector<std::string> blocks_;  // each full but the last
  size_t size_ = 0;
};

}  // namespace zerulin
