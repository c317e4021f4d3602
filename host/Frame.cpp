/*
 * Converts frames to and from the clips' pixel formats and carries them through a render in host
 * memory, OpenCL buffers or Metal buffers. Both renderFrame functions ask the instance for its
 * source and output formats, wrap the pixels in packed image views, render, and bring the result
 * back as a float RGBA frame. Without Metal, clips that are both float RGBA skip the conversion,
 * and with OpenCL they also reuse buffers through frameBuffers and keep. A reused pair is out of
 * the shared store for the whole render, so simultaneous renders do not write into each other's
 * buffers.
 */
#include "host/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace vl::host {
namespace {

/// Calls `visit` with a value of the C type that holds one channel of the depth.
template <class Visit>
void withChannelType(const std::string& depth, Visit visit) {
    // The value passed is a mere carrier of its type, from which the generic lambdas in pack and
    // unpack deduce T. Any other depth falls through to float, in line with the four bytes of
    // ClipFormat::bytesPerChannel.
    if (depth == kOfxBitDepthByte) return visit(uint8_t{});
    if (depth == kOfxBitDepthShort) return visit(uint16_t{});
    if (depth == kOfxBitDepthHalf) return visit(_Float16{});
    return visit(float{});
}

/// The channels of a frame's pixel that a format keeps, in its order.
std::vector<int> channelsOf(const ClipFormat& format) {
    // Alpha is the last of the four floats of a Pixel, hence index 3.
    if (format.channels() == 1) return {3};
    return format.channels() == 3 ? std::vector{0, 1, 2} : std::vector{0, 1, 2, 3};
}

/// memcpy spread over the cores, in stretches long enough to be worth a thread.
void copyOnAllCores(void* to, const void* from, size_t bytes) {
    constexpr size_t kStretch = size_t{4} << 20;
    // 10 MiB gives 10 / 4 = 2 threads, and anything under 8 MiB gives one. hardware_concurrency
    // may return 0 when it does not know, and the inner max keeps the upper limit of the clamp
    // from falling below the lower one.
    const size_t threads = std::clamp<size_t>(bytes / kStretch, 1, std::max(std::thread::hardware_concurrency(), 1u));
    // A jthread joins when destroyed, so leaving this function waits for every stretch. Callers
    // count on that, since they unmap the buffer right afterwards.
    std::vector<std::jthread> copies;
    for (size_t i = 0; i < threads; ++i) {
        // One stretch ends where the next begins, and the last ends at `bytes`, so rounding leaves
        // no gap: 10 bytes over 3 threads split at 0, 3, 6 and 10.
        const size_t begin = bytes * i / threads, end = bytes * (i + 1) / threads;
        copies.emplace_back(
            [=] { std::memcpy(static_cast<char*>(to) + begin, static_cast<const char*>(from) + begin, end - begin); });
    }
}

}  // namespace

std::vector<std::byte> pack(const Frame& frame, const ClipFormat& format) {
    std::vector<std::byte> bytes(frame.pixels.size() * format.pixelBytes());
    const std::vector<int> channels = channelsOf(format);
    withChannelType(format.depth, [&]<class T>(T) {
        T* out = reinterpret_cast<T*>(bytes.data());
        for (const Pixel& pixel : frame.pixels) {
            for (const int c : channels) {
                if constexpr (std::is_integral_v<T>) {
                    // Clamping comes before scaling so that the cast cannot overflow T. In 8 bits,
                    // 0.5 becomes 127.5 and rounds to 128, while 1.7 becomes 255. The
                    // floating-point branch below does not clamp, so values beyond 0 to 1 pass
                    // through.
                    constexpr float kTop = std::numeric_limits<T>::max();
                    *out++ = static_cast<T>(std::lround(std::clamp(pixel[c], 0.0f, 1.0f) * kTop));
                } else {
                    *out++ = static_cast<T>(pixel[c]);
                }
            }
        }
    });
    return bytes;
}

Frame unpack(const void* data, int width, int height, const ClipFormat& format) {
    // Alpha starts at 1 and is overwritten only if the format carries it, which is how RGB comes
    // back opaque.
    Frame frame(width, height, {0, 0, 0, 1});
    const std::vector<int> channels = channelsOf(format);
    withChannelType(format.depth, [&]<class T>(T) {
        const T* in = static_cast<const T*>(data);
        for (Pixel& pixel : frame.pixels) {
            for (const int c : channels) {
                if constexpr (std::is_integral_v<T>) {
                    // Dividing by the top value undoes the scaling in pack up to rounding: 128 in
                    // 8 bits returns as 128 / 255, about 0.502.
                    pixel[c] = static_cast<float>(*in++) / std::numeric_limits<T>::max();
                } else {
                    pixel[c] = static_cast<float>(*in++);
                }
            }
            if (channels.size() == 1) pixel = {pixel[3], pixel[3], pixel[3], pixel[3]};
        }
    });
    return frame;
}

