/*
 * Wraps the OpenCL calls that create buffers and programs, order commands and size work-groups.
 * Buffers and programs made here pass through a per-thread counter, which GraphRun compares across
 * a run to decide whether to adjust its context's reference count; in-place buffers stay out of
 * it. A kernel enqueued by enqueuePerPixel gets its row length from threadsForRow and its ordering
 * from inOrder.
 */
#include "engine/OpenCLCalls.h"

#include <algorithm>
#include <string_view>

#include "platform/Log.h"

namespace vl {
namespace {

// Per thread, so that a run's before-and-after difference leaves out what other threads make
// meanwhile.
thread_local std::uint64_t made = 0;

template <class Object>
Object counted(Object object) {
    if (object) ++made;
    return object;
}

}  // namespace

std::uint64_t objectsMade() { return made; }

bool CheckError(cl_int status, const char* message) {
    if (status != CL_SUCCESS) log("%s [%d]\n", message, status);
    return status == CL_SUCCESS;
}

cl_command_queue inOrder(cl_command_queue queue) {
    // Starts as out-of-order, so that a failed query, whose status is dropped, costs a needless
    // barrier rather than a missing one.
    cl_command_queue_properties properties = CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE;
    clGetCommandQueueInfo(queue, CL_QUEUE_PROPERTIES, sizeof properties, &properties, nullptr);
    if (properties & CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE) {
        CheckError(clEnqueueBarrierWithWaitList(queue, 0, nullptr, nullptr), "Unable to enqueue barrier");
    }
    return queue;
}

cl::Memory createBuffer(cl_context context, size_t bytes, cl_int& status, const void* contents) {
    // The copy is made during the create call, so the caller may free contents afterwards.
    const cl_mem_flags flags = contents ? CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR : CL_MEM_READ_WRITE;
    return counted(cl::Memory(clCreateBuffer(context, flags, bytes, const_cast<void*>(contents), &status)));
}

cl::Memory bufferInPlace(cl_context context, cl_device_id device, const void* memory, size_t bytes, bool readOnly,
                         cl_int& status) {
    cl_device_type type = 0;
    cl_uint alignmentBits = 0;
    status = clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof type, &type, nullptr);
    if (status == CL_SUCCESS) {
        status = clGetDeviceInfo(device, CL_DEVICE_MEM_BASE_ADDR_ALIGN, sizeof alignmentBits, &alignmentBits, nullptr);
    }
    // The device answers in bits, so 1024 becomes 128 bytes. The floor of 1 keeps the modulo below
    // from dividing by zero.
    const size_t alignment = std::max<size_t>(alignmentBits / 8, 1);
    if (status != CL_SUCCESS || !(type & CL_DEVICE_TYPE_CPU) || reinterpret_cast<std::uintptr_t>(memory) % alignment) {
        return {};
    }
    const cl_mem_flags flags = (readOnly ? CL_MEM_READ_ONLY : CL_MEM_READ_WRITE) | CL_MEM_USE_HOST_PTR;
    return cl::Memory(clCreateBuffer(context, flags, bytes, const_cast<void*>(memory), &status));
}

size_t threadsForRow(cl_kernel kernel, int width) {
    char attributes[256] = {};
    // One byte short of the array, so the text stays terminated. If the query fails it stays
    // empty, and the row gets a thread per pixel.
    clGetKernelInfo(kernel, CL_KERNEL_ATTRIBUTES, sizeof attributes - 1, attributes, nullptr);
    const std::string_view hints(attributes);
    constexpr int kPixelsPerThread = 8;
    const bool eightPixels = hints.find("vec_type_hint") != hints.npos && hints.find("float8") != hints.npos;
    // Rounds up: 1921 pixels take 241 threads, the last with one pixel inside the row.
    return eightPixels ? (width + kPixelsPerThread - 1) / kPixelsPerThread : width;
}

cl_int enqueuePerPixel(cl_command_queue queue, cl_device_id device, cl_kernel kernel, int width, int height) {
    size_t groupSize = 0;
    const cl_int status =
        clGetKernelWorkGroupInfo(kernel, device, CL_KERNEL_WORK_GROUP_SIZE, sizeof groupSize, &groupSize, nullptr);
    if (!CheckError(status, "Unable to get work group info")) return status;

    // As few groups to a row as the device allows, of one size: a row is then at most a thread per group too long,
    // where a row rounded up to the largest group would leave most of a group idle (1920 of 4096 threads).
    const size_t columns = threadsForRow(kernel, std::max(width, 1));
    const size_t groupsPerRow = (columns + groupSize - 1) / groupSize;
    // For 1921 columns and a largest group of 256, 8 groups of 241 give 1928 threads, so a kernel
    // can meet positions past the row's end.
    const size_t local[] = {(columns + groupsPerRow - 1) / groupsPerRow, 1};
    const size_t global[] = {groupsPerRow * local[0], static_cast<size_t>(height)};
    return clEnqueueNDRangeKernel(inOrder(queue), kernel, 2, nullptr, global, local, 0, nullptr, nullptr);
}

ProgramBuild buildProgram(cl_context context, cl_device_id device, const char* source) {
    ProgramBuild build;
    cl::Program program = counted(cl::Program(clCreateProgramWithSource(context, 1, &source, nullptr, &build.status)));
    build.created = program != nullptr;
    if (!build.created) return build;

    // Only for the engine's device: a context may hold others that the engine never uses.
    build.status = clBuildProgram(program.get(), 1, &device, nullptr, nullptr, nullptr);
    if (build.status == CL_SUCCESS) {
        build.program = std::move(program);
        return build;
    }
    size_t size = 0;
    // Asked twice, first for the length and then for the text. The length includes the terminating
    // zero, which buildLog therefore keeps.
    clGetProgramBuildInfo(program.get(), device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
    build.buildLog.resize(size);
    clGetProgramBuildInfo(program.get(), device, CL_PROGRAM_BUILD_LOG, size, build.buildLog.data(), nullptr);
    return build;
}

}  // namespace vl
