#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace vl {
namespace {

std::atomic<LogSink> currentSink{nullptr};
thread_local LogCapture* currentCapture = nullptr;

std::string format(const char* pattern, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    if (length < 0) return pattern;
    std::string text(length, '\0');
    std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    return text;
}

}  // namespace

void log(const char* pattern, ...) {
    const LogSink sink = currentSink;
    if (!sink && !currentCapture) return;
    va_list arguments;
    va_start(arguments, pattern);
    std::string text = format(pattern, arguments);
    va_end(arguments);
    if (currentCapture) {
        currentCapture->add(std::move(text));
    } else {
        sink(text.c_str());
    }
}

void setLogSink(LogSink sink) { currentSink = sink; }

LogCapture::LogCapture() : _outer(currentCapture) { currentCapture = this; }

LogCapture::~LogCapture() { currentCapture = _outer; }

void LogCapture::add(std::string text) {
    while (text.ends_with('\n')) text.pop_back();
    if (std::ranges::find(_texts, text) == _texts.end()) _texts.push_back(std::move(text));
}

}  // namespace vl
