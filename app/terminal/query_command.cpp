/*
 * Implements the zerulin-query command line. ParseArguments turns the arguments into an
 * Invocation, or into an exit code after printing help, the version or a complaint. NumbersToQuery
 * then expands each "-" into lines of standard input. RunQueries runs the batch while a
 * ResultWriter, fed through the BatchReport callbacks, prints each result in the chosen format,
 * keeps the worst exit code and drives a ProgressLine on standard error. RunQueryProgram wraps all
 * of this with the user's language and the standard streams, then ends the process with the
 * resulting code.
 */
#include "app/terminal/query_command.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/terminal/catalogue.h"
#include "app/terminal/output_escapes.h"
#include "app/terminal/query_batch.h"
#include "app/terminal/result_formats.h"
#include "app/terminal/standard_console.h"
#include "app/terminal/terminal_view.h"
#include "http/web_access.h"

namespace zerulin {
namespace {

// Both texts go through Translate, so they print in the language UseUserLanguage picked, and in
// English before it is called.
const char* Usage() {
  return Translate(
      "usage: zerulin-query [--format table|tsv|json] [--timeout SECONDS] [--service HOST[:PORT]]\n"
      "                     NUMBER...\n");
}

const char* HelpAfterUsage() {
  return Translate(
      "Looks up the game roles each QQ number holds at the role-lookup service, which must be\n"
      "running (the bundled one is zerulin-demo-service).\n"
      "\n"
      "  NUMBER             a QQ number, 5 to 12 digits; - reads numbers from standard input,\n"
      "                     one per line, blank lines skipped\n"
      "  --format FORMAT    table (the default), tsv or json\n"
      "  --timeout SECONDS  give up on a number whose query takes longer\n"
      "  --service HOST[:PORT]\n"
      "                     ask this role-lookup service instead of the built-in one\n"
      "  -h, --help         print this help and exit\n"
      "  --version          print the version and exit\n"
      "\n"
      "Up to four numbers are queried at a time; results follow the order of the numbers.\n"
      "\n"
      "Exit status: 0 roles printed, 2 wrong arguments or not a QQ number, 3 no roles found,\n"
      "4 the page could not be matched, 5 the service could not be reached, did not answer or\n"
      "took too long, 6 no pattern engine on this Windows (VBScript switched off or removed).\n"
      "With several numbers the worst counts: 2, then 6, 5, 4, 3, 0.\n");
}

// The longest --timeout: a day.
constexpr int kLongestTimeoutSeconds = 86400;

enum class OutputFormat { kTable, kTsv, kJson };

// Numbers keep their order and may repeat; "-" is expanded only later, by NumbersToQuery.
struct Invocation {
  std::vector<std::string> numbers;  // "-" stands for the lines of standard input
  OutputFormat format = OutputFormat::kTable;
  std::optional<std::chrono::milliseconds> timeout;
  // Kept as typed so the timed-out message repeats the user's own spelling, for example "1.5"
  // rather than 1500 ms.
  std::string timeoutText;             // as given, for messages
  std::optional<std::string> service;  // in place of the built-in host
};

// What the arguments ask for: a parse, or an exit code once help, the version or a complaint
// has been printed.
struct Parse {
  std::optional<Invocation> invocation;
  // Read only when invocation is empty.
  int exitCode = kQueryRowsPrinted;
};

// A Parse without an invocation, so RunQueryCommand returns exitCode as it stands.
Parse Finished(int exitCode) {
  Parse parse;
  parse.exitCode = exitCode;
  return parse;
}

// The problem goes through TableCell, so control characters in an argument are shown escaped; the
// usage text follows, and the result is kQueryUsage.
int UsageError(std::ostream& err, const std::string& problem) {
  err << "zerulin-query: " << TableCell(problem) << '\n' << Usage();
  return kQueryUsage;
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  if (name == "table") return OutputFormat::kTable;
  if (name == "tsv") return OutputFormat::kTsv;
  if (name == "json") return OutputFormat::kJson;
  return std::nullopt;
}

// Accepts only a whole decimal number of seconds, above 0 and at most a day, rounded up to whole
// milliseconds. "0.0001" gives 0.1 ms, which ceil makes 1 ms, so a tiny positive value never
// becomes a zero timeout; "1.5" gives 1500 ms. "inf", "nan", "2s" and "-1" are refused.
std::optional<std::chrono::milliseconds> TimeoutOf(std::string_view text) {
  double seconds = 0;
  // from_chars ignores the locale, so the decimal point is always '.'.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
      seconds <= 0 || seconds > kLongestTimeoutSeconds) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

// Walks the arguments left to right. The first help, --version or error ends the walk, so later
// arguments are never looked at. An argument not starting with '-', a lone "-", and anything after
// "--" counts as a number.
Parse ParseArguments(const std::vector<std::string>& arguments, const QueryConsole& console) {
  Invocation invocation;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      invocation.numbers.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      console.out << Usage() << HelpAfterUsage();
      return Finished(kQueryRowsPrinted);
    }
    if (argument == "--version") {
      console.out << "zerulin-query " ZERULIN_VERSION "\n";
      return Finished(kQueryRowsPrinted);
    }
    // --name VALUE or --name=VALUE
    const size_t equals = argument.find('=');
    // Without '=', find gives npos and the whole argument is the name; "--format=json" splits into
    // "--format" and "json". A value may be empty, as in "--timeout=".
    const std::string name = argument.substr(0, equals);
    if (name != "--format" && name != "--timeout" && name != "--service") {
      return Finished(UsageError(console.err, Fill(Translate("unknown option {1}"), {name})));
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken even if it starts with '-': "--format -h" makes "-h" the value,
      // which is refused as a format rather than read as help.
      value = arguments[++i];
    } else {
      return Finished(UsageError(console.err, Fill(Translate("{1} wants a value"), {name})));
    }
    // A repeated option keeps its last value.
    if (name == "--format") {
      const std::optional<OutputFormat> format = FormatNamed(value);
      if (!format) {
        return Finished(UsageError(
            console.err, Fill(Translate("--format is table, tsv or json, not \"{1}\""), {value})));
      }
      invocation.format = *format;
    } else if (name == "--service") {
      if (!IsRequestableHost(value)) {
        return Finished(UsageError(
            console.err,
            Fill(Translate("--service wants HOST or HOST:PORT (a port of 1 to 65535), not \"{1}\""),
                 {value})));
      }
      invocation.service = value;
    } else {
      invocation.timeout = TimeoutOf(value);
      if (!invocation.timeout) {
        return Finished(
            UsageError(console.err,
                       Fill(Translate("--timeout wants seconds above 0, at most {1}, not \"{2}\""),
                            {std::to_string(kLongestTimeoutSeconds), value})));
      }
      invocation.timeoutText = value;
    }
  }
  // Numbers are counted before "-" is expanded; an empty standard input is caught later, in
  // RunQueryCommand.
  if (invocation.numbers.empty()) {
    return Finished(UsageError(console.err, Translate("no QQ number given")));
  }
  Parse parse;
  parse.invocation = std::move(invocation);
  return parse;
}

