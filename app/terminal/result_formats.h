// The machine-readable forms of query results: TSV lines and JSON objects.
#pragma once

#include <ostream>
#include <string_view>

#include "app/terminal/query_batch.h"

namespace zerulin {

// "number	id	nickname	region	level	tier", the first line of TSV output.
void PrintTsvHeader(std::ostream& out);

// One line per role of `result`, fields as in the header, each made safe by TsvField. A result
// without roles prints nothing.
//   2718281828	1	风之旅人	艾欧尼亚	187	璀璨钻石 II
void PrintTsvRows(const QueryResult& result, std::ostream& out);

// `result` as one JSON object on a line of its own. Its status is one of ok, not_a_number,
// no_roles, pattern_failed, no_answer, timed_out and no_pattern_engine; `message` (UTF-8) says
// why there are no roles and is left out with ok.
//   {"number":"3141592653","status":"ok","roles":[{"id":1,"nickname":"星河滚烫",
//    "region":"德玛西亚","level":"312","tier":"最强王者"}]}
//   {"number":"1234509876","status":"no_roles","message":"...","roles":[]}
void PrintJsonObject(const QueryResult& result, std::string_view message, std::ostream& out);

}  // namespace zerulin
