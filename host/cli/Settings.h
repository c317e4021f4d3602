// Parameter values as a user types them on the command line.
#pragma once

#include <functional>

#include "host/Instance.h"

namespace vl::host::cli {

/// The value that `text` stands for in the parameter's kind. A number outside the parameter's range is brought inside
/// it, and `warn` is told; an option that the parameter does not offer throws std::invalid_argument, naming the
/// options that it does.
Value parseSetting(const Param& param, const std::string& text, const std::function<void(const std::string&)>& warn);

}  // namespace vl::host::cli
