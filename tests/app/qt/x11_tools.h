// Running the X tools (xwininfo, xprop, xdotool) from tests on a real X server.
#pragma once

#include <QString>
#include <cstdio>

namespace zerulin {

// The standard output of a shell command, read as UTF-8. popen rather than QProcess:
// ThreadSanitizer cannot follow the clone() QProcess starts children with.
inline QString RunTool(const QString& command) {
  QByteArray output;
  if (FILE* pipe = popen(command.toUtf8().constData(), "r")) {
    char buffer[512];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
      output.append(buffer, static_cast<qsizetype>(read));
    }
    pclose(pipe);
  }
  return QString::fromUtf8(output);
}

}  // namespace zerulin