// The numbers, with each "-" replaced by the non-blank lines of `in`.
std::vector<std::string> NumbersToQuery(const std::vector<std::string>& given, std::istream& in) {
  std::vector<std::string> numbers;
  for (const std::string& number : given) {
    if (number != "-") {
      numbers.push_back(number);
      continue;
    }
    // The first "-" reads standard input to its end, so a second "-" finds it exhausted and adds
    // nothing. Lines keep their blanks, which RunQueries trims, and a line of only spaces, tabs or
    // CRs is skipped.
    for (std::string line; std::getline(in, line);) {
      if (line.find_first_not_of(" \t\r") != std::string::npos) numbers.push_back(line);
    }
  }
  return numbers;
}

// Maps each status to the code the help text lists; a timeout shares the no-answer code.
int ExitCodeOf(QueryStatus status) {
  switch (status) {
    case QueryStatus::kRows:
      return kQueryRowsPrinted;
    case QueryStatus::kNotANumber:
      return kQueryUsage;
    case QueryStatus::kNoRoles:
      return kQueryNoMatch;
    case QueryStatus::kPatternFailed:
      return kQueryPatternFailed;
    case QueryStatus::kNoAnswer:
    case QueryStatus::kTimedOut:
      return kQueryNoAnswer;
    case QueryStatus::kNoPatternEngine:
      return kQueryNoPatternEngine;
  }
  // Reached only for a value outside the enumerators.
  return kQueryNoAnswer;
}

