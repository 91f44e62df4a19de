// A RegexObject undoes exactly the COM initialisation it made on its thread.
#include <gtest/gtest.h>
#include <objbase.h>

#include <thread>

#include "match/regex_object.h"

namespace zerulin {
namespace {

// On a thread that joined the multithreaded apartment first, an object's own initialisation
// fails (the thread cannot change apartments): undoing it anyway would end the thread's COM.
TEST(ComBalanceTest, AnObjectOnAThreadOfAnotherApartmentLeavesItsComAlone) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
      RegexObject regex;
      EXPECT_TRUE(regex.Create("a", "a"));
      const RegexObject copy = regex;
      EXPECT_EQ(copy.MatchCount(), 1);
    }
    // Still initialised: a further call only counts up.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
  }).join();
}

// On a thread without COM, the objects' initialisations are all undone as they go.
TEST(ComBalanceTest, ObjectsOnAThreadWithoutComLeaveItWithout) {
  std::thread([] {
    {
      RegexObject first;
      RegexObject second;
      EXPECT_TRUE(first.Create("a", "a"));
    }
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  }).join();
}

}  // namespace
}  // namespace zerulin
