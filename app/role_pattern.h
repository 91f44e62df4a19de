// The pattern that reads the role rows of a result page; product, tests, benchmarks and fuzz
// targets all use this one.
#pragma once

namespace zerulin {

// The six-group row pattern: nickname, region (after a quoted attribute), level, rank tier and
// two more cells of one table row.
inline constexpr char kRolePattern[] =
    R"re(<td>(.*?)</td>[\s|\S]*?">(.*?)</td>[\s|\S]*?<td>(.*?)</td>[\s|\S]*?<td>(.*?)</td>)re"
    R"re([\s|\S]*?<td>(.*?)</td>[\s|\S]*?<td>(.*?)</td>)re";

}  // namespace zerulin
