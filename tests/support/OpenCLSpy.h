// Watches the OpenCL calls of a whole process, a loaded bundle's included, and can make them fail. A program that links
// this defines the watched functions itself, ahead of the OpenCL library, and passes each call on.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/OpenCL.h"

namespace vl::test {

/// Watches while it lives; there is one at a time. Read it only while no other thread uses OpenCL.
struct OpenCLSpy {
    OpenCLSpy();
    ~OpenCLSpy();

    struct Command {
        std::string name;  ///< The kernel's, or "copy" between buffers.
        cl::Event event;
    };

    /// The names of the commands since the last call.
    std::vector<std::string> takeCommands();

    std::map<std::string, int> calls;  ///< By function name; "clCreateBuffer in place" counts buffers on host memory.
    /// Functions that are to fail with CL_OUT_OF_RESOURCES: "clCreateImage" every time, "clCreateBuffer of N bytes"
    /// for buffers of that size, "clEnqueueNDRangeKernel NAME" for one kernel, "clBuildProgram TEXT" for the programs
    /// whose source has that text, "clGetKernelInfo attributes" for a kernel's attributes.
    std::set<std::string> failing;
    std::vector<Command> commands;
    std::vector<cl::Context> contexts;  ///< Each one that was created, with one reference of the spy's own.
    bool keepsContexts = true;          ///< Whether to keep them there, which keeps them alive.
    std::mutex mutex;
};

}  // namespace vl::test
