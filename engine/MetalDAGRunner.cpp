#include <stdexcept>

#include "engine/DAGRunners.h"

namespace vl {

// TODO(Metal runner): until it exists, a Metal render fails instead of leaving the output unwritten.
void RunMetalDAG(void*, int, int, const float*, float*, bool, float, color_space_t, std::vector<KernelNode>) {
    throw std::runtime_error("this build cannot render with Metal");
}

}  // namespace vl
