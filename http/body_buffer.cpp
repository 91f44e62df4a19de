/*
 * Collects a response body in one string. Expect reserves ahead of time up to kMaxReservation,
 * Append at least doubles the capacity when full, and Take moves the string out.
 */
#include "http/body_buffer.h"

#include <algorithm>

namespace zerulin {

void BodyBuffer::Expect(size_t length) {
  bytes_.reserve(std::min(length, kMaxReservation));  // never shrinks
}

void BodyBuffer::Append(const char* data, size_t size) {
  if (bytes_.size() + size > bytes_.capacity()) {
    bytes_.reserve(std::max(bytes_.capacity() * 2, bytes_.size() + size));
  }
  bytes_.append(data, size);
}

std::string BodyBuffer::Take() { return std::move(bytes_); }

}  // namespace zerulin
