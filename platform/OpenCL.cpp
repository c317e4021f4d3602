/*
 * Walks from platform to device to context to queue, each step using the result of the one before.
 * The first step to fail leaves its code and its name in the session, which goes back with what it
 * holds so far.
 */
#include "platform/OpenCL.h"

#include <vector>

namespace vl::cl {
namespace {

cl_int findDevice(const std::vector<cl_platform_id>& platforms, cl_device_id& device) {
    // The type is the outer loop, so a GPU on the last platform still wins over a CPU on the
    // first.
    for (cl_device_type type : {CL_DEVICE_TYPE_GPU, CL_DEVICE_TYPE_CPU}) {
        for (cl_platform_id platform : platforms) {
            if (clGetDeviceIDs(platform, type, 1, &device, nullptr) == CL_SUCCESS) return CL_SUCCESS;
        }
    }
    return CL_DEVICE_NOT_FOUND;
}

}  // namespace

Session openSession(cl_command_queue_properties queueProperties) {
    Session session;
    const auto failed = [&session](const char* step) {
        if (session.status != CL_SUCCESS) session.failure = step;
        return session.status != CL_SUCCESS;
    };

    cl_uint count = 0;
    session.status = clGetPlatformIDs(0, nullptr, &count);
    std::vector<cl_platform_id> platforms(count);
    if (session.status == CL_SUCCESS) session.status = clGetPlatformIDs(count, platforms.data(), nullptr);
    if (failed("Unable to get platform")) return session;

    session.status = findDevice(platforms, session.device);
    if (failed("Unable to get device")) return session;

    session.context.reset(clCreateContext(nullptr, 1, &session.device, nullptr, nullptr, &session.status));
    if (failed("Unable to create context")) return session;

    session.queue.reset(clCreateCommandQueue(session.context.get(), session.device, queueProperties, &session.status));
    // Nothing follows this step, so the call only records the failure.
    failed("Unable to create command queue");
    return session;
}

}  // namespace vl::cl
