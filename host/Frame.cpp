#include "host/Frame.h"

#include <cstring>

namespace vl::host {

void requireSuccess(cl_int status, const std::string& what) {
    if (status != CL_SUCCESS) throw std::runtime_error("OpenCL: " + what + " [" + std::to_string(status) + "]");
}

OpenCLDevice::OpenCLDevice(cl_command_queue_properties queueProperties) : _session(cl::openSession(queueProperties)) {
    requireSuccess(_session.status, _session.failure);
}

cl::Memory OpenCLDevice::upload(const void* data, size_t bytes) const {
    cl_int status = CL_SUCCESS;
    cl::Memory buffer(
        clCreateBuffer(context(), CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, bytes, const_cast<void*>(data), &status));
    requireSuccess(status, "Unable to create a buffer");
    return buffer;
}

void OpenCLDevice::download(cl_mem buffer, void* data, size_t bytes) const {
    requireSuccess(clFinish(queue()), "Unable to finish the queue");
    requireSuccess(clEnqueueReadBuffer(queue(), buffer, CL_TRUE, 0, bytes, data, 0, nullptr, nullptr),
                   "Unable to read a buffer");
}

Frame OpenCLDevice::download(cl_mem buffer, int width, int height) const {
    Frame frame(width, height);
    download(buffer, frame.pixels.data(), frame.bytes());
    return frame;
}

MetalDevice::MetalDevice() : _device(mtl::Device::createSystemDefault()) {
    if (!_device) throw std::runtime_error("Metal: there is no device");
    _queue = _device.newCommandQueue();
}

mtl::Buffer MetalDevice::upload(const Frame& frame) const {
    mtl::Buffer buffer = _device.newBuffer(frame.bytes(), mtl::StorageMode::Shared);
    if (!buffer) throw std::runtime_error("Metal: unable to create a buffer");
    std::memcpy(buffer.contents(), frame.pixels.data(), frame.bytes());
    return buffer;
}

Frame MetalDevice::download(const mtl::Buffer& buffer, int width, int height) const {
    Frame frame(width, height);
    std::memcpy(frame.pixels.data(), buffer.contents(), frame.bytes());
    return frame;
}

Frame renderFrame(Instance& instance, const Frame& source, const MetalDevice& device, double time) {
    const mtl::Buffer from = device.upload(source), to = device.upload(Frame(source.width, source.height));
    instance
        .render({.source = ImageView::packed(from.get(), source.width, source.height),
                 .output = ImageView::packed(to.get(), source.width, source.height),
                 .time = time,
                 .metalQueue = device.queue().get()})
        .require("rendering");
    return device.download(to, source.width, source.height);
}

Frame renderFrame(Instance& instance, const Frame& source, const OpenCLDevice* device, double time) {
    const auto render = [&](void* from, void* to) {
        instance
            .render({.source = ImageView::packed(from, source.width, source.height),
                     .output = ImageView::packed(to, source.width, source.height),
                     .time = time,
                     .openCLQueue = device ? device->queue() : nullptr})
            .require("rendering");
    };

    Frame output(source.width, source.height);
    if (!device) {
        render(const_cast<Pixel*>(source.pixels.data()), output.pixels.data());
        return output;
    }
    const cl::Memory from = device->upload(source);
    const cl::Memory to = device->upload(output);
    render(from.get(), to.get());
    device->download(to.get(), output.pixels.data(), output.bytes());
    return output;
}

}  // namespace vl::host
