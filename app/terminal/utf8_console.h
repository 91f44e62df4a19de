// The terminal zerulin-query writes to reads UTF-8.
#pragma once

namespace zerulin {

// Makes the console show the UTF-8 the program prints. A terminal on Linux reads UTF-8 already;
// a Windows console shows its own code page (936 on a Chinese system) until told otherwise.
void UseUtf8Console();

}  // namespace zerulin
