// Programs and their kernels, built on first use and kept per device and context: programs by their text, kernels by
// name.
#pragma once

#include <functional>
#include <string>

#include "platform/OpenCL.h"

namespace vl {

struct KernelFailure {
    enum Step { CreateProgram, BuildProgram, CreateKernel } step;
    cl_int status;
    std::string deviceName;
    std::string buildLog;
};

/// The kernel `name` of the program `source`, which is built once for all the kernels it holds. On failure it calls
/// `report`, caches nothing new and returns null, so the next frame tries again. A kernel's arguments are shared state:
/// only the run that holds the context's record may use it.
cl_kernel cachedKernel(cl_context context, cl_device_id device, const char* name, const char* source,
                       const std::function<void(const KernelFailure&)>& report);

/// Releases all that is cached for a context.
void forgetKernels(cl_context context);

}  // namespace vl
