// Owning handles for OpenCL objects, and the choice of a device for callers that were not given one.
#pragma once

#define CL_TARGET_OPENCL_VERSION 120
#ifdef __APPLE__
#include <OpenCL/cl.h>
#else
#include <CL/cl.h>
#endif

#include <memory>
#include <type_traits>

namespace vl::cl {

struct Release {
    void operator()(cl_context context) const { clReleaseContext(context); }
    void operator()(cl_command_queue queue) const { clReleaseCommandQueue(queue); }
    void operator()(cl_mem memory) const { clReleaseMemObject(memory); }
    void operator()(cl_program program) const { clReleaseProgram(program); }
    void operator()(cl_kernel kernel) const { clReleaseKernel(kernel); }
    void operator()(cl_event event) const { clReleaseEvent(event); }
};

template <class T>
using Owned = std::unique_ptr<std::remove_pointer_t<T>, Release>;

using Context = Owned<cl_context>;
using CommandQueue = Owned<cl_command_queue>;
using Memory = Owned<cl_mem>;
using Program = Owned<cl_program>;
using Kernel = Owned<cl_kernel>;
using Event = Owned<cl_event>;

/// A context on one device with one queue. Without a queue, `failure` and `status` say which step failed.
struct Session {
    cl_device_id device = nullptr;
    Context context;
    CommandQueue queue;
    const char* failure = "";
    cl_int status = CL_SUCCESS;
};

/// Opens a session on the first GPU of any platform, else on the first CPU.
Session openSession(cl_command_queue_properties queueProperties = 0);

}  // namespace vl::cl
