/*
 * Takes the place of the engine's runners: each one records its arguments, passes host pixels
 * through and returns the report that the test chose. There is one record, which the next run
 * overwrites, and `render` and `lastRun` both return references to it, so a test that compares two
 * runs must copy the first.
 */
#include "tests/plugin/LinkedPlugin.h"

#include "engine/DAGRunners.h"

namespace vl {
namespace {

test::RecordedRun recorded;

void record(test::RecordedRun run) {
    // Copied during the call, because `node.params` points at memory of the caller that need not
    // outlive it.
    for (const KernelNode& node : run.nodes)
        run.paramBytes.emplace_back(static_cast<const char*>(node.params), node.paramsSize);
    recorded = std::move(run);
}

}  // namespace

/// Pixels in host memory come through unchanged, as from a graph of no nodes.
void pass(int width, int height, const float* input, float* output, bool gpu_buffers) {
    // Four floats a pixel, so 64 by 36 copies 9216 floats. With `gpu_buffers` set the pointers are
    // not host memory and must not be read.
    if (!gpu_buffers && test::LinkedPlugin::runWritesOutput) std::copy_n(input, size_t(4) * width * height, output);
}

RunReport RunOpenCLDAG(void* queue, int width, int height, const float* input, float* output, bool gpu_buffers,
                       float time, color_space_t colorSpace, std::vector<KernelNode> nodes) {
    record({false, queue, gpu_buffers, time, colorSpace, nodes});
    pass(width, height, input, output, gpu_buffers);
    return test::LinkedPlugin::runReport;
}

RunReport RunMetalDAG(void* queue, int width, int height, const float* input, float* output, bool gpu_buffers,
                      float time, color_space_t colorSpace, std::vector<KernelNode> nodes) {
    record({true, queue, gpu_buffers, time, colorSpace, nodes});
    pass(width, height, input, output, gpu_buffers);
    return test::LinkedPlugin::runReport;
}

void* residentOpenCLQueue() { return &recorded; }

namespace test {

VLEffect& LinkedPlugin::effectOf(const host::Instance& instance) {
    // A void pointer has to return to the base type before the downcast to `VLEffect`.
    return static_cast<VLEffect&>(
        *static_cast<OFX::ImageEffect*>(instance.effect().properties.get<void*>(kOfxPropInstanceData)));
}

const RecordedRun& LinkedPlugin::render(int width, int height, host::RenderCall call) {
    static float noPixels;
    call.source = call.output = host::ImageView::packed(&noPixels, width, height);
    if (!call.metalQueue) call.openCLQueue = &openCLQueue;
    instance.render(call).require("rendering");
    return recorded;
}

const RecordedRun& LinkedPlugin::lastRun() { return recorded; }

std::vector<std::string> LinkedPlugin::takePluginEdits() {
    std::vector<std::string> names;
    for (const std::string& line : instance.takeTrace()) {
        // Nested lines are indented, so leading spaces go first; otherwise `words[0]` would not be
        // the action's name.
        const auto words = splitText(line.substr(line.find_first_not_of(' ')), ' ');
        if (words[0] == kOfxActionInstanceChanged && words.back() == kOfxChangePluginEdited) names.push_back(words[1]);
    }
    return names;
}

}  // namespace test
}  // namespace vl
