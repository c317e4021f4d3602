// The plug-in linked into the test program and driven through the host, with runners that record what reaches them
// and grade nothing, and a desktop that the test answers. This shows what no picture can: settings of tools that have
// no program, operations that have no button, and what the plug-in shows and asks of the user.
#pragma once

#include <cstring>

#include "engine/DAGRunners.h"
#include "plugin/VLEffect.h"
#include "tests/plugin/FakeDesktop.h"
#include "tests/support/TestSupport.h"

namespace vl::test {

// What the tests of the linked plug-in speak of.
using host::Value;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

struct RecordedRun {
    bool metal = false;
    void* queue = nullptr;
    bool gpu_buffers = false;
    float time = 0;
    color_space_t colorSpace{};
    std::vector<KernelNode> nodes{};
    std::vector<std::string> paramBytes{};  ///< By node; the nodes' own pointers are stale.

    template <class T>
    T params(int node, size_t offset = 0) const {
        T value;
        std::memcpy(&value, paramBytes.at(node).substr(offset, sizeof value).data(), sizeof value);
        return value;
    }
};

class LinkedPlugin : public testing::Test {
protected:
    VLEffect& effect() { return effectOf(instance); }
    static VLEffect& effectOf(const host::Instance& instance);

    void TearDown() override {
        runReport = {.complete = true, .failures = {}};
        runWritesOutput = true;
        desktop = {};
    }

    /// Renders a frame of that size on OpenCL, unless `call` names a queue itself. No pixels exist. Throws
    /// host::ActionError when the render fails.
    const RecordedRun& render(int width = 1920, int height = 1080, host::RenderCall call = {});
    static const RecordedRun& lastRun();

    /// The parameters that the plug-in has set since the last call, in order.
    std::vector<std::string> takePluginEdits();

    /// Before the instance, which lists the looks it finds there.
    std::filesystem::path home = homeOfTest();
    host::Plugin plugin{{OfxGetPlugin(0)}};
    host::Instance instance{plugin};
    int openCLQueue = 0, metalQueue = 0;  ///< Only their addresses matter.

public:
    /// What the recording runners answer.
    static inline RunReport runReport{.complete = true, .failures = {}};
    /// Whether they copy a frame in host memory to its output.
    static inline bool runWritesOutput = true;
};

}  // namespace vl::test
