#include "app/terminal/utf8_console.h"

namespace zerulin {

void UseUtf8Console() {}

}  // namespace zerulin
