// MoCatalogue: a compiled message catalogue (a GNU MO file) read from memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zerulin {

// The messages of an MO file: its original strings sorted byte by byte, each with its
// translation, every string followed by a zero byte.
class MoCatalogue {
 public:
  // The catalogue in `bytes`, which must outlive it; it holds no message when the bytes are no
  // MO file of either byte order, or a string lies outside them or lacks its zero byte.
  explicit MoCatalogue(std::string_view bytes);

  // The translation of `original`, followed in memory by a zero byte; absent when the catalogue
  // has none, or only an empty one.
  std::optional<std::string_view> Find(std::string_view original) const;

 private:
  // The string whose length and offset stand at `entry`; absent when it lies outside the file.
  std::optional<std::string_view> StringAt(uint64_t entry) const;
  uint32_t Word(uint64_t at) const;

  std::string_view bytes_;
  bool swapped_ = false;  // written big-endian
  uint32_t count_ = 0;
  uint32_t originals_ = 0;
  uint32_t translations_ = 0;
};

}  // namespace zerulin
