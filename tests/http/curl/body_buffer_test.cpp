#include "http/curl/body_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

// The byte at `offset` of the bodies below: no piece repeats the one before.
char ByteAt(size_t offset) { return static_cast<char>(offset % 251); }

// However a body arrives, the room taken for it stays within a quarter of the bytes received
// (plus a reservation for an announced length), where a string doubling its room as it grows
// takes up to twice the body, three times while it copies itself.
TEST(BodyBufferTest, RoomStaysWithinAQuarterOfTheBody) {
  const struct {
    const char* name;
    size_t announced;
    size_t piece;
    size_t length;
  } cases[] = {
      {"no length, one byte at a time", 0, 1, 3 << 20},
      {"no length, 16 KiB pieces", 0, 16 << 10, 96 << 20},
      {"announced, 1000-byte pieces", 5 << 20, 1000, 5 << 20},
      {"announced falsely small", 100, 16 << 10, 20 << 20},
      {"one piece", 0, 40 << 20, 40 << 20},
      {"a page", 7000, 7000, 7000},
      {"nothing", 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BodyBuffer buffer;
    ASSERT_TRUE(buffer.Expect(c.announced));
    std::string piece(c.piece, '\0');
    for (size_t received = 0; received < c.length;) {
      piece.resize(std::min(c.piece, c.length - received));
      for (size_t k = 0; k < piece.size(); ++k) piece[k] = ByteAt(received + k);
      ASSERT_TRUE(buffer.Append(piece.data(), piece.size()));
      received += piece.size();
      ASSERT_LE(buffer.Capacity(), received + received / 4 + BodyBuffer::kMaxReservation)
          << received << " bytes received";
    }
    std::optional<std::string> body = buffer.Take();
    ASSERT_TRUE(body.has_value());
    ASSERT_EQ(body->size(), c.length);
    EXPECT_LE(body->capacity(), c.length + c.length / 4 + BodyBuffer::kMaxReservation);
    for (size_t offset = 0; offset < c.length; ++offset) {
      if ((*body)[offset] != ByteAt(offset)) {
        ADD_FAILURE() << "byte " << offset << " differs";
        break;
      }
    }
    EXPECT_EQ(buffer.Take(), std::string());  // taken once
  }
}

TEST(BodyBufferTest, NoBodyPastTheLimit) {
  BodyBuffer buffer;
  ASSERT_TRUE(buffer.Append("abc", 3));
  // Refused before a byte is read: the data pointer is never followed.
  EXPECT_FALSE(buffer.Append("x", kMaxBodyLength - 2));
  EXPECT_TRUE(buffer.Append("d", 1));
  EXPECT_EQ(buffer.Take(), std::string("abcd"));
}

}  // namespace
}  // namespace zerulin
