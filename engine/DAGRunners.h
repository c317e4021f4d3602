// The runners execute a frame's enabled nodes in order, and return once the output is written.
#pragma once

#include "engine/KernelNode.h"
#include "kernels/common/param_structs.h"

namespace vl {

/// With `gpu_buffers` set, `input` and `output` are the host's device buffers; otherwise they are packed float RGBA in
/// host memory, and may be the same memory. The input is only read. Without a queue the run makes its own and leaves
/// nothing behind.
using DAGRunner = void(void* queue, int width, int height, const float* input, float* output, bool gpu_buffers,
                       float time, color_space_t colorSpace, std::vector<KernelNode> nodes);

/// Nothing stops a frame: a failure goes to the log, and costs the node it hit and the nodes that needed its result.
/// Runs on one context take turns.
DAGRunner RunOpenCLDAG;

DAGRunner RunMetalDAG;

/// An OpenCL queue of the plug-in's own that lasts as long as the process; null on a machine without a device.
void* residentOpenCLQueue();

/// Releases everything kept for any context. No run may be in progress.
void CleanupOpenCLDAGResources();

}  // namespace vl
