/*
 * Builds MO files in memory, in both byte orders, and checks that MoCatalogue finds translations
 * by their exact originals and gives none for empty translations, unknown keys or any broken file.
 * A last case reads the catalogue the build produces from its path. MoFile lays a file out as a
 * 28-byte head of seven words, then the table of originals, then the table of translations, then
 * all strings. Each table entry is a length and an offset.
 */
#include "app/terminal/win/mo_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zerulin {
namespace {

// An MO file of `messages` (sorted by their originals), little- or big-endian.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& messages,
                   bool bigEndian) {
  std::string file;
  const auto word = [&](uint32_t value) {
    for (int k = 0; k < 4; ++k) {
      // Byte k is taken from the lowest end of `value` for little-endian and from the highest end
      // for big-endian; the cast keeps only the low eight bits.
      file += static_cast<char>(value >> (bigEndian ? 8 * (3 - k) : 8 * k));
    }
  };
  const auto count = static_cast<uint32_t>(messages.size());
  const uint32_t originals = 28;
  // With four messages, originals start at 28, translations at 28 + 32 = 60, and strings at 60 +
  // 32 = 92.
  const uint32_t translations = originals + 8 * count;
  uint32_t strings = translations + 8 * count;
  word(0x950412de);
  word(0);
  word(count);
  word(originals);
  word(translations);
  word(0);  // no hash table
  word(0);
  std::string text;
  // All originals are written before all translations, so the string area follows the order of the
  // two tables.
  for (bool translated : {false, true}) {
    for (const auto& [original, translation] : messages) {
      const std::string& string = translated ? translation : original;
      word(static_cast<uint32_t>(string.size()));
      // Offsets count from the start of the file. A stored length leaves out the string's zero,
      // but the next offset steps past it.
      word(strings + static_cast<uint32_t>(text.size()));
      text += string + '\0';
    }
  }
  return file + text;
}

TEST(MoCatalogueTest, FindsTranslationsInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    // The originals "", "a", "b" and "c {1}" are already in byte order, as MoFile requires.
    const std::string file =
        MoFile({{"", "Language: zh_CN\n"}, {"a", "\xE7\x94\xB2"}, {"b", ""}, {"c {1}", "C {1}"}},
               bigEndian);
    const MoCatalogue catalogue(file);
    EXPECT_EQ(catalogue.Find("a"), "\xE7\x94\xB2");
    EXPECT_EQ(catalogue.Find("c {1}"), "C {1}");
    EXPECT_EQ(catalogue.Find("b"), std::nullopt);  // an empty translation is none
    EXPECT_EQ(catalogue.Find("d"), std::nullopt);
    // Lookup is by exact bytes, so a different case finds nothing.
    EXPECT_EQ(catalogue.Find("A"), std::nullopt);
    // The three bytes found are followed by a zero, so data() can be read as a C string.
    EXPECT_EQ(catalogue.Find("a")->data()[3], '\0');
  }
}

TEST(MoCatalogueTest, BrokenFilesHoldNoMessage) {
  const std::string file = MoFile({{"a", "x"}}, false);
  std::string noZero = file;
  // The file's last byte is the zero that ends the last translation.
  noZero.back() = 'y';
  std::string farString = file;
  farString[28 + 8 + 4] = '\x7f';  // the original's offset, far beyond the file
  const struct {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not an MO file", std::string(64, 'x')},
      {"cut in its table", file.substr(0, 30)},
      {"a string without its zero", noZero},
      {"a string beyond the file", farString},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MoCatalogue(c.bytes).Find("a"), std::nullopt);
  }
}

// The catalogue the build compiles from po/zh_CN.po, as zerulin-query.exe carries it.
TEST(MoCatalogueTest, ReadsTheCatalogueMsgfmtWrites) {
  std::ifstream in(ZERULIN_ZH_CN_CATALOGUE, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Stops here if the build's catalogue could not be read, rather than testing an empty catalogue.
  ASSERT_FALSE(bytes.empty());
  const MoCatalogue catalogue(bytes);
  EXPECT_EQ(catalogue.Find("no QQ number given"),
            "\xE6\xB2\xA1\xE6\x9C\x89\xE7\xBB\x99\xE5\x87\xBA QQ \xE5\x8F\xB7");  // 没有给出 QQ 号
  EXPECT_EQ(catalogue.Find("not a message of the program"), std::nullopt);
}

}  // namespace
}  // namespace zerulin
