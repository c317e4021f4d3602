// Image sequences: file names that hold a frame number, and ranges of frames.
#pragma once

#include <string>

namespace vl::host {

/// Whether the name holds one frame number, printf-style ("%04d", "%d") or as a run of "#", one a digit.
bool namesSequence(const std::string& name);

/// The name with its frame number filled in, padded with zeros as wide as the pattern asks; "%%" stands for "%". A
/// name without a frame number comes back as it is. Throws std::invalid_argument for a name with more than one frame
/// number, or a "%" that is neither.
std::string frameName(const std::string& pattern, int frame);

struct FrameRange {
    int first;
    int last;
    int count() const { return last - first + 1; }
};

/// "1001-1100", or one frame such as "12"; either end may be negative ("-5--1"). Throws std::invalid_argument.
FrameRange parseFrameRange(const std::string& text);

}  // namespace vl::host
