// The system a test program runs in is the one its run asked Wine for: the language (and with
// it the ANSI code page) of $ZERULIN_WINE_LANG and the display scaling of $ZERULIN_WINE_DPI, so
// that a test passing in a prefix shows what it says it shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace zerulin {
namespace {

std::string Setting(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

TEST(WineSystemTest, HasTheLanguageAndScalingOfTheRun) {
  const struct {
    const char* locale;
    UINT ansiCodePage;
  } languages[] = {{"zh_CN.UTF-8", 936}, {"en_US.UTF-8", 1252}, {"ja_JP.UTF-8", 932}};
  const std::string locale = Setting("ZERULIN_WINE_LANG", "zh_CN.UTF-8");
  bool known = false;
  for (const auto& language : languages) {
    if (locale != language.locale) continue;
    known = true;
    EXPECT_EQ(GetACP(), language.ansiCodePage) << locale;
  }
  EXPECT_TRUE(known) << locale;

  const HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), std::stoi(Setting("ZERULIN_WINE_DPI", "96")));
  ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace zerulin
