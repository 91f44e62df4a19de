// What a program left in the user's folders of the Wine prefix (or Windows) it runs in: the
// application data folders, where WinInet keeps its cache and cookies, and the temporary one.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace zerulin {

// The files in those folders whose name or bytes hold `marker`, by full path.
std::set<std::string> UserFilesHolding(std::string_view marker);

}  // namespace zerulin
