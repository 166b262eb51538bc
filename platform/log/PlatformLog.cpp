/*
 * Passes log lines to a replaceable sink held in one atomic pointer, where null stands for
 * standard error.
 */
#include "platform/log/PlatformLog.h"

#include <atomic>
#include <cstdio>

namespace plat {

namespace {

void ToStandardError(const char* line) { std::fprintf(stderr, "%s\n", line ? line : ""); }

std::atomic<LogSink> installedSink{nullptr};

}  // namespace

LogSink InstallLogSink(LogSink sink) { return installedSink.exchange(sink); }

void LogLine(const char* line)
{
    // Loaded once, so the test and the call use the same sink.
    LogSink sink = installedSink.load();
    (sink ? sink : ToStandardError)(line ? line : "");
}

}  // namespace plat