// The worse of two exit codes: 0 < 3 < 4 < 5 < 6 < 2.
int WorseExit(int a, int b) {
  // rank lifts kQueryUsage above every other code. With the help text's codes, WorseExit(6, 2) is
  // 2 and WorseExit(3, 5) is 5; on a tie, a is kept.
  const auto rank = [](int code) { return code == kQueryUsage ? 9 : code; };
  return rank(a) >= rank(b) ? a : b;
}

// Writes the state of a long batch on one line of a terminal, rewritten in place and wiped
// before anything else is printed. Only a carriage return and blanks are used, which every
// terminal understands.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool shown, int total)
      : err_(err), shown_(shown), total_(total) {}

  void Show(int ended) {
    if (!shown_) return;
    std::string line = Fill(Translate("zerulin-query: {1} of {2} numbers done"),
                            {std::to_string(ended), std::to_string(total_)});
    const size_t length = line.size();
    // Pads with blanks up to the byte length of the line before, so a shorter line leaves nothing
    // of the old one behind; length_ then keeps the unpadded length.
    if (length < length_) line.append(length_ - length, ' ');
    err_ << '\r' << line << std::flush;
    length_ = length;
  }

  // Overwrites the shown line with blanks and returns to column 0, so the next output starts on a
  // clean line. Does nothing when no line is shown, which also covers a progress line that is
  // switched off.
  void Wipe() {
    if (length_ == 0) return;
    err_ << '\r' << std::string(length_, ' ') << '\r' << std::flush;
    length_ = 0;
  }

 private:
  std::ostream& err_;
  const bool shown_;
  const int total_;
  size_t length_ = 0;
};

// Prints each result as it comes, in the chosen format, its message on standard error, and
// keeps the exit code of the worst.
class ResultWriter {
 public:
  // Holds invocation and console by reference, so both must outlive the writer, as they do in
  // RunQueryCommand; serviceHost is copied into a member.
  ResultWriter(const Invocation& invocation, const Text& serviceHost, int count,
               const QueryConsole& console)
      : invocation_(invocation),
        serviceHost_(serviceHost),
        several_(count > 1),
        console_(console),
        progress_(console.err, console.errIsTerminal && count > kMaxParallelQueries, count) {
    // Printed at construction, once and before the first result, whatever the results turn out to
    // be.
    if (invocation_.format == OutputFormat::kTsv) PrintTsvHeader(console_.out);
  }

  void Write(const QueryResult& result) {
    // Wiped first so that neither the message nor the output lands on the progress line; the
    // progress report that follows the results redraws it.
    progress_.Wipe();
    exitCode_ = WorseExit(exitCode_, ExitCodeOf(result.status));
    const std::string message = MessageOf(result);
    if (!message.empty()) {
      // A refused number is named in its message already.
      const bool named = several_ && result.status != QueryStatus::kNotANumber;
      // With one number the message goes out bare; with several it is prefixed by the escaped
      // number, as in "12345: ...".
      console_.err << (named ? TableCell(result.number) + ": " : "") << message << '\n';
    }
    switch (invocation_.format) {
      case OutputFormat::kTable:
        // A result without roles prints nothing in a table. With several numbers each table is
        // headed by its number, and each table after the first is set apart by a blank line.
        if (result.roles.empty()) break;
        // Only a kRows result carries roles, so this number has already passed the 5-to-12-digit
        // check and is printed without escaping.
        if (several_) console_.out << (tablePrinted_ ? "\n" : "") << result.number << ":\n";
        PrintTable(result.roles, console_.out);
        tablePrinted_ = true;
        break;
      case OutputFormat::kTsv:
        PrintTsvRows(result, console_.out);
        break;
      case OutputFormat::kJson:
        PrintJsonObject(result, message, console_.out);
        break;
    }
    // Flushed after every result so a script reading a pipe sees each one as it is reported, not
    // at exit.
    console_.out.flush();
  }

