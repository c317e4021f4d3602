// The packed frames of the CPU path, which an instance keeps from one render to the next.
#pragma once

#include "platform/HostMemory.h"

namespace vl {

/// Kept so that a run of frames of one size allocates them once. Renders of one instance take turns.
struct HostFrames {
    PageAlignedVector<float> source;
    PageAlignedVector<float> output;
};

}  // namespace vl
