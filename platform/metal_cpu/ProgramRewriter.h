// Turns a preprocessed Metal program into C++ for the prelude: finds each kernel's binding slots, rejects what Metal
// would reject and C++ would not, and appends the functions through which the back end calls the kernels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vl::metal_cpu {

struct RewrittenProgram {
    std::string text;                 ///< Empty when the program is refused.
    std::vector<std::string> errors;  ///< As a compiler reports them: "file:line: error: ...".
    std::vector<std::string> kernels;
};

/// `preprocessed` is the program after the preprocessor, with its line markers, its qualifiers still spelt out.
RewrittenProgram rewriteProgram(std::string_view preprocessed);

}  // namespace vl::metal_cpu
