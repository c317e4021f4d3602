// Diagnostics. They go nowhere unless a sink is set, and the shipped plug-in sets none.
#pragma once

namespace vl {

[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);

using LogSink = void (*)(const char* text);
/// Null turns diagnostics off again. The sink may be called on any thread.
void setLogSink(LogSink sink);

}  // namespace vl
