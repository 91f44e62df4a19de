#include "http/curl/body_buffer.h"

#include <algorithm>
#include <new>
#include <utility>

namespace zerulin {
namespace {

// A block is at least this large, so a page of some kilobytes takes one or two, and at most
// this large, so joining the body never holds more than one block beside it.
constexpr size_t kMinBlock = size_t{64} << 10;
constexpr size_t kMaxBlock = size_t{16} << 20;

}  // namespace

size_t BodyBuffer::NextBlock() const {
  return std::min(std::clamp(size_ / 4, kMinBlock, kMaxBlock), kMaxBodyLength - size_);
}

bool BodyBuffer::Expect(size_t length) noexcept {
  if (!blocks_.empty() || length == 0) return true;
  try {
    blocks_.emplace_back().reserve(std::min(length, kMaxReservation));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool BodyBuffer::Append(const char* data, size_t size) noexcept {
  if (size > kMaxBodyLength - size_) return false;
  try {
    while (size > 0) {
      if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
        blocks_.emplace_back().reserve(NextBlock());
      }
      std::string& block = blocks_.back();
      const size_t part = std::min(size, block.capacity() - block.size());
      block.append(data, part);
      data += part;
      size -= part;
      size_ += part;
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::optional<std::string> BodyBuffer::Take() noexcept {
  std::vector<std::string> blocks = std::move(blocks_);
  blocks_.clear();
  const size_t size = std::exchange(size_, 0);
  if (blocks.size() == 1) return std::move(blocks.front());
  try {
    std::string body;
    body.reserve(size);
    for (std::string& block : blocks) {
      body += block;
      std::string().swap(block);
    }
    return body;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

size_t BodyBuffer::Capacity() const {
  size_t capacity = 0;
  for (const std::string& block : blocks_) capacity += block.capacity();
  return capacity;
}

}  // namespace zerulin
