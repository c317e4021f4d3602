// The CPU back end's threads: threadgroups run in parallel on a pool, and a group that waits at barriers runs each of
// its threads as a fiber on one worker.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/metal_cpu/prelude/vl_metal_abi.h"

namespace vl::metal_cpu {

/// Calls `work` once for each index below `count`, on the pool and on the calling thread, and returns when all calls
/// have returned.
void parallelFor(size_t count, const std::function<void(size_t)>& work);

/// Runs one threadgroup of a dispatch, with the group semantics that the entry needs.
void runThreadgroup(const vl_metal_entry& entry, const vl_metal_dispatch& dispatch, vl_metal_size group);

}  // namespace vl::metal_cpu
