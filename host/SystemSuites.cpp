// The memory, thread and message suites, and the host record that leads to all suites.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "host/Effect.h"
#include "host/StandardProperties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

// Has a value just in the threads that multiThread starts, which is how the other functions tell
// such a thread from the rest. Those threads end with the plug-in's function, so nothing resets
// it.
thread_local std::optional<unsigned int> spawnedThreadIndex;
// Each thread gathers its own messages, so message and takeMessages need no lock.
thread_local PostedMessages messages;

/// Never destroyed, so that a plug-in's static objects may still free and unlock during the program's exit.
AddressBook& allocations() {
    static AddressBook* const kBook = new AddressBook;
    return *kBook;
}
AddressBook& mutexes() {
    static AddressBook* const kBook = new AddressBook;
    return *kBook;
}

/// An effect handle may be null where the suite allows it; any other must be live.
bool fitsEffect(void* handle) { return !handle || Effect::live(handle); }

// A request for 0 bytes allocates 1, because malloc may answer a size of 0 with null, which here
// has to mean that memory ran out.
OfxStatus memoryAlloc(void* handle, size_t byteCount, void** data) {
    if (!fitsEffect(handle)) return kOfxStatErrBadHandle;
    if (!data) return kOfxStatErrValue;
    *data = std::malloc(std::max<size_t>(byteCount, 1));
    if (!*data) return kOfxStatErrMemory;
    allocations().add(*data);
    return kOfxStatOK;
}

OfxStatus memoryFree(void* data) {
    // The address leaves the book before the block is freed. In the other order, another thread
    // could be given the same address by malloc in between, and its new entry would be removed
    // here.
    if (!allocations().remove(data)) return kOfxStatErrBadHandle;
    std::free(data);
    return kOfxStatOK;
}

// Blocks until every thread has ended. With a threadCount of 3 the function runs with the indices
// 0, 1 and 2, each on a new thread, while the caller just waits. A call from inside such a
// function is refused with kOfxStatErrExists.
OfxStatus multiThread(OfxThreadFunctionV1 function, unsigned int threadCount, void* argument) {
    if (!function) return kOfxStatErrValue;
    if (spawnedThreadIndex) return kOfxStatErrExists;
    std::vector<std::thread> threads;
    for (unsigned int index = 0; index < threadCount; ++index) {
        // The capture is by value, as the loop goes on changing `index` while the threads start.
        threads.emplace_back([=] {
            spawnedThreadIndex = index;
            function(index, threadCount, argument);
        });
    }
    for (std::thread& thread : threads) thread.join();
    return kOfxStatOK;
}

// Gives an operation without a result the status that a suite's slot must return.
template <class Operation>
OfxStatus always(Operation operation) {
    operation();
    return kOfxStatOK;
}

std::recursive_mutex* mutexOf(OfxMutexHandle handle) { return reinterpret_cast<std::recursive_mutex*>(handle); }

// The calling thread takes the lock `lockCount` times, which a plain mutex would not allow: after
// a count of 2 it must unlock twice before another thread gets in. A count of 0 or less leaves the
// mutex unlocked.
OfxStatus mutexCreate(OfxMutexHandle* handle, int lockCount) {
    if (!handle) return kOfxStatErrValue;
    *handle = reinterpret_cast<OfxMutexHandle>(new std::recursive_mutex);
    mutexes().add(*handle);
    for (int i = 0; i < lockCount; ++i) mutexOf(*handle)->lock();
    return kOfxStatOK;
}

/// Runs `operation` on a live mutex.
template <class Operation>
OfxStatus withMutex(OfxMutexHandle handle, Operation operation) {
    // The handle is the mutex's own address, so it is looked up before anything is read through
    // it.
    if (!mutexes().contains(handle)) return kOfxStatErrBadHandle;
    return operation(*mutexOf(handle));
}

OfxStatus mutexDestroy(OfxMutexHandle handle) {
    if (!mutexes().remove(handle)) return kOfxStatErrBadHandle;
    delete mutexOf(handle);
    return kOfxStatOK;
}

