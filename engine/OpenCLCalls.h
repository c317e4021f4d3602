// The few ways in which the engine uses the OpenCL API.
#pragma once

#include <cstdint>
#include <string>

#include "platform/OpenCL.h"

namespace vl {

/// Logs a status other than CL_SUCCESS with its message. True if the call succeeded.
bool CheckError(cl_int status, const char* message);

/// Returns the queue, ready for a command that must follow everything enqueued so far. Every command goes through
/// this, because a host's queue may be an out-of-order one.
cl_command_queue inOrder(cl_command_queue queue);

/// How many buffers, images and programs this thread has made through these functions.
std::uint64_t objectsMade();

/// Null on failure. With `contents`, the buffer is a read-only copy of them.
cl::Memory createBuffer(cl_context context, size_t bytes, cl_int& status, const void* contents = nullptr);

/// A buffer on the caller's memory, where a CPU device reads and writes it in place: null, with CL_SUCCESS, where the
/// device is no CPU or the memory is not aligned as the device needs. Not counted among the objects made, since it has
/// to be released before the caller's memory is.
cl::Memory bufferInPlace(cl_context context, cl_device_id device, const void* memory, size_t bytes, bool readOnly,
                         cl_int& status);

/// Sets consecutive arguments from position `first` on, and returns the first failure.
template <class... Arguments>
cl_int setKernelArguments(cl_kernel kernel, cl_uint first, const Arguments&... arguments) {
    cl_int status = CL_SUCCESS;
    ((status = status != CL_SUCCESS ? status : clSetKernelArg(kernel, first++, sizeof arguments, &arguments)), ...);
    return status;
}

constexpr size_t roundUp(size_t n, size_t multiple) { return (n + multiple - 1) / multiple * multiple; }

/// The threads that a row of the kernel's output needs: one per pixel, or one per eight for a kernel that declares
/// with vec_type_hint(float8) that each of its threads works on vectors of eight floats, eight pixels side by side.
size_t threadsForRow(cl_kernel kernel, int width);

/// Enqueues a thread per pixel or per eight (threadsForRow), in work-groups that are stretches of a row. Reports a
/// failure to read the work-group size itself.
cl_int enqueuePerPixel(cl_command_queue queue, cl_device_id device, cl_kernel kernel, int width, int height);

/// A program built for one device of a context, or how far its making got.
struct ProgramBuild {
    cl::Program program;  ///< Null on failure.
    bool created = false;
    cl_int status = CL_SUCCESS;
    std::string buildLog;  ///< The device's account of a failed build.
};
ProgramBuild buildProgram(cl_context context, cl_device_id device, const char* source);

}  // namespace vl