void requireSuccess(cl_int status, const std::string& what) {
    if (status != CL_SUCCESS) throw std::runtime_error("OpenCL: " + what + " [" + std::to_string(status) + "]");
}

OpenCLDevice::OpenCLDevice(cl_command_queue_properties queueProperties) : _session(cl::openSession(queueProperties)) {
    // The session reports failure through its status, which becomes an exception here, so a
    // constructed device has a session that opened successfully.
    requireSuccess(_session.status, _session.failure);
}

cl::Memory OpenCLDevice::upload(const void* data, size_t bytes) const {
    cl_int status = CL_SUCCESS;
    // CL_MEM_COPY_HOST_PTR copies the bytes during the call, so the caller may free `data`
    // afterwards. The const_cast is there because the OpenCL signature takes a non-const pointer.
    cl::Memory buffer(
        clCreateBuffer(context(), CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, bytes, const_cast<void*>(data), &status));
    requireSuccess(status, "Unable to create a buffer");
    return buffer;
}

void OpenCLDevice::download(cl_mem buffer, void* data, size_t bytes) const {
    requireSuccess(clFinish(queue()), "Unable to finish the queue");
    // CL_TRUE makes the read blocking, so `data` is filled on return and no event has to be
    // tracked.
    requireSuccess(clEnqueueReadBuffer(queue(), buffer, CL_TRUE, 0, bytes, data, 0, nullptr, nullptr),
                   "Unable to read a buffer");
}

Frame OpenCLDevice::download(cl_mem buffer, int width, int height) const {
    Frame frame(width, height);
    download(buffer, frame.pixels.data(), frame.bytes());
    return frame;
}

OpenCLDevice::FrameBuffers OpenCLDevice::frameBuffers(size_t bytes) const {
    {
        const std::lock_guard lock(_keptMutex);
        // Looking at the last pair is enough, because keep leaves pairs of only one size in the
        // store.
        if (!_kept.empty() && _kept.back().bytes == bytes) {
            // Moving the pair out under the lock makes the caller its sole owner until keep
            // returns it. Its buffers still hold the pixels of an earlier frame.
            FrameBuffers buffers = std::move(_kept.back());
            _kept.pop_back();
            return buffers;
        }
    }
    // The lock is released by now, so creating buffers does not hold up other renders.
    cl_int status = CL_SUCCESS;
    FrameBuffers buffers{{}, {}, bytes};
    for (cl::Memory* buffer : {&buffers.source, &buffers.output}) {
        *buffer = cl::Memory(clCreateBuffer(context(), CL_MEM_READ_WRITE, bytes, nullptr, &status));
        requireSuccess(status, "Unable to create a buffer");
    }
    return buffers;
}

void OpenCLDevice::keep(FrameBuffers buffers) const {
    const std::lock_guard lock(_keptMutex);
    // Pairs of any other size are released here, so a change of frame size does not pile up
    // memory. frameBuffers relies on this when it checks just the last pair.
    std::erase_if(_kept, [&](const FrameBuffers& kept) { return kept.bytes != buffers.bytes; });
    _kept.push_back(std::move(buffers));
}

void OpenCLDevice::write(cl_mem buffer, const Frame& frame) const {
    cl_int status = CL_SUCCESS;
    // Invalidating tells OpenCL that the old contents need not be preserved, which is valid
    // because the copy overwrites the whole mapped range. The blocking map makes the pointer
    // usable at once.
    void* mapped = clEnqueueMapBuffer(queue(), buffer, CL_TRUE, CL_MAP_WRITE_INVALIDATE_REGION, 0, frame.bytes(), 0,
                                      nullptr, nullptr, &status);
    requireSuccess(status, "Unable to map a buffer");
    copyOnAllCores(mapped, frame.pixels.data(), frame.bytes());
    requireSuccess(clEnqueueUnmapMemObject(queue(), buffer, mapped, 0, nullptr, nullptr), "Unable to unmap a buffer");
}

