// Two-dimensional FFTs of float RGBA images on OpenCL.
//
// A spectrum is a padded field of fftW × fftH float4 elements, each two complex numbers: the transforms of R + iG and
// of B + iA, with the zero frequency at (0, 0). The inverse divides by the field's size, so it undoes the forward.
#pragma once

#include <memory>

#include "engine/FFTTables.h"
#include "platform/OpenCL.h"

namespace vl {

struct FFTOpenCLKernelImpl;

/// How the work of transforming rows is shared out.
enum class FFTRowWork {
    /// Strips where the device is a processor, groups elsewhere.
    ForDevice,
    /// A group of threads per row, whose stages share the group's local memory; separate passes transpose the field
    /// and pack and unpack images. For a device of many threads.
    GroupPerRow,
    /// One work-item per strip of rows, which it writes transposed, packing and unpacking images on the way. For a
    /// processor, which runs a group's threads one after another. A row is read in order into local memory where it
    /// fits, and in digit-reversed order where it does not.
    StripPerWorkItem,
    /// Strips, every row read in digit-reversed order as if none fitted into local memory.
    StripPerWorkItemReadReversed,
};

/// An engine serves one context, and one caller at a time. Failures go to the log and return false.
class FFTOpenCLKernel {
public:
    explicit FFTOpenCLKernel(FFTRowWork work = FFTRowWork::ForDevice);
    ~FFTOpenCLKernel();

    /// Compiles the program on the first call, and makes buffers whenever the padded size is new. Both lengths must
    /// have the form 2^a · 3^b.
    bool Initialize(cl_context context, cl_device_id device, int fftW, int fftH);
    /// Frees the buffers of the padded size until the next Initialize. The program stays.
    void ReleaseBuffers();

    /// Enqueues a transform between an image of width × height and a spectrum; `in` is only read.
    ///
    /// The image sits in the middle of the field, mirrored outward. Only its picture, the centred rectangle of ratio
    /// `aspect`, counts: going forward its edge pixels replace the bars, and the inverse writes zeros there.
    /// `normalize` scales each channel of a forward transform's input to a sum of 1.
    bool Execute(cl_command_queue queue, cl_mem in, cl_mem out, int width, int height, bool inverse, bool normalize,
                 float aspect);

private:
    std::unique_ptr<FFTOpenCLKernelImpl> _impl;
};

}  // namespace vl