// Stores the message for takeMessages instead of showing it. The unnamed parameter, the message's
// identifier, is ignored.
OfxStatus message(void* handle, const char* type, const char*, const char* format, ...) {
    if (!fitsEffect(handle)) return kOfxStatErrBadHandle;
    if (!type || !format) return kOfxStatErrValue;
    va_list arguments, copy;
    va_start(arguments, format);
    va_copy(copy, arguments);
    // The first pass only measures, and uses up its argument list, hence the copy. "%d%%" with 50
    // measures 3; the second pass then gets 4 bytes, the last for the terminator that the string
    // already has room for. A formatting error counts as length 0.
    std::string text(std::max(std::vsnprintf(nullptr, 0, format, copy), 0), '\0');
    va_end(copy);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    messages.text += (messages.text.empty() ? "" : "\n") + text;
    const std::string_view kind = type;
    // Errors are also kept apart, since a message may hold line breaks of its own and could not be
    // cut out of the joined text again.
    if (kind == kOfxMessageError || kind == kOfxMessageFatal) messages.errors.push_back(std::move(text));
    // A question gets the answer no at once, as nobody is asked.
    return std::string_view(type) == kOfxMessageQuestion ? kOfxStatReplyNo : kOfxStatOK;
}

const void* fetchSuite(OfxPropertySetHandle, const char* name, int version) {
    if (!name) return nullptr;
    const std::pair<std::string_view, const void*> suites[] = {
        {kOfxPropertySuite, &propertySuite()},       {kOfxImageEffectSuite, &imageEffectSuite()},
        {kOfxParameterSuite, &parameterSuite()},     {kOfxMemorySuite, &memorySuite()},
        {kOfxMultiThreadSuite, &multiThreadSuite()}, {kOfxMessageSuite, &messageSuite()},
    };
    for (const auto& [suiteName, suite] : suites) {
        // The names are compared by content, so a plug-in may pass its own copy of the string. A
        // version other than 1 gets null, like an unknown name.
        if (suiteName == name && version == 1) return suite;
    }
    return nullptr;
}

}  // namespace

const OfxMemorySuiteV1& memorySuite() {
    // Static, because fetchSuite hands out the table's address and plug-ins go on calling through
    // it.
    static const OfxMemorySuiteV1 suite{memoryAlloc, memoryFree};
    return suite;
}

// A null result pointer is answered with kOfxStatErrValue. Outside a spawned thread the index
// reads 0, the same as in the first spawned one; multiThreadIsSpawnedThread tells the two apart.
const OfxMultiThreadSuiteV1& multiThreadSuite() {
    // clang-format off
    static const OfxMultiThreadSuiteV1 suite{
        .multiThread = multiThread,
        .multiThreadNumCPUs = [](unsigned int* n) { return n ? always([=] { *n = std::thread::hardware_concurrency(); }) : kOfxStatErrValue; },
        .multiThreadIndex = [](unsigned int* i) { return i ? always([=] { *i = spawnedThreadIndex.value_or(0); }) : kOfxStatErrValue; },
        .multiThreadIsSpawnedThread = []() -> int { return spawnedThreadIndex.has_value(); },
        .mutexCreate = mutexCreate,
        .mutexDestroy = mutexDestroy,
        .mutexLock = [](OfxMutexHandle m) { return withMutex(m, [](auto& mutex) { return always([&] { mutex.lock(); }); }); },
        .mutexUnLock = [](OfxMutexHandle m) { return withMutex(m, [](auto& mutex) { return always([&] { mutex.unlock(); }); }); },
        .mutexTryLock = [](OfxMutexHandle m) { return withMutex(m, [](auto& mutex) { return mutex.try_lock() ? kOfxStatOK : kOfxStatFailed; }); },
    };
    // clang-format on
    return suite;
}

const OfxMessageSuiteV1& messageSuite() {
    static const OfxMessageSuiteV1 suite{message};
    return suite;
}

OfxHost& hostRecord() {
    // The record holds a handle to these properties, so they are made first and live as long as it
    // does.
    static Properties properties = hostProperties();
    static OfxHost record{properties.handle(), fetchSuite};
    return record;
}

PostedMessages takeMessages() { return std::exchange(messages, {}); }

bool isHostMemory(const void* address) { return allocations().contains(address); }

}  // namespace vl::host
