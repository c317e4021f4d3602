#include "platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace vl {
namespace {

std::atomic<LogSink> currentSink{nullptr};

}  // namespace

void log(const char* format, ...) {
    const LogSink sink = currentSink;
    if (!sink) return;
    char text[8192];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    sink(text);
}

void setLogSink(LogSink sink) { currentSink = sink; }

}  // namespace vl
