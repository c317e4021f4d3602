/*
 * Defines OpenCL entry points under their own names, so that calls land here first, and forwards
 * them to the next definition that the dynamic linker knows. On the way, admit counts a call and
 * decides whether it fails, and record keeps the event of an enqueued command. The static pointer
 * to the living spy joins the wrappers to its maps and lists, which they change under its mutex.
 * The constructor sets that pointer and the destructor clears it.
 */
#include "tests/support/OpenCLSpy.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>

namespace vl::test {
namespace {

// Null while no spy lives; then nothing is counted, made to fail or kept.
OpenCLSpy* spy = nullptr;

/// Counts a call; false if it is to fail. `detail` is what a failing entry may name after the function.
bool admit(const char* function, cl_int* status = nullptr, const std::string& detail = {}) {
    if (!spy) return true;
    const std::lock_guard lock(spy->mutex);
    ++spy->calls[function];
    // An entry splits at its first space. "clCreateBuffer of 64 bytes" gives the function
    // clCreateBuffer and the text "of 64 bytes", which may stand anywhere in the detail; the "of "
    // keeps 64 from matching 164. Without a space, the entry fails every call of that function.
    const bool fails = std::ranges::any_of(spy->failing, [&](const std::string& entry) {
        const size_t space = entry.find(' ');
        return entry.substr(0, space) == function &&
               (space == std::string::npos || detail.find(entry.substr(space + 1)) != std::string::npos);
    });
    // Wrappers whose OpenCL function has no status argument pass null and return an error code
    // themselves.
    if (fails && status) *status = CL_OUT_OF_RESOURCES;
    return !fails;
}

// Asks for the size first, then for the text. The size counts the closing null, which stays at the
// string's end and does not disturb a search.
std::string sourceOf(cl_program program) {
    size_t size = 0;
    clGetProgramInfo(program, CL_PROGRAM_SOURCE, 0, nullptr, &size);
    std::string source(size, '\0');
    clGetProgramInfo(program, CL_PROGRAM_SOURCE, size, source.data(), nullptr);
    return source;
}

/// Runs `enqueue` with a place for the command's event, and keeps that event.
template <class Enqueue>
cl_int record(const std::string& name, cl_event* callersEvent, Enqueue enqueue) {
    // A caller that wants the event gets it directly, and that command is not listed.
    if (!spy || callersEvent) return enqueue(callersEvent);
    cl_event event = nullptr;
    const cl_int status = enqueue(&event);
    const std::lock_guard lock(spy->mutex);
    // The wrapper takes over the reference that the enqueue handed out, so the event is released
    // once the command is dropped. The lock is taken after the enqueue and does not cover the real
    // call.
    if (status == CL_SUCCESS) spy->commands.push_back({name, cl::Event(event)});
    return status;
}

}  // namespace

OpenCLSpy::OpenCLSpy() { spy = this; }

OpenCLSpy::~OpenCLSpy() { spy = nullptr; }

std::vector<std::string> OpenCLSpy::takeCommands() {
    std::vector<std::string> names;
    // The exchange leaves the list empty for the next call; the old commands and their events live
    // until the loop ends. No lock is taken here.
    for (const Command& command : std::exchange(commands, {})) names.push_back(command.name);
    return names;
}

}  // namespace vl::test

using vl::test::admit;
using vl::test::record;
using vl::test::sourceOf;
using vl::test::spy;

// RTLD_NEXT searches behind this program's own definitions. Calling the function by its plain name
// would enter the wrapper again without end.
#define REAL(function) reinterpret_cast<decltype(&function)>(dlsym(RTLD_NEXT, #function))

cl_context clCreateContext(const cl_context_properties* properties, cl_uint deviceCount, const cl_device_id* devices,
                           void (*notify)(const char*, const void*, size_t, void*), void* user, cl_int* status) {
    const cl_context context = REAL(clCreateContext)(properties, deviceCount, devices, notify, user, status);
    if (spy && spy->keepsContexts && context) {
        // One extra reference for the spy's wrapper to release; the caller's own reference stays
        // the caller's.
        clRetainContext(context);
        const std::lock_guard lock(spy->mutex);
        spy->contexts.emplace_back(context);
    }
    return context;
}

cl_int clBuildProgram(cl_program program, cl_uint deviceCount, const cl_device_id* devices, const char* options,
                      void (*notify)(cl_program, void*), void* user) {
    // The source is fetched only when there is a spy to search it. A refused build returns
    // CL_BUILD_PROGRAM_FAILURE, whereas admit would store CL_OUT_OF_RESOURCES.
    if (!admit(__func__, nullptr, spy ? sourceOf(program) : "")) return CL_BUILD_PROGRAM_FAILURE;
    return REAL(clBuildProgram)(program, deviceCount, devices, options, notify, user);
}

cl_mem clCreateBuffer(cl_context context, cl_mem_flags flags, size_t bytes, void* contents, cl_int* status) {
    // A second count under a key of its own. The result is not needed: the part of an entry before
    // its first space can never equal a name with spaces.
    if (flags & CL_MEM_USE_HOST_PTR) admit("clCreateBuffer in place");
    return admit(__func__, status, "of " + std::to_string(bytes) + " bytes")
               ? REAL(clCreateBuffer)(context, flags, bytes, contents, status)
               : nullptr;
}

cl_mem clCreateImage(cl_context context, cl_mem_flags flags, const cl_image_format* format, const cl_image_desc* shape,
                     void* contents, cl_int* status) {
    return admit(__func__, status) ? REAL(clCreateImage)(context, flags, format, shape, contents, status) : nullptr;
}

cl_int clEnqueueCopyBuffer(cl_command_queue queue, cl_mem from, cl_mem to, size_t fromOffset, size_t toOffset,
                           size_t bytes, cl_uint waitCount, const cl_event* waitList, cl_event* callersEvent) {
    return record("copy", callersEvent, [&](cl_event* event) {
        return REAL(clEnqueueCopyBuffer)(queue, from, to, fromOffset, toOffset, bytes, waitCount, waitList, event);
    });
}

cl_int clGetKernelInfo(cl_kernel kernel, cl_kernel_info what, size_t size, void* value, size_t* returned) {
    // Only the query for attributes is counted and can fail; others, such as the name query of
    // clEnqueueNDRangeKernel below, go straight through.
    if (what == CL_KERNEL_ATTRIBUTES && !admit(__func__, nullptr, "attributes")) return CL_OUT_OF_RESOURCES;
    return REAL(clGetKernelInfo)(kernel, what, size, value, returned);
}

cl_int clEnqueueNDRangeKernel(cl_command_queue queue, cl_kernel kernel, cl_uint dimensions, const size_t* offset,
                              const size_t* global, const size_t* local, cl_uint waitCount, const cl_event* waitList,
                              cl_event* callersEvent) {
    // Zeroed, and the query is offered one byte less, so the name is closed by a null whatever is
    // written.
    char name[256] = {};
    clGetKernelInfo(kernel, CL_KERNEL_FUNCTION_NAME, sizeof name - 1, name, nullptr);
    if (cl_int status = CL_SUCCESS; !admit(__func__, &status, name)) return status;
    return record(name, callersEvent, [&](cl_event* event) {
        return REAL(clEnqueueNDRangeKernel)(queue, kernel, dimensions, offset, global, local, waitCount, waitList,
                                            event);
    });
}
