#include "match/icu_pcre2/pattern_engine.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <string>

#include "match/dialect.h"
#include "match/runaway_bound.h"

namespace zerulin {
namespace {

// A run's work is bounded by RunawayBound, in steps of PCRE2's match limit. That limit restarts
// at each position a search tries and PCRE2 reports no count, so the search learns which
// position ran out from a callout at the head of the pattern, which PCRE2 calls once per
// position it tries, after its start-up optimisations have skipped the hopeless ones. That
// position alone is then tried again, a try elsewhere ending the search at its callout. (A
// callout turns off the compiled matcher's shortcut that lets a failed lazy scan end the later
// ones early: measured, honest pages lose nothing by it; a page that only the shortcut kept
// from runaway work now spends the budget and fails.)
constexpr int kMovedOn = PCRE2_ERROR_CALLOUT;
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

// ECMAScript's reading of an unset backreference and "[]"; "$" at the very end only (the
// translated pattern has its own multiline anchors). Code units are taken one by one, never as
// UTF-16 or Unicode properties, whatever the pattern asks for.
uint32_t CompileFlags(MatchOptions options) {
  uint32_t flags = PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY |
                   PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  return flags;
}

// Where the tries of one search start, as the callout at the head of the pattern sees them.
struct Tries {
  PCRE2_SIZE last = PCRE2_UNSET;  // the latest
  PCRE2_SIZE only = PCRE2_UNSET;  // when set, the one position this search may try
};

int OnTry(pcre2_callout_block_16* block, void* data) {
  auto& tries = *static_cast<Tries*>(data);
  if (tries.only != PCRE2_UNSET && block->start_match != tries.only) return kMovedOn;
  tries.last = block->start_match;
  return 0;
}

uint32_t Offset(PCRE2_SIZE offset) {
  return offset == PCRE2_UNSET ? MatchList::kUnset : static_cast<uint32_t>(offset);
}

// The searches of one run over one subject, each position within the run's bound.
class BoundedSearch {
 public:
  BoundedSearch(pcre2_code_16* code, std::u16string_view subject)
      : code_(code), subject_(subject), bound_(subject.size()) {}
  // The callout keeps the address of tries_.
  BoundedSearch(const BoundedSearch&) = delete;
  BoundedSearch& operator=(const BoundedSearch&) = delete;

  // False when PCRE2 could not set up the run.
  bool Ready(bool jit) {
    data_.reset(pcre2_match_data_create_from_pattern_16(code_, nullptr));
    context_.reset(pcre2_match_context_create_16(nullptr));
    if (!data_ || !context_) return false;
    pcre2_set_heap_limit_16(context_.get(), kHeapLimitKib);
    pcre2_set_callout_16(context_.get(), OnTry, &tries_);
    if (jit) {
      stack_.reset(pcre2_jit_stack_create_16(kJitStackStart, kJitStackMax, nullptr));
      if (!stack_) return false;
      pcre2_jit_stack_assign_16(context_.get(), nullptr, stack_.get());
    }
    return true;
  }

  const PCRE2_SIZE* Ovector() const { return pcre2_get_ovector_pointer_16(data_.get()); }

  // The first match at or after `start`, as pcre2_match reports it: its group count when
  // found, PCRE2_ERROR_NOMATCH, or another error when the engine gave up.
  int Search(PCRE2_SIZE start) {
    uint64_t steps = RunawayBound::kPositionSteps;
    tries_ = Tries();
    for (;;) {
      int found = Match(start, steps);
      if (found == kMovedOn) {  // no match at the position tried again: on from the next
        start = tries_.only + 1;
        steps = RunawayBound::kPositionSteps;
        tries_ = Tries();
        continue;
      }
      if (found != PCRE2_ERROR_MATCHLIMIT || tries_.last == PCRE2_UNSET) return found;
      steps = bound_.Retry(steps);
      if (steps == 0) return found;
      start = tries_.only = tries_.last;
    }
  }

 private:
  int Match(PCRE2_SIZE start, uint64_t steps) {
    pcre2_set_match_limit_16(context_.get(),
                             static_cast<uint32_t>(std::min<uint64_t>(steps, UINT32_MAX)));
    return pcre2_match_16(code_, reinterpret_cast<PCRE2_SPTR16>(subject_.data()), subject_.size(),
                          start, 0, data_.get(), context_.get());
  }

  pcre2_code_16* code_;
  std::u16string_view subject_;
  RunawayBound bound_;
  Tries tries_;
  Owned<pcre2_match_data_16> data_;
  Owned<pcre2_match_context_16> context_;
  Owned<pcre2_jit_stack_16> stack_;
};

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
  // "." refuses a line feed alone and takes a carriage return, as the original engine's does.
  pcre2_set_newline_16(context.get(), PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  auto code = std::make_unique<Code>();
  std::optional<Pcre2Pattern> translated = TranslatePattern(pattern, options.multiline);
  if (!translated) return nullptr;
  // The callout before the whole pattern, which a group keeps whole when it has alternatives.
  const std::u16string text = u"(?C)(?:" + translated->text + u")";
  code->code.reset(pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(text.data()), text.size(),
                                    CompileFlags(options), &error, &errorOffset, context.get()));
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
  BoundedSearch run(code_->code.get(), subject);
  if (!run.Ready(code_->jit)) return std::nullopt;
  MatchList list(GroupCount());
  PCRE2_SIZE start = 0;
  while (start <= subject.size()) {
    int found = run.Search(start);
    if (found == PCRE2_ERROR_NOMATCH) break;
    if (found < 0) return std::nullopt;
    const PCRE2_SIZE* ovector = run.Ovector();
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