  void ShowProgress(int ended) { progress_.Show(ended); }

  // Wipes the progress line and returns the exit code.
  int Finish() {
    progress_.Wipe();
    return exitCode_;
  }

 private:
  // Why `result` holds no roles, in one line; empty when it holds some.
  std::string MessageOf(const QueryResult& result) const {
    switch (result.status) {
      case QueryStatus::kNotANumber:
        // The refused number is escaped, since it can hold anything the user passed.
        return Fill(Translate("\"{1}\" is not a QQ number: give 5 to 12 digits"),
                    {TableCell(result.number)});
      case QueryStatus::kNoAnswer:
        return Fill(Translate("the role-lookup service at {1} could not be reached or did not "
                              "answer: start the demo service (zerulin-demo-service) or name the "
                              "service with --service HOST[:PORT]"),
                    {serviceHost_.view()});
      case QueryStatus::kTimedOut:
        return Fill(Translate("the role-lookup service at {1} did not answer within {2} s: check "
                              "that it is running, or allow a longer --timeout"),
                    {serviceHost_.view(), invocation_.timeoutText});
      // For kRows, listMessage is empty, so no message is printed; for the other list statuses it
      // is the list's own message.
      default:
        return result.listMessage;
    }
  }

  const Invocation& invocation_;
  const Text serviceHost_;
  const bool several_;
  const QueryConsole& console_;
  ProgressLine progress_;
  // Starts at the best code, so each Write can only move it toward a worse one.
  int exitCode_ = kQueryRowsPrinted;
  bool tablePrinted_ = false;
};

}  // namespace

// Returns the exit code instead of ending the process; RunQueryProgram is what ends it.
int RunQueryCommand(const std::vector<std::string>& arguments, const Text& builtInHost,
                    const QueryConsole& console) {
  const Parse parse = ParseArguments(arguments, console);
  if (!parse.invocation) return parse.exitCode;
  // Standard input is read to its end here, before any query starts.
  const std::vector<std::string> numbers = NumbersToQuery(parse.invocation->numbers, console.in);
  if (numbers.empty()) {
    return UsageError(console.err, Translate("no QQ number on standard input"));
  }

  // --service replaces the built-in host both for the queries and in the messages that name the
  // host.
  const Text serviceHost = parse.invocation->service.value_or(builtInHost.str());
  ResultWriter writer(*parse.invocation, serviceHost, static_cast<int>(numbers.size()), console);
  // The callbacks capture writer by reference. RunQueries calls them on this thread and returns
  // after the last result, so writer outlives every call.
  RunQueries(numbers, serviceHost, parse.invocation->timeout,
             {.result = [&](const QueryResult& result) { writer.Write(result); },
              .progress = [&](int ended) { writer.ShowProgress(ended); }});
  return writer.Finish();
}

void RunQueryProgram(const std::vector<std::string>& arguments, const Text& builtInHost) {
  // Runs before anything is printed, so the usage text and all messages come out in the user's
  // language.
  UseUserLanguage();
  const QueryConsole console = StandardConsole();
  const int exitCode = RunQueryCommand(arguments, builtInHost, console);
  console.out.flush();
  console.err.flush();
  // fflush(nullptr) flushes every C stream, since _Exit does no flushing of its own.
  std::fflush(nullptr);
  // _Exit skips destructors and atexit handlers, so query threads still running after a timeout
  // have nothing torn down from under them as the process ends.
  std::_Exit(exitCode);
}

}  // namespace zerulin
