/*
 * Turns one QueryResult into machine-readable output. PrintTsvHeader writes the header line once,
 * and PrintTsvRows adds a line per role that starts with the queried number. PrintJsonObject
 * writes a single object holding the number, a status name from StatusName and the roles, with
 * every text field passed through TsvField or JsonString first.
 */
#include "app/terminal/result_formats.h"

#include "app/terminal/output_escapes.h"

namespace zerulin {
namespace {

std::string_view StatusName(QueryStatus status) {
  switch (status) {
    case QueryStatus::kRows:
      return "ok";
    case QueryStatus::kNotANumber:
      return "not_a_number";
    case QueryStatus::kNoRoles:
      return "no_roles";
    case QueryStatus::kPatternFailed:
      return "pattern_failed";
    case QueryStatus::kNoAnswer:
      return "no_answer";
    case QueryStatus::kTimedOut:
      return "timed_out";
    case QueryStatus::kNoPatternEngine:
      return "no_pattern_engine";
  }
  // Reached only by a value outside the enumerators, which is then reported as no_answer.
  return "no_answer";
}

}  // namespace

void PrintTsvHeader(std::ostream& out) { out << "number\tid\tnickname\tregion\tlevel\ttier\n"; }

void PrintTsvRows(const QueryResult& result, std::ostream& out) {
  for (const PrintedRole& role : result.roles) {
    out << TsvField(result.number);
    for (const std::string& cell : role) out << '\t' << TsvField(cell);
    out << '\n';
  }
}

void PrintJsonObject(const QueryResult& result, std::string_view message, std::ostream& out) {
  out << R"({"number":)" << JsonString(result.number) << R"(,"status":")"
      << StatusName(result.status) << '"';
  // Only a result without rows carries a message; with kRows the `message` argument is ignored.
  if (result.status != QueryStatus::kRows) out << R"(,"message":)" << JsonString(message);
  out << R"(,"roles":[)";
  for (size_t i = 0; i < result.roles.size(); ++i) {
    // role[0], the view's ID cell, is not written here; i + 1 stands in its place, so the third
    // role gets id 3.
    const PrintedRole& role = result.roles[i];
    // The id is the role's running number, as in the table's ID column.
    out << (i == 0 ? "" : ",") << R"({"id":)" << i + 1 << R"(,"nickname":)" << JsonString(role[1])
        << R"(,"region":)" << JsonString(role[2]) << R"(,"level":)" << JsonString(role[3])
        << R"(,"tier":)" << JsonString(role[4]) << '}';
  }
  out << "]}\n";
}

}  // namespace zerulin
