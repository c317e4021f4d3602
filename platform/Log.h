// Diagnostics. They go to the sink, or nowhere while none is set; the plug-in sets one that reaches the host.
#pragma once

#include <string>
#include <vector>

namespace vl {

/// Any length: a compiler's build log arrives whole.
[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);

using LogSink = void (*)(const char* text);
/// Null turns diagnostics off again. The sink may be called on any thread.
void setLogSink(LogSink sink);

/// While it lives, what its thread logs is collected here instead of reaching the sink, each distinct text once, so
/// that the work it watches can report its failures to whoever asked for that work. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The distinct texts so far, in the order they first came, without their final line break.
    const std::vector<std::string>& texts() const { return _texts; }
    void add(std::string text);

private:
    LogCapture* const _outer;
    std::vector<std::string> _texts;
};

}  // namespace vl