void OpenCLDevice::read(cl_mem buffer, Frame& frame) const {
    // The plug-in's commands may still be running on this queue, so they must complete before the
    // output is mapped.
    requireSuccess(clFinish(queue()), "Unable to finish the queue");
    cl_int status = CL_SUCCESS;
    void* mapped =
        clEnqueueMapBuffer(queue(), buffer, CL_TRUE, CL_MAP_READ, 0, frame.bytes(), 0, nullptr, nullptr, &status);
    requireSuccess(status, "Unable to map a buffer");
    copyOnAllCores(frame.pixels.data(), mapped, frame.bytes());
    // `mapped` must not be touched from here on; the pixels are already in the frame.
    requireSuccess(clEnqueueUnmapMemObject(queue(), buffer, mapped, 0, nullptr, nullptr), "Unable to unmap a buffer");
}

MetalDevice::MetalDevice() : _device(mtl::Device::createSystemDefault()) {
    if (!_device) throw std::runtime_error("Metal: there is no device");
    _queue = _device.newCommandQueue();
}

mtl::Buffer MetalDevice::upload(const void* data, size_t bytes) const {
    // Shared storage gives the processor a pointer through contents(), which the copy below and
    // the later reading of results depend on.
    mtl::Buffer buffer = _device.newBuffer(bytes, mtl::StorageMode::Shared);
    if (!buffer) throw std::runtime_error("Metal: unable to create a buffer");
    std::memcpy(buffer.contents(), data, bytes);
    return buffer;
}

Frame MetalDevice::download(const mtl::Buffer& buffer, int width, int height) const {
    Frame frame(width, height);
    // There is no wait here, so work that writes to the buffer must have completed before the
    // call.
    std::memcpy(frame.pixels.data(), buffer.contents(), frame.bytes());
    return frame;
}

Frame renderFrame(Instance& instance, const Frame& source, const MetalDevice& device, double time) {
    const ClipFormat in = instance.clipFormat(kOfxImageEffectSimpleSourceClipName);
    const ClipFormat out = instance.clipFormat(kOfxImageEffectOutputClipName);
    // The output starts as zeros, so pixels that the plug-in leaves alone have a defined value.
    const std::vector<std::byte> packed = pack(source, in), blank(source.pixels.size() * out.pixelBytes());
    const mtl::Buffer from = device.upload(packed.data(), packed.size()),
                      to = device.upload(blank.data(), blank.size());
    instance
        .render({.source = ImageView::packed(from.get(), source.width, source.height, in),
                 .output = ImageView::packed(to.get(), source.width, source.height, out),
                 .time = time,
                 .metalQueue = device.queue().get()})
        .require("rendering");
    return unpack(to.contents(), source.width, source.height, out);
}

Frame renderFrame(Instance& instance, const Frame& source, const OpenCLDevice* device, double time) {
    if (device && !instance.rendersWithOpenCL()) throw std::invalid_argument("the plug-in does not render with OpenCL");
    const ClipFormat in = instance.clipFormat(kOfxImageEffectSimpleSourceClipName);
    const ClipFormat out = instance.clipFormat(kOfxImageEffectOutputClipName);
    // A null queue selects the host-memory path, where `from` and `to` are plain pointers; with a
    // device they are cl_mem handles.
    const auto render = [&](void* from, void* to) {
        instance
            .render({.source = ImageView::packed(from, source.width, source.height, in),
                     .output = ImageView::packed(to, source.width, source.height, out),
                     .time = time,
                     .openCLQueue = device ? device->queue() : nullptr})
            .require("rendering");
    };

    // The direct path below passes frame pixels as they lie in memory, which fits only the default
    // float RGBA. If either clip differs, both go through packed copies.
    if (in != ClipFormat{} || out != ClipFormat{}) {
        std::vector<std::byte> from = pack(source, in);
        std::vector<std::byte> to(source.pixels.size() * out.pixelBytes());
        if (!device) {
            render(from.data(), to.data());
        } else {
            const cl::Memory fromBuffer = device->upload(from.data(), from.size());
            const cl::Memory toBuffer = device->upload(to.data(), to.size());
            render(fromBuffer.get(), toBuffer.get());
            device->download(toBuffer.get(), to.data(), to.size());
        }
        return unpack(to.data(), source.width, source.height, out);
    }

    Frame output(source.width, source.height);
    if (!device) {
        // ImageView has one non-const pointer for inputs and outputs alike, hence the cast. The
        // plug-in works on the caller's own pixels here, so it must not write to its source.
        render(const_cast<Pixel*>(source.pixels.data()), output.pixels.data());
        return output;
    }
    OpenCLDevice::FrameBuffers buffers = device->frameBuffers(source.bytes());
    device->write(buffers.source.get(), source);
    render(buffers.source.get(), buffers.output.get());
    device->read(buffers.output.get(), output);
    // The pair goes back only after the output has been read, as another render may take it at
    // once. If an earlier step throws, the pair is released instead.
    device->keep(std::move(buffers));
    return output;
}

}  // namespace vl::host
