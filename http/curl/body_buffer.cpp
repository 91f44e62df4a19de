#include "http/curl/body_buffer.h"

#include <algorithm>
#include <new>

namespace zerulin {

bool BodyBuffer::Expect(size_t length) noexcept {
  try {
    bytes_.reserve(std::min(length, kMaxReservation));  // never shrinks
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool BodyBuffer::Append(const char* data, size_t size) noexcept {
  if (size > kMaxBodyLength - bytes_.size()) return false;
  try {
    if (bytes_.size() + size > bytes_.capacity()) {
      bytes_.reserve(
          std::min(std::max(bytes_.capacity() * 2, bytes_.size() + size), kMaxBodyLength));
    }
    bytes_.append(data, size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string BodyBuffer::Take() { return std::move(bytes_); }

}  // namespace zerulin
