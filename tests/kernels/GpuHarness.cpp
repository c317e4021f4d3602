/*
 * Turns expressions into a small OpenCL kernel, runs it and brings the results back as a frame.
 * Both evaluate and expectValues write statements and hand them to run, which assembles, builds,
 * uploads, executes and downloads. One buffer serves as input and output, so the kernel copies its
 * pixel into `in` before any statement overwrites it. evaluate uses one work item per pixel;
 * expectValues uses a single one that writes every case.
 */
#include "tests/kernels/GpuHarness.h"

#include <fstream>

#include "engine/OpenCLCalls.h"
#include "engine/assembler/ProgramAssembler.h"

namespace vl::test {
namespace {

// The overloads pad with zeros, so unused components read as 0 whatever type an expression has.
constexpr const char* kPrelude = R"(
#define WIDEN float4 __attribute__((overloadable)) widen
WIDEN(int v) { return (float4)(v, 0, 0, 0); }
WIDEN(float v) { return (float4)(v, 0, 0, 0); }
WIDEN(float2 v) { return (float4)(v, 0, 0); }
WIDEN(float3 v) { return (float4)(v, 0); }
WIDEN(float4 v) { return v; }
WIDEN(int4 v) { return convert_float4(v); }
#define V2(x, y) ((float2)(x, y))
#define V3(x, y, z) ((float3)(x, y, z))
)";

/// Runs `statements` once for each of the first `threads` pixels, with `in`, `out` and the index `i` in scope.
Frame run(const std::vector<std::string>& headers, const std::string& statements, const Frame& inputs, size_t threads) {
    const std::string text = assembleTestProgram(
        headers, kPrelude + ("__kernel void test(__global float4* out) {\n"
                             "const int i = get_global_id(0); const float4 in = out[i]; float m[3][3];\n" +
                             statements + "}\n"));
    const ProgramBuild build = buildProgram(device().context(), device().id(), text.c_str());
    host::requireSuccess(build.status, build.buildLog);
    const cl::Kernel kernel(clCreateKernel(build.program.get(), "test", nullptr));
    const cl::Memory buffer = device().upload(inputs);
    // Groups of one fit any number of work items, including the single one of expectValues.
    const size_t groupSize = 1;
    host::requireSuccess(setKernelArguments(kernel.get(), 0, buffer.get()), "binding");
    host::requireSuccess(
        clEnqueueNDRangeKernel(device().queue(), kernel.get(), 1, nullptr, &threads, &groupSize, 0, nullptr, nullptr),
        "running");
    return device().download(buffer.get(), inputs.width, inputs.height);
}

}  // namespace

std::string assembleTestProgram(const std::vector<std::string>& headers, const std::string& body) {
    const auto entry = scratchFolder() / "TestKernel.cl";
    {
        // The inner block closes the stream, so the whole text is on disk before assembleProgram
        // reads the file.
        std::ofstream file(entry);
        for (const std::string& header : headers) file << "#include \"" << header << ".h\"\n";
        file << body;
    }
    const auto folders = splitText(GPU_SOURCE_FOLDERS, ':');
    return assembleProgram(entry, {folders.begin(), folders.end()});
}

Frame evaluate(const std::vector<std::string>& headers, const std::string& expression, const Frame& inputs) {
    return run(headers, "out[i] = widen(" + expression + ");\n", inputs, inputs.pixels.size());
}

void expectValues(const std::vector<std::string>& headers, double tolerance, const std::vector<Case>& cases) {
    std::string statements;
    for (size_t i = 0; i < cases.size(); ++i) {
        // All cases share one kernel and its matrix `m`, so a case must fill `m` before reading
        // it.
        statements += "out[" + std::to_string(i) + "] = widen(" + cases[i].expression + ");\n";
    }
    const Frame results = run(headers, statements, Frame(static_cast<int>(cases.size()), 1), 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Only the listed components are compared, and there can be no more than four.
        for (size_t c = 0; c < cases[i].expected.size(); ++c) {
            const double expected = cases[i].expected[c];
            EXPECT_NEAR(results.pixels[i][c], expected, tolerance * std::max(1.0, std::abs(expected)))
                << "component " << c << " of " << cases[i].expression;
        }
    }
}

}  // namespace vl::test
