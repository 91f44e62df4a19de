/*
 * Reads an MO catalogue in place from a byte view. The constructor checks the 20-byte header,
 * takes the byte order from the magic word, and keeps the count and the offsets of two tables of
 * 8-byte entries, each entry a length then an offset. Word reads 32-bit values in that byte order,
 * and StringAt turns an entry into a view. Find binary-searches the originals and returns the
 * translation at the same index. Any failed check leaves count_ at 0, so Find then finds nothing.
 */
#include "app/terminal/win/mo_catalogue.h"

namespace zerulin {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;
constexpr uint64_t kHeaderSize = 20;  // magic, revision, count and the two table offsets

}  // namespace

MoCatalogue::MoCatalogue(std::string_view bytes) : bytes_(bytes) {
  if (bytes.size() < kHeaderSize) return;
  const uint32_t magic = Word(0);
  if (magic != kMagic && magic != kSwappedMagic) return;
  // The swapped magic means the words were written in the other byte order, and every later Word
  // call follows it.
  swapped_ = magic == kSwappedMagic;
  if (Word(4) >> 16 != 0) return;  // a major revision this reader does not know
  count_ = Word(8);
  originals_ = Word(12);
  translations_ = Word(16);
  // Both tables must lie inside the bytes: with count 10 and a table at offset 28, it needs 108
  // bytes. uint64_t keeps the sum from wrapping.
  for (uint64_t table : {originals_, translations_}) {
    if (table + uint64_t{8} * count_ > bytes_.size()) count_ = 0;
  }
}

uint32_t MoCatalogue::Word(uint64_t at) const {
  uint32_t word = 0;
  for (int k = 0; k < 4; ++k) {
    const auto byte = static_cast<uint32_t>(static_cast<unsigned char>(bytes_[at + k]));
    // Byte k is shifted by 8k, least significant first; when swapped, the first byte becomes the
    // most significant.
    word |= byte << (swapped_ ? 8 * (3 - k) : 8 * k);
  }
  return word;
}

std::optional<std::string_view> MoCatalogue::StringAt(uint64_t entry) const {
  const uint64_t length = Word(entry);
  const uint64_t offset = Word(entry + 4);
  // Requiring offset + length to be below the size also keeps the read of the zero byte inside the
  // view.
  if (offset + length >= bytes_.size() || bytes_[offset + length] != '\0') return std::nullopt;
  return bytes_.substr(offset, length);
}

std::optional<std::string_view> MoCatalogue::Find(std::string_view original) const {
  // The originals are sorted, so a binary search finds one in log2(count) steps.
  uint32_t low = 0;
  uint32_t high = count_;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const std::optional<std::string_view> candidate = StringAt(originals_ + uint64_t{8} * middle);
    // A broken entry ends the search, because no direction to continue in can be known.
    if (!candidate) return std::nullopt;
    const int order = candidate->compare(original);
    if (order == 0) {
      const std::optional<std::string_view> translation =
          StringAt(translations_ + uint64_t{8} * middle);
      // An empty translation counts as none, so Translate falls back to the English text.
      if (!translation || translation->empty()) return std::nullopt;
      return translation;
    }
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

}  // namespace zerulin
