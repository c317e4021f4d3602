// The floor that memory sets: a kernel that only reads and writes each float4 pixel once.
#pragma once

#include "host/Frame.h"

namespace vl::bench {

// The constructor does all the preparation, so that a pass is just the kernel's launch and the
// wait for it. The device is held by reference and has to outlive the floor.
class Floor {
public:
    Floor(const host::OpenCLDevice& device, size_t pixels) : _device(device), _pixels(pixels) {
        const char* text =
            "__kernel void move(__global const float4* in, __global float4* out) {"
            "    out[get_global_id(0)] = in[get_global_id(0)];"
            "}";
        cl_int status = CL_SUCCESS;
        _program = cl::Program(clCreateProgramWithSource(device.context(), 1, &text, nullptr, &status));
        host::requireSuccess(status, "creating the floor");
        host::requireSuccess(clBuildProgram(_program.get(), 0, nullptr, nullptr, nullptr, nullptr),
                             "building the floor");
        _kernel = cl::Kernel(clCreateKernel(_program.get(), "move", &status));
        host::requireSuccess(status, "creating the floor's kernel");
        // Four floats of 4 bytes make 16 bytes per pixel: 33177600 bytes for each buffer at 1920 x
        // 1080.
        const std::vector<float> zeros(4 * pixels);
        _in = device.upload(zeros.data(), 16 * pixels);
        _out = device.upload(zeros.data(), 16 * pixels);
        // OpenCL copies the handle from the address it is given, so locals will do. The buffers
        // themselves stay in members because the kernel uses them in every later pass.
        const cl_mem in = _in.get(), out = _out.get();
        clSetKernelArg(_kernel.get(), 0, sizeof in, &in);
        clSetKernelArg(_kernel.get(), 1, sizeof out, &out);
    }

    /// One pass over the frame, waited for.
    void pass() const {
        // One work item per pixel; with no local size given, the OpenCL implementation picks the
        // work-groups.
        host::requireSuccess(
            clEnqueueNDRangeKernel(_device.queue(), _kernel.get(), 1, nullptr, &_pixels, nullptr, 0, nullptr, nullptr),
            "running the floor");
        clFinish(_device.queue());
    }

    /// One pass, waited for; the kernel's own time as the queue's profiling tells it, in milliseconds.
    double timedPass() const {
        cl_event done = nullptr;
        host::requireSuccess(
            clEnqueueNDRangeKernel(_device.queue(), _kernel.get(), 1, nullptr, &_pixels, nullptr, 0, nullptr, &done),
            "running the floor");
        const cl::Event event(done);
        // The start and end times can be queried only once the command has completed.
        clWaitForEvents(1, &done);
        cl_ulong start = 0, end = 0;
        // On a queue made without CL_QUEUE_PROFILING_ENABLE this query fails, and the message says
        // why.
        host::requireSuccess(clGetEventProfilingInfo(done, CL_PROFILING_COMMAND_START, sizeof start, &start, nullptr),
                             "timing the floor; the queue needs profiling");
        clGetEventProfilingInfo(done, CL_PROFILING_COMMAND_END, sizeof end, &end, nullptr);
        // Profiling counts nanoseconds: a difference of 2500000 becomes 2.5 ms.
        return static_cast<double>(end - start) / 1e6;
    }

private:
    const host::OpenCLDevice& _device;
    size_t _pixels;
    cl::Program _program;
    cl::Kernel _kernel;
    cl::Memory _in, _out;
};

}  // namespace vl::bench
