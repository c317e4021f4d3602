// The memory, thread and message suites, and the host record that leads to all suites.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "host/StandardProperties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

thread_local std::optional<unsigned int> spawnedThreadIndex;
thread_local PostedMessages messages;

OfxStatus memoryAlloc(void*, size_t byteCount, void** data) {
    *data = std::malloc(std::max<size_t>(byteCount, 1));
    return *data ? kOfxStatOK : kOfxStatErrMemory;
}

OfxStatus multiThread(OfxThreadFunctionV1 function, unsigned int threadCount, void* argument) {
    if (spawnedThreadIndex) return kOfxStatErrExists;
    std::vector<std::thread> threads;
    for (unsigned int index = 0; index < threadCount; ++index) {
        threads.emplace_back([=] {
            spawnedThreadIndex = index;
            function(index, threadCount, argument);
        });
    }
    for (std::thread& thread : threads) thread.join();
    return kOfxStatOK;
}

template <class Operation>
OfxStatus always(Operation operation) {
    operation();
    return kOfxStatOK;
}

std::recursive_mutex* mutexOf(OfxMutexHandle handle) { return reinterpret_cast<std::recursive_mutex*>(handle); }

OfxStatus mutexCreate(OfxMutexHandle* handle, int lockCount) {
    *handle = reinterpret_cast<OfxMutexHandle>(new std::recursive_mutex);
    for (int i = 0; i < lockCount; ++i) mutexOf(*handle)->lock();
    return kOfxStatOK;
}

OfxStatus message(void*, const char* type, const char*, const char* format, ...) {
    va_list arguments, copy;
    va_start(arguments, format);
    va_copy(copy, arguments);
    std::string text(std::max(std::vsnprintf(nullptr, 0, format, copy), 0), '\0');
    va_end(copy);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    messages.text += (messages.text.empty() ? "" : "\n") + text;
    const std::string_view kind = type;
    if (kind == kOfxMessageError || kind == kOfxMessageFatal) messages.errors.push_back(std::move(text));
    return std::string_view(type) == kOfxMessageQuestion ? kOfxStatReplyNo : kOfxStatOK;
}

const void* fetchSuite(OfxPropertySetHandle, const char* name, int version) {
    const std::pair<std::string_view, const void*> suites[] = {
        {kOfxPropertySuite, &propertySuite()},       {kOfxImageEffectSuite, &imageEffectSuite()},
        {kOfxParameterSuite, &parameterSuite()},     {kOfxMemorySuite, &memorySuite()},
        {kOfxMultiThreadSuite, &multiThreadSuite()}, {kOfxMessageSuite, &messageSuite()},
    };
    for (const auto& [suiteName, suite] : suites) {
        if (suiteName == name && version == 1) return suite;
    }
    return nullptr;
}

}  // namespace

const OfxMemorySuiteV1& memorySuite() {
    static const OfxMemorySuiteV1 suite{memoryAlloc, [](void* data) { return always([=] { std::free(data); }); }};
    return suite;
}

const OfxMultiThreadSuiteV1& multiThreadSuite() {
    // clang-format off
    static const OfxMultiThreadSuiteV1 suite{
        .multiThread = multiThread,
        .multiThreadNumCPUs = [](unsigned int* n) { return always([=] { *n = std::thread::hardware_concurrency(); }); },
        .multiThreadIndex = [](unsigned int* i) { return always([=] { *i = spawnedThreadIndex.value_or(0); }); },
        .multiThreadIsSpawnedThread = []() -> int { return spawnedThreadIndex.has_value(); },
        .mutexCreate = mutexCreate,
        .mutexDestroy = [](OfxMutexHandle m) { return always([=] { delete mutexOf(m); }); },
        .mutexLock = [](OfxMutexHandle m) { return always([=] { mutexOf(m)->lock(); }); },
        .mutexUnLock = [](OfxMutexHandle m) { return always([=] { mutexOf(m)->unlock(); }); },
        .mutexTryLock = [](OfxMutexHandle m) { return mutexOf(m)->try_lock() ? kOfxStatOK : kOfxStatFailed; },
    };
    // clang-format on
    return suite;
}

const OfxMessageSuiteV1& messageSuite() {
    static const OfxMessageSuiteV1 suite{message};
    return suite;
}

OfxHost& hostRecord() {
    static Properties properties = hostProperties();
    static OfxHost record{properties.handle(), fetchSuite};
    return record;
}

PostedMessages takeMessages() { return std::exchange(messages, {}); }

}  // namespace vl::host
