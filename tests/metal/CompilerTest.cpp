/*
 * Compiles Metal texts on the system's default device and checks whether a library or an error
 * description comes back; nothing is dispatched. The passing side takes the embedded programs, one
 * assembled from the host's layout header, and a small kernel written out here. The failing side
 * is a table of short texts, each with a piece of the error it must cause. Both sides go through
 * one helper, which returns the library and the error together so that a failed check can print
 * the reason.
 */
#include <fstream>
#include <regex>

#include "EmbeddedPrograms.h"
#include "engine/assembler/ProgramAssembler.h"
#include "platform/Metal.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using testing::HasSubstr;

// Ends in a newline because a preprocessor directive may follow it, and a directive must start its
// own line.
constexpr const char* kHead = "#include <metal_stdlib>\nusing namespace metal;\n";

/// The library of the text, or the compiler's description of why there is none.
struct Compiled {
    mtl::Library library;
    std::string error;
};

Compiled compile(const std::string& text) {
    Compiled result;
    result.library = mtl::Device::createSystemDefault().newLibrary(text.c_str(), {}, result.error);
    return result;
}

TEST(MetalPrograms, EveryEmbeddedMetalTextCompilesWithItsEntryKernels) {
    int count = 0;
    for (const EmbeddedProgram& program : embeddedPrograms()) {
        const std::string text = program.text, name = program.name;
        if (name.ends_with("OpenCLSource")) continue;
        // Counted before compiling, so a text that fails to compile still counts towards the
        // minimum at the end.
        ++count;
        const Compiled compiled = compile(text);
        EXPECT_TRUE(compiled.library) << name << " does not compile:\n" << compiled.error;
        // Without a library there are no functions to look up; going on to the next program lets
        // one run report all the broken ones.
        if (!compiled.library) continue;
        // Entry kernels written out or made by a macro of the vocabulary, at the start of a line.
        const std::regex entry("\n(?:(?:__KERNEL__|kernel) void |__COLOR_TOOL_KERNEL\\w*__\\()(\\w+)[(,]");
        // Group 1 is the kernel's name: "\nkernel void blurKernel(" gives blurKernel. The iterator
        // points into both the text and the pattern, so each must be a named object that outlives
        // the loop.
        for (std::sregex_iterator i(text.begin(), text.end(), entry), end; i != end; ++i) {
            EXPECT_TRUE(compiled.library.newFunction((*i)[1].str().c_str())) << name << " lacks " << (*i)[1];
        }
    }
    // Guards against passing with nothing checked, as would happen if the list were empty or the
    // name filter skipped everything.
    EXPECT_GE(count, 7);
}

// Compiling is the whole test: the program consists of the header alone, so a mismatch can show up
// only as a compile error.
TEST(MetalPrograms, TheParameterStructsHaveTheHostsLayout) {
    const auto entry = scratchFolder() / "LayoutKernel.metal";
    // The unnamed stream is destroyed at the end of this statement, which writes the file out and
    // closes it before the assembler reads it.
    std::ofstream(entry) << "#include \"param_layout.h\"\n";
    const auto folders = splitText(GPU_SOURCE_FOLDERS, ':');
    const Compiled compiled = compile(assembleProgram(entry, {folders.begin(), folders.end()}));
    EXPECT_TRUE(compiled.library) << compiled.error;
}

TEST(MetalCompiler, RefusesWhatMetalRefusesWithTheFileAndLine) {
    const struct {
        const char* text;
        // Matched as a substring, so a row may give the full position or just the message. In the
        // row with the undeclared 'y', 99 characters stand before it, hence column 100.
        const char* error;
    } cases[] = {
        {"float twice(double x) { return 2 * x; }", "Shape.metal:3: error: 'double' is not supported in Metal"},
        {"float first(float* p) { return p[0]; }",
         "Shape.metal:3: error: the parameter 'p' of 'first' is a pointer, reference or array without an address "
         "space"},
        {"void set(float& x) { x = 1; }", "the parameter 'x' of 'set' is a pointer"},
        {"float trace(float m[3][3]) { return m[0][0]; }", "the parameter 'm' of 'trace' is a pointer"},
        {"kernel float k(device float* out [[buffer(0)]]) { return 0; }", "Shape.metal:3: error: a kernel must return"},
        {"kernel void k(device float* out) {}", "the argument 'out' of 'k' has no binding attribute"},
        {"int fact(int n) { return n < 2 ? 1 : n * fact(n - 1); }", "'fact' is recursive, which Metal does not allow"},
        {"int odd(int n);\nint even(int n) { return n == 0 ? 1 : odd(n - 1); }\nint odd(int n) { return n == 0 ? 0 : "
         "even(n - 1); }",
         "'even' is recursive"},
        {"kernel void k(constant float p [[buffer(1)]]) {}",
         "the argument 'p' of 'k' must be a pointer or a reference"},
        {"kernel void k(device float* out [[buffer(0)]], uint2 id [[thread_position_in_grid]]) { out[id.x] = y; }",
         "Shape.metal:3:100: error: use of undeclared identifier 'y'"},
        {"kernel void k(device float* out [[buffer(0)]]) { out[0] = float2(1, 2, 3).x; }",
         "a vector constructor needs as many components as the vector has"},
    };
    for (const auto& [text, error] : cases) {
        // The directive gives the next line the number 3, so the first line of each text is
        // reported as Shape.metal:3 however long the head is.
        const Compiled compiled = compile(kHead + std::string("#line 3 \"Shape.metal\"\n") + text + "\n");
        EXPECT_FALSE(compiled.library) << text;
        EXPECT_THAT(compiled.error, HasSubstr(error)) << text;
    }
}

TEST(MetalCompiler, AcceptsEveryAddressSpaceAndFindsFunctionsByName) {
    // The text uses constant, thread, device and threadgroup memory, both as declarations and as
    // parameters of plain functions, so a rule that refuses too much fails here.
    const Compiled compiled = compile(kHead + std::string(R"(
constant float kScale[2] = {2.0f, 3.0f};
float scaled(thread float& x, constant float* scale) { return x * scale[1]; }
void store(device float* out, threadgroup float* shared) { out[0] = shared[0]; }
kernel void scale(device float* out [[buffer(8)]], constant int& width [[buffer(11)]],
                  uint2 id [[thread_position_in_grid]]) {
    threadgroup float shared[4];
    float x = out[id.x];
    shared[0] = scaled(x, kScale);
    store(out, shared);
}
)"));
    ASSERT_TRUE(compiled.library) << compiled.error;
    EXPECT_TRUE(compiled.library.newFunction("scale"));
    EXPECT_FALSE(compiled.library.newFunction("scaled")) << "only kernels are functions of a library";
}

}  // namespace
}  // namespace vl::test
