// The pattern engine with arbitrary patterns, options and subjects, run by the compiled matcher
// where it is trusted and by the interpreter: both must find the same matches and groups. The
// two count their steps and memory differently, so a run that gives up is compared with nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "match/icu_pcre2/pattern_engine.h"

namespace {

// Every span of every match, flattened.
std::string Spans(const zerulin::MatchList& list) {
  std::string spans;
  for (int match = 0; match < list.Count(); ++match) {
    for (int group = 0; group <= list.GroupCount(); ++group) {
      auto [begin, end] = list.Span(match, group);
      spans += std::to_string(static_cast<int32_t>(begin)) + "-" +
               std::to_string(static_cast<int32_t>(end)) + (group == 0 ? ":" : " ");
    }
    spans += "| ";
  }
  return spans;
}

// Each byte as one UTF-16 unit.
std::u16string Units(const std::string& bytes) {
  std::u16string units;
  for (unsigned char byte : bytes) units.push_back(byte);
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zerulin;
  FuzzedDataProvider input(data, size);
  MatchOptions options{.ignoreCase = input.ConsumeBool(),
                       .multiline = input.ConsumeBool(),
                       .global = input.ConsumeBool()};
  std::u16string pattern = Units(input.ConsumeRandomLengthString(32));
  std::u16string subject = Units(input.ConsumeRemainingBytesAsString());
  auto fastest = CompiledPattern::Compile(pattern, options, Matcher::kFastest);
  auto interpreter = CompiledPattern::Compile(pattern, options, Matcher::kInterpreter);
  fuzz::ExpectSame("compiled by both or neither", static_cast<int>(fastest != nullptr),
                   static_cast<int>(interpreter != nullptr));
  if (!fastest) return 0;
  std::optional<MatchList> fast = fastest->FindAll(subject);
  std::optional<MatchList> slow = interpreter->FindAll(subject);
  if (fast && slow) fuzz::ExpectSame<std::string_view>("spans", Spans(*fast), Spans(*slow));
  return 0;
}
