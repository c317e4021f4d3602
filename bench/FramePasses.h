// Frames through the host on its OpenCL queue, with every command of the frame and its time, and what each command
// is: a pass of one of the render graph's nodes, the mip levels that a node's input needs, the FFT engine's own work,
// or a copy between buffers. The graph itself names its nodes, so whatever they run is measured as it is.
#pragma once

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/RenderGraph.h"
#include "host/Frame.h"
#include "tests/support/OpenCLSpy.h"

namespace vl::bench {

inline double eventMilliseconds(cl_event event) {
    cl_ulong start = 0, end = 0;
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_START, sizeof start, &start, nullptr);
    clGetEventProfilingInfo(event, CL_PROFILING_COMMAND_END, sizeof end, &end, nullptr);
    return static_cast<double>(end - start) / 1e6;
}

/// NAME turns a switch on; NAME=true|false sets it, NAME=NUMBER a number and NAME=OPTION a choice.
inline void applySetting(host::Instance& instance, const std::string& setting) {
    const size_t equals = setting.find('=');
    const std::string name = setting.substr(0, equals),
                      value = equals == std::string::npos ? "" : setting.substr(equals + 1);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (equals == std::string::npos || value == "true" || value == "false") {
        instance.set(name, equals == std::string::npos || value == "true").require(setting);
    } else if (!value.empty() && *end == '\0') {
        instance.set(name, number).require(setting);
    } else {
        instance.set(name, value).require(setting);
    }
}

/// Renders a frame on the host's queue, device buffers in and out, and keeps its commands. There is one at a time,
/// since it watches every OpenCL call of the process; a render in host memory between two of its frames is forgotten.
class QueueFrames {
public:
    QueueFrames(const host::OpenCLDevice& device, const host::Frame& source)
        : _device(device),
          _width(source.width),
          _height(source.height),
          _in(device.upload(source)),
          _out(device.upload(source)) {}

    std::vector<test::OpenCLSpy::Command> render(host::Instance& instance, double time = 0) {
        _spy.commands.clear();
        instance
            .render({.source = host::ImageView::packed(_in.get(), _width, _height),
                     .output = host::ImageView::packed(_out.get(), _width, _height),
                     .time = time,
                     .openCLQueue = _device.queue()})
            .require("rendering on the host's queue");
        clFinish(_device.queue());
        return std::exchange(_spy.commands, {});
    }

private:
    const host::OpenCLDevice& _device;
    int _width, _height;
    cl::Memory _in, _out;
    test::OpenCLSpy _spy;
};

inline std::vector<std::string> namesOf(const std::vector<test::OpenCLSpy::Command>& commands) {
    std::vector<std::string> names;
    for (const auto& command : commands) names.push_back(command.name);
    return names;
}

enum class PassKind {
    Node,       ///< A node's own kernel.
    MipLevels,  ///< The levels that the next node samples, made just before it runs.
    FFT,        ///< The FFT engine's work for a transform node.
    Copy,       ///< Between buffers; not a pass.
};

/// What each command of a frame is, by the names of the render graph's nodes.
class PassKinds {
public:
    PassKinds() {
        const RenderGraph graph(GraphParams{}, false, findOpenCLProgram);
        for (const KernelNode& node : graph.nodes()) {
            if (node.isFFT()) continue;
            _nodes.insert(node.name);
            if (node.inputKind == IO_LOD_TEXTURE) _sampling.insert(node.name);
        }
    }

    /// A run of commands that are not nodes' is the mip chain of the node after it when that one samples levels, and
    /// otherwise the FFT engine's.
    std::vector<PassKind> of(const std::vector<std::string>& names) const {
        std::vector<PassKind> kinds(names.size(), PassKind::Node);
        for (size_t i = 0; i < names.size();) {
            if (_nodes.contains(names[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < names.size() && !_nodes.contains(names[end])) ++end;
            const PassKind kind =
                end < names.size() && _sampling.contains(names[end]) ? PassKind::MipLevels : PassKind::FFT;
            for (; i < end; ++i) kinds[i] = names[i] == "copy" ? PassKind::Copy : kind;
        }
        return kinds;
    }

private:
    std::set<std::string> _nodes, _sampling;
};

/// The passes that the floor stands for among the chosen commands: each node's kernel, and each mip chain once, as
/// its base level reads and writes the frame and the levels below it add a third of that between them. The FFT
/// engine's work is set against its own time, since it runs over the padded field.
inline int floorPasses(const std::vector<PassKind>& kinds, const std::vector<bool>& chosen) {
    int passes = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!chosen[i]) continue;
        const bool chainGoesOn = i > 0 && chosen[i - 1] && kinds[i - 1] == PassKind::MipLevels;
        passes += kinds[i] == PassKind::Node || (kinds[i] == PassKind::MipLevels && !chainGoesOn);
    }
    return passes;
}

/// The chosen commands in order, as "mip levels ×5, expBlurPt1Kernel, FFT engine ×12, copy".
inline std::string describePasses(const std::vector<std::string>& names, const std::vector<PassKind>& kinds,
                                  const std::vector<bool>& chosen) {
    std::string text;
    for (size_t i = 0; i < names.size();) {
        if (!chosen[i]) {
            ++i;
            continue;
        }
        std::string item = names[i];
        size_t end = i + 1;
        if (kinds[i] == PassKind::MipLevels || kinds[i] == PassKind::FFT) {
            while (end < names.size() && chosen[end] && kinds[end] == kinds[i]) ++end;
            item = (kinds[i] == PassKind::FFT ? "FFT engine ×" : "mip levels ×") + std::to_string(end - i);
        }
        text += (text.empty() ? "" : ", ") + item;
        i = end;
    }
    return text;
}

}  // namespace vl::bench
