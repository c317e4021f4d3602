/*
 * Keeps compiled programs and kernels until forgetKernels drops their context. cachedKernel looks
 * for the kernel, then for a program of the same source, and only then compiles. Nothing is stored
 * until the kernel exists, so a failed attempt is repeated on the next call.
 */
#include "engine/OpenCLKernelCache.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "engine/OpenCLCalls.h"

namespace vl {
namespace {

// Never destroyed: by the time static objects are, the OpenCL driver may be gone.
auto& s_ProgramCache = *new std::map<std::string, cl::Program>;
auto& s_KernelCache = *new std::map<std::string, cl::Kernel>;
/// Guards both caches, compilation included.
std::mutex s_KernelCacheLocker;

std::string nameOf(cl_device_id device) {
    char name[256] = {};
    clGetDeviceInfo(device, CL_DEVICE_NAME, sizeof name - 1, name, nullptr);
    return name;
}

std::string contextSuffix(cl_context context) {
    // A cached program keeps its context alive, so this address cannot pass to another context
    // while the entry exists.
    return "_ctx_" + std::to_string(reinterpret_cast<std::uintptr_t>(context));
}

}  // namespace

cl_kernel cachedKernel(cl_context context, cl_device_id device, const char* name, const char* source,
                       const std::function<void(const KernelFailure&)>& report) {
    const std::string deviceName = nameOf(device);
    // The source is not part of this key, so a kernel name must stand for one source per device
    // name and context.
    const std::string kernelKey = name + ("_kernel_" + deviceName) + contextSuffix(context);
    // By the whole text, so that the kernels of one program share its build.
    const std::string programKey = (source ? source : "") + ("_program_" + deviceName) + contextSuffix(context);

    const std::lock_guard lock(s_KernelCacheLocker);
    if (const auto cached = s_KernelCache.find(kernelKey); cached != s_KernelCache.end()) {
        // Arguments set on this handle are shared by everyone who gets it, and the lock ends here,
        // so users must take turns.
        return cached->second.get();
    }
    const auto built = s_ProgramCache.find(programKey);
    ProgramBuild build;
    if (built == s_ProgramCache.end()) {
        build = buildProgram(context, device, source);
        if (!build.program) {
            const auto step = build.created ? KernelFailure::BuildProgram : KernelFailure::CreateProgram;
            // Runs under the lock, so report must not call back into this cache.
            report({step, build.status, deviceName, build.buildLog});
            return nullptr;
        }
    }
    const cl_program program = built == s_ProgramCache.end() ? build.program.get() : built->second.get();
    cl_int status = CL_SUCCESS;
    cl::Kernel kernel(clCreateKernel(program, name, &status));
    if (!kernel) {
        report({KernelFailure::CreateKernel, status, deviceName, {}});
        return nullptr;
    }
    if (build.program) s_ProgramCache[programKey] = std::move(build.program);
    return (s_KernelCache[kernelKey] = std::move(kernel)).get();
}

void forgetKernels(cl_context context) {
    // The text before the number keeps context 12 from matching a key that ends in _ctx_112.
    const auto belongs = [suffix = contextSuffix(context)](const auto& entry) { return entry.first.ends_with(suffix); };
    const std::lock_guard lock(s_KernelCacheLocker);
    std::erase_if(s_KernelCache, belongs);
    std::erase_if(s_ProgramCache, belongs);
}

}  // namespace vl
