/*
 * Builds the smaller levels of a base image by running one downsampling kernel per level, each
 * pass reading what the pass before it wrote. Buffers come from the caller's chain, which is
 * extended when it is too short, so a later call allocates only for levels it does not yet have. A
 * failure ends the build with an empty result, but buffers already added stay in the chain.
 */
#include "engine/OpenCLMipmaps.h"

#include <algorithm>

#include "EmbeddedPrograms.h"
#include "engine/OpenCLCalls.h"
#include "engine/OpenCLKernelCache.h"
#include "platform/Log.h"

namespace vl {
namespace {

void reportKernelFailure(const KernelFailure& failure) {
    // Indexed by KernelFailure::Step, so the order must follow that enum.
    constexpr const char* kSteps[] = {"create mipmap program", "build mipmap program", "create mipmap kernel"};
    log("Failed to %s for device %s: [%d]\n", kSteps[failure.step], failure.deviceName.c_str(), failure.status);
}

cl_kernel mipKernel(cl_context context, cl_device_id device, const char* name) {
    return cachedKernel(context, device, name, MipMapGenerationKernelOpenCLSource, reportKernelFailure);
}

}  // namespace

std::optional<MipLevels> generateMipmapsInPlace(cl_context context, cl_command_queue queue, cl_device_id device,
                                                MipChain& chain, cl_mem base, int width, int height, int levels) {
    MipLevels result;
    result.fill(base);
    // A 5x3 base gives 2x1 and then 1x1, where the loop ends even if more levels were asked for.
    for (int level = 1; level < std::min(levels, MAXMIPS) && (width > 1 || height > 1); ++level) {
        const cl_kernel kernel = mipKernel(context, device, "mipmapDownsampleKernel");
        if (!kernel) return std::nullopt;
        const int sourceWidth = width, sourceHeight = height;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);

        cl_int status = CL_SUCCESS;
        // Level n lives at chain[n - 1]. A buffer already there is used without a look at its
        // size, so one chain must serve bases of one size only.
        if (std::ssize(chain) < level) {
            cl::Memory buffer = createBuffer(context, 16 * static_cast<size_t>(width) * height, status);
            if (!buffer) {
                log("Failed to create mip level %d texture: [%d]\n", level, status);
                return std::nullopt;
            }
            chain.push_back(std::move(buffer));
        }
        // Filling to the end, not just this slot, keeps the deepest level repeated wherever the
        // loop stops.
        std::fill(result.begin() + level, result.end(), chain[level - 1].get());

        status = setKernelArguments(kernel, 0, result[level - 1], result[level], sourceWidth, sourceHeight, width,
                                    height);
        if (!CheckError(status, "Failed to set mipmap kernel arguments:")) return std::nullopt;
        status = enqueuePerPixel(queue, device, kernel, width, height);
        if (status != CL_SUCCESS) {
            log("Failed to execute mipmap kernel for level %d: [%d]\n", level, status);
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace vl
