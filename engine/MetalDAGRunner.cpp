#include "engine/DAGRunners.h"

namespace vl {

// TODO(Metal runner): until it exists, a Metal render fails instead of leaving the output unwritten.
RunReport RunMetalDAG(void*, int, int, const float*, float*, bool, float, color_space_t, std::vector<KernelNode>) {
    return {.complete = false, .failures = {"This build cannot render with Metal"}};
}

}  // namespace vl
