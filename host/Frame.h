// Frames in host memory, and rendering them through an instance on either path.
#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "host/Instance.h"
#include "platform/HostMemory.h"
#include "platform/Metal.h"
#include "platform/OpenCL.h"

namespace vl::host {

using Pixel = std::array<float, 4>;

/// Float RGBA, rows packed end to end from the bottom row up, at the start of a page as a host's frames would be.
struct Frame {
    Frame(int width, int height, Pixel fill = {})
        : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

    Pixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    size_t bytes() const { return pixels.size() * sizeof(Pixel); }
    bool operator==(const Frame&) const = default;

    int width;
    int height;
    PageAlignedVector<Pixel> pixels;
};

/// A frame's pixels in another format, rows end to end from the bottom row up. Integer depths take 0 to 1 to their
/// whole range, rounded and clamped; RGB drops alpha, and alpha keeps only it.
std::vector<std::byte> pack(const Frame& frame, const ClipFormat& format);
/// The inverse of pack: a missing alpha is 1, and alpha alone spreads over the colour channels.
Frame unpack(const void* data, int width, int height, const ClipFormat& format);

/// The host's OpenCL context and queue. Every failure throws.
class OpenCLDevice {
public:
    explicit OpenCLDevice(cl_command_queue_properties queueProperties = 0);

    cl_device_id id() const { return _session.device; }
    cl_context context() const { return _session.context.get(); }
    cl_command_queue queue() const { return _session.queue.get(); }

    cl::Memory upload(const void* data, size_t bytes) const;
    cl::Memory upload(const Frame& frame) const { return upload(frame.pixels.data(), frame.bytes()); }
    /// Waits for the queue, then reads.
    void download(cl_mem buffer, void* data, size_t bytes) const;
    Frame download(cl_mem buffer, int width, int height) const;

    /// A source and an output buffer for a frame of `bytes`: those of an earlier frame of that size, handed back with
    /// `keep`, or new ones.
    struct FrameBuffers {
        cl::Memory source, output;
        size_t bytes = 0;
    };
    FrameBuffers frameBuffers(size_t bytes) const;
    void keep(FrameBuffers buffers) const;
    /// Copies a frame into a buffer, or out of one once the queue has finished, on all cores.
    void write(cl_mem buffer, const Frame& frame) const;
    void read(cl_mem buffer, Frame& frame) const;

private:
    cl::Session _session;
    mutable std::mutex _keptMutex;
    mutable std::vector<FrameBuffers> _kept;  ///< For frames of one size; several renders may run at once.
};

/// The host's Metal device and command queue; here that of the CPU back end. Throws where there is no device.
class MetalDevice {
public:
    MetalDevice();

    const mtl::Device& device() const { return _device; }
    const mtl::CommandQueue& queue() const { return _queue; }

    /// A buffer of shared storage that holds the bytes, or the frame.
    mtl::Buffer upload(const void* data, size_t bytes) const;
    mtl::Buffer upload(const Frame& frame) const { return upload(frame.pixels.data(), frame.bytes()); }
    Frame download(const mtl::Buffer& buffer, int width, int height) const;

private:
    mtl::Device _device;
    mtl::CommandQueue _queue;
};

/// Throws for any status but CL_SUCCESS.
void requireSuccess(cl_int status, const std::string& what);

/// Renders on `device` with OpenCL enabled or, without a device, in host memory, in the formats that the clips were
/// given. Throws ActionError on failure, and std::invalid_argument for a device when the plug-in renders without one.
Frame renderFrame(Instance& instance, const Frame& source, const OpenCLDevice* device, double time = 0);
/// Renders in Metal buffers on the device's queue, with Metal enabled, in the formats that the clips were given.
Frame renderFrame(Instance& instance, const Frame& source, const MetalDevice& device, double time = 0);

}  // namespace vl::host
