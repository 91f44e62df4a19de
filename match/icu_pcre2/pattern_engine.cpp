#include "match/icu_pcre2/pattern_engine.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <string>

#include "match/icu_pcre2/dialect.h"

namespace zerulin {
namespace {

// A run's work is bounded in steps of the engine, never in time, so a page gets the same answer
// on an idle machine as on a busy one. PCRE2 limits the steps a search takes at each position
// of the subject it tries, counting afresh at the next, and reports no count. The positions
// that the searches of one run try never overlap (each starts past the last match's start), so
// a per-position limit that shares out one budget bounds the whole run:
//   limit = min(kPositionSteps, kStepsPerPosition + kRunSteps / positions)
// A table row takes about a hundred steps where it matches; kRunSteps is a few seconds' work.
constexpr uint64_t kPositionSteps = 10'000'000;
constexpr uint64_t kStepsPerPosition = 1'000;
constexpr uint64_t kRunSteps = 2'000'000'000;
// The compiled matcher's stack grows up to this size; exhausting it fails the search.
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 8 * 1024 * 1024;
// The interpreter keeps its backtracking frames on the heap, up to this many kibibytes.
constexpr uint32_t kHeapLimitKib = 64 * 1024;

struct Free {
  void operator()(pcre2_code_16* p) const { pcre2_code_free_16(p); }
  void operator()(pcre2_compile_context_16* p) const { pcre2_compile_context_free_16(p); }
  void operator()(pcre2_match_context_16* p) const { pcre2_match_context_free_16(p); }
  void operator()(pcre2_match_data_16* p) const { pcre2_match_data_free_16(p); }
  void operator()(pcre2_jit_stack_16* p) const { pcre2_jit_stack_free_16(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

// ECMAScript's reading of an unset backreference and "[]"; "$" at the very end only. Code
// units are taken one by one, never as UTF-16 or Unicode properties, whatever the pattern asks
// for.
uint32_t CompileFlags(MatchOptions options) {
  uint32_t flags = PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY |
                   PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  // ECMAScript's multiline "^" also matches after a line feed that ends the subject.
  if (options.multiline) flags |= PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX;
  return flags;
}

// The match limit at each position of a run over `units` code units. There are units + 1
// positions, so the run takes at most kRunSteps + kStepsPerPosition * (units + 1) steps.
uint32_t PositionLimit(size_t units) {
  uint64_t positions = static_cast<uint64_t>(units) + 1;
  return static_cast<uint32_t>(std::min(kPositionSteps, kStepsPerPosition + kRunSteps / positions));
}

uint32_t Offset(PCRE2_SIZE offset) {
  return offset == PCRE2_UNSET ? MatchList::kUnset : static_cast<uint32_t>(offset);
}

}  // namespace

struct CompiledPattern::Code {
  Owned<pcre2_code_16> code;
  bool jit = false;  // whether the compiled matcher runs the searches
};

CompiledPattern::CompiledPattern(std::unique_ptr<Code> code, MatchOptions options)
    : code_(std::move(code)), options_(options) {}

CompiledPattern::~CompiledPattern() = default;

std::unique_ptr<CompiledPattern> CompiledPattern::Compile(std::u16string_view pattern,
                                                          MatchOptions options, Matcher matcher) {
  Owned<pcre2_compile_context_16> context(pcre2_compile_context_create_16(nullptr));
  if (!context) return nullptr;
  // Only a line feed ends a line: "." takes a carriage return, "$" stops before "\n" alone.
  pcre2_set_newline_16(context.get(), PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  auto code = std::make_unique<Code>();
  std::optional<Pcre2Pattern> translated = TranslatePattern(pattern);
  if (!translated) return nullptr;
  code->code.reset(pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(translated->text.data()),
                                    translated->text.size(), CompileFlags(options), &error,
                                    &errorOffset, context.get()));
  if (!code->code) return nullptr;
  // The compiled matcher of PCRE2 10.42 misses matches in some patterns (Pcre2Pattern::jitSafe).
  // Checking each of its answers against the interpreter would run every search twice; those
  // patterns are rare on a page, so the interpreter alone runs them. When the compiler fails
  // (no executable memory, say) the interpreter runs the pattern too, only slower.
  code->jit = matcher == Matcher::kFastest && translated->jitSafe &&
              pcre2_jit_compile_16(code->code.get(), PCRE2_JIT_COMPLETE) == 0;
  return std::unique_ptr<CompiledPattern>(new CompiledPattern(std::move(code), options));
}

int CompiledPattern::GroupCount() const {
  uint32_t groups = 0;
  pcre2_pattern_info_16(code_->code.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
  return static_cast<int>(groups);
}

std::optional<MatchList> CompiledPattern::FindAll(std::u16string_view subject) const {
  pcre2_code_16* code = code_->code.get();
  Owned<pcre2_match_data_16> data(pcre2_match_data_create_from_pattern_16(code, nullptr));
  Owned<pcre2_match_context_16> context(pcre2_match_context_create_16(nullptr));
  if (!data || !context) return std::nullopt;
  pcre2_set_match_limit_16(context.get(), PositionLimit(subject.size()));
  pcre2_set_heap_limit_16(context.get(), kHeapLimitKib);
  Owned<pcre2_jit_stack_16> stack;
  if (code_->jit) {
    stack.reset(pcre2_jit_stack_create_16(kJitStackStart, kJitStackMax, nullptr));
    if (!stack) return std::nullopt;
    pcre2_jit_stack_assign_16(context.get(), nullptr, stack.get());
  }

  MatchList list(GroupCount());
  const auto* units = reinterpret_cast<PCRE2_SPTR16>(subject.data());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
  PCRE2_SIZE start = 0;
  while (start <= subject.size()) {
    int found = pcre2_match_16(code, units, subject.size(), start, 0, data.get(), context.get());
    if (found == PCRE2_ERROR_NOMATCH) break;
    if (found < 0) return std::nullopt;
    for (int group = 0; group <= list.groups_; ++group) {
      list.offsets_.push_back(Offset(ovector[2 * group]));
      list.offsets_.push_back(Offset(ovector[2 * group + 1]));
    }
    ++list.count_;
    if (!options_.global) break;
    // ECMAScript's rule: an empty match moves the next search one unit on, never retrying
    // at the same place for a longer match.
    start = ovector[1] > ovector[0] ? ovector[1] : ovector[1] + 1;
  }
  return list;
}

}  // namespace zerulin
