// Running the X tools (xwininfo, xprop, xdotool) from tests on a real X server.
#pragma once

#include <QString>
#include <cstdio>

namespace zerulin {

// The standard output of a shell command. popen rather than QProcess: ThreadSanitizer cannot
// follow the clone() QProcess starts children with.
inline QString RunTool(const QString& command) {
  QString output;
  if (FILE* pipe = popen(command.toLocal8Bit().constData(), "r")) {
    char buffer[512];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
      output += QString::fromLocal8Bit(buffer, static_cast<qsizetype>(read));
    }
    pclose(pipe);
  }
  return output;
}

}  // namespace zerulin
