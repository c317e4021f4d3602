// The LUT buttons' export: the current grade, without its spatial tools, as a .cube file.
#include <cmath>
#include <fstream>

#include "looks/Desktop.h"
#include "plugin/CubeFile.h"
#include "plugin/VLEffect.h"
#include "plugin/VLEffectProcessor.h"

namespace vl {
namespace {

/// Only a whole file counts as written; a part of one is removed.
bool writeWhole(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (file) return true;
    std::remove(path.c_str());
    return false;
}

size_t countNotFinite(std::span<const float> pixels, size_t points) {
    size_t count = 0;
    for (size_t p = 0; p < points; ++p) {
        for (int channel = 0; channel < 3; ++channel) count += !std::isfinite(pixels[4 * p + channel]);
    }
    return count;
}

}  // namespace

bool VLEffect::render_lut(double time, const std::string& path, int size) {
    if (path.empty()) return false;  // A cancelled chooser.

    VLEffectProcessor processor(*this, _hostFrames);  // which only the CPU path uses, and a LUT export does not take
    const int side = latticeSide(size);
    const size_t points = static_cast<size_t>(size) * size * size;
    std::string text;
    {
        const std::vector<float> lattice = identityLattice(size, side);
        // What the engine leaves unwritten stays not a number, and so is never taken for a graded colour.
        std::vector<float> graded(lattice.size(), std::nanf(""));

        setupParams(processor, time);
        processor.setUseTimelineAspectRatio(true);
        // The interface of the last frame rendered, without its queue: the engine makes a device or context of its
        // own. Before any frame on a GPU, that is an OpenCL context.
        const OFX::RenderArguments last = lastRenderArgs();
        OFX::RenderArguments args;
        args.isEnabledOpenCLRender = last.isEnabledOpenCLRender;
        args.isEnabledCudaRender = last.isEnabledCudaRender;
        args.isEnabledMetalRender = last.isEnabledMetalRender;
        processor.setGPURenderArgs(args);
        processor.setSkipSpatial(true);
        processor.setRenderWindow({0, 0, side, side});
        try {
            if (args.isEnabledMetalRender) {
                processor.processImagesMetalFloatBuffers(lattice.data(), graded.data(), side, side, false);
            } else {
                processor.processImagesOpenCLFloatBuffers(lattice.data(), graded.data(), side, side, false);
            }
        } catch (const std::exception& error) {
            ShowDialog(std::string("Failed to generate the LUT: ") + error.what());
            return false;
        }
        if (const size_t bad = countNotFinite(graded, points)) {
            ShowDialog("Failed to generate the LUT: " + std::to_string(bad) + " of its values are not finite numbers");
            return false;
        }
        text = cubeText(processor.getColorSpaceParams(), size, graded);
    }
    return writeWhole(path, text);
}

}  // namespace vl
