// The texts that every program is compiled against, as the back end carries them.
#pragma once

namespace vl::metal_cpu {

extern const char kPrelude[];      ///< vl_metal_prelude.h
extern const char kMetalStdlib[];  ///< metal_stdlib, what a program includes
extern const char kAbi[];          ///< vl_metal_abi.h
/// ProgramRewriter.cpp, whose output a cached library also depends on.
extern const char kRewriterSource[];

}  // namespace vl::metal_cpu
