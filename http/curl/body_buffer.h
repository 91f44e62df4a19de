// The buffer a response body is received into.
#pragma once

#include <cstddef>
#include <string>

#include "http/transfer.h"

namespace zerulin {

// Grows by doubling, so each received piece is copied a bounded number of times on average;
// never a copy of the whole body per piece.
class BodyBuffer {
 public:
  // Most that an announced length reserves ahead: pages are a few kilobytes to some tens, and
  // a false announcement must not cost more than this.
  static constexpr size_t kMaxReservation = size_t{1} << 20;

  // Makes room ahead for a body announced as `length` bytes, up to kMaxReservation. False
  // when memory ran out.
  bool Expect(size_t length) noexcept;
  // Appends `size` bytes. False, the buffer unchanged, when the body would pass kMaxBodyLength or
  // memory ran out.
  bool Append(const char* data, size_t size) noexcept;
  // The bytes received, leaving the buffer empty.
  std::string Take();

 private:
  std::string bytes_;
};

}  // namespace zerulin
