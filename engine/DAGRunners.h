// The runners execute a frame's enabled nodes in order, and return once the output is written.
#pragma once

#include <chrono>
#include <string>

#include "engine/KernelNode.h"
#include "kernels/common/param_structs.h"

namespace vl {

/// How a run went. A frame is good only when it is complete; otherwise the caller must not show its output.
struct RunReport {
    /// Every enabled node ran and the output was written.
    bool complete = false;
    /// What went wrong, each distinct failure once, in the order they happened: the texts that the run would otherwise
    /// have logged.
    std::vector<std::string> failures;
};

/// With `gpu_buffers` set, `input` and `output` are the host's device buffers; otherwise they are packed float RGBA in
/// host memory, and may be the same memory. The input is only read. Without a queue the run makes its own and leaves
/// nothing behind.
using DAGRunner = RunReport(void* queue, int width, int height, const float* input, float* output, bool gpu_buffers,
                            float time, color_space_t colorSpace, std::vector<KernelNode> nodes);

/// A failure costs the node it hit and the nodes that needed its result; the other nodes still run, and the report
/// tells the frame as incomplete. Runs on one context take turns.
DAGRunner RunOpenCLDAG;

/// The same contract on Metal, but a program that fails to compile ends the run at once with nothing written. Runs on
/// one device take turns.
DAGRunner RunMetalDAG;

/// Releases everything kept for any Metal device. No run may be in progress.
void CleanupMetalDAGResources();

/// An OpenCL queue of the plug-in's own that lasts as long as the process; null on a machine without a device.
void* residentOpenCLQueue();

/// Releases everything kept for any context, each once no run holds it.
void CleanupOpenCLDAGResources();

/// Releases the scratch images and programs kept for contexts on which no run has started for `idle`, and forgets
/// the contexts that only the runner still holds. Every run does this for contexts idle for ten seconds.
void releaseIdleOpenCLResources(std::chrono::milliseconds idle);

}  // namespace vl
