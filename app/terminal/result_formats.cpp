#include "app/terminal/result_formats.h"

#include "app/terminal/output_escapes.h"

namespace zerulin {
namespace {

// By QueryStatus, in its order.
constexpr std::string_view kStatusNames[] = {
    "ok", "not_a_number", "no_roles", "pattern_failed", "no_answer", "timed_out"};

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
      << kStatusNames[static_cast<int>(result.status)] << '"';
  if (result.status != QueryStatus::kRows) out << R"(,"message":)" << JsonString(message);
  out << R"(,"roles":[)";
  for (size_t i = 0; i < result.roles.size(); ++i) {
    const PrintedRole& role = result.roles[i];
    // The id is the role's running number, as in the table's ID column.
    out << (i == 0 ? "" : ",") << R"({"id":)" << i + 1 << R"(,"nickname":)" << JsonString(role[1])
        << R"(,"region":)" << JsonString(role[2]) << R"(,"level":)" << JsonString(role[3])
        << R"(,"tier":)" << JsonString(role[4]) << '}';
  }
  out << "]}\n";
}

}  // namespace zerulin
