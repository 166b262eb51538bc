// Where the platform layer writes the few lines it logs itself (a missing font file, say). The
// engine installs its own log as the sink; until then lines go to standard error.
#pragma once

namespace plat {

// Receives one line, without a line end.
using LogSink = void (*)(const char* line);

// Installs sink (null: standard error again) and returns the previous one.
LogSink InstallLogSink(LogSink sink);
// Hands one line to the installed sink. The text is never used as a format.
void LogLine(const char* line);

}  // namespace plat
