/*
 * Runs small kernels through the Metal interface and compares what they leave in shared buffers
 * with values worked out by hand. pipelineOf() compiles the source, bufferOf() and valuesOf()
 * carry vectors to and from the device, and runOnce() encodes, commits and waits, so that results
 * may be read when it returns. All tests share one device. Errors are read from the finished
 * command buffer, and the test of commit order uses a single queue of its own.
 */
#include <cstring>
#include <numeric>

#include "platform/Metal.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using testing::HasSubstr;

// The device is made at the first call and kept, so that buffers, pipelines and queues all come
// from the same one.
const mtl::Device& gpu() {
    static const mtl::Device device = mtl::Device::createSystemDefault();
    return device;
}

// Adds the Metal prologue to the body, compiles it and looks up the named kernel. An expectation
// is used because ASSERT_TRUE cannot stand in a function that returns a value, so after a failed
// compile an empty pipeline is returned by hand.
mtl::ComputePipelineState pipelineOf(const std::string& body, const char* name) {
    std::string error;
    const mtl::Library library =
        gpu().newLibrary(("#include <metal_stdlib>\nusing namespace metal;\n" + body).c_str(), {}, error);
    EXPECT_TRUE(library) << error;
    if (!library) return {};
    const mtl::ComputePipelineState pipeline = gpu().newComputePipelineState(library.newFunction(name), error);
    EXPECT_TRUE(pipeline) << error;
    return pipeline;
}

template <class T>
mtl::Buffer bufferOf(const std::vector<T>& values) {
    // Shared storage lets the processor fill and read the memory directly. The values are copied
    // byte by byte, so T must be a plain type with the same layout as in the kernel.
    mtl::Buffer buffer = gpu().newBuffer(values.size() * sizeof(T), mtl::StorageMode::Shared);
    std::memcpy(buffer.contents(), values.data(), values.size() * sizeof(T));
    return buffer;
}

template <class T>
std::vector<T> valuesOf(const mtl::Buffer& buffer) {
    // The count comes from the length of the buffer, so T must be the type the kernel wrote. The
    // call is meaningful once the commands that write the buffer have completed.
    const T* begin = static_cast<const T*>(buffer.contents());
    return {begin, begin + buffer.length() / sizeof(T)};
}

/// Encodes into one command buffer on a queue of its own, commits it and waits.
mtl::CommandBuffer runOnce(const std::function<void(mtl::CommandBuffer&)>& encode) {
    const mtl::CommandQueue queue = gpu().newCommandQueue();
    mtl::CommandBuffer commands = queue.commandBuffer();
    // The callback has to end each encoder it opens before it returns, since the commit follows at
    // once.
    encode(commands);
    commands.commit();
    // A commit only hands the work over. Without the wait, the status and the buffers could be
    // read before the kernel has run.
    commands.waitUntilCompleted();
    return commands;
}

TEST(MetalBackEnd, AThreadSeesItsPositionsAndEveryBindingAtItsSlot) {
    const mtl::ComputePipelineState pipeline = pipelineOf(R"(
struct Scale { float factor; int offset; };
kernel void ids(device uint4* out [[buffer(3)]], const device float* in [[buffer(0)]],
                constant Scale& scale [[buffer(12)]], uint2 grid [[thread_position_in_grid]],
                uint2 local [[thread_position_in_threadgroup]], uint2 group [[threadgroup_position_in_grid]],
                uint index [[thread_index_in_threadgroup]], uint2 size [[threads_per_grid]]) {
    const uint i = grid.y * size.x + grid.x;
    out[i] = uint4(local.x + 10 * local.y, group.x + 10 * group.y, index, uint(in[i] * scale.factor) + scale.offset);
})",
                                                          "ids");
    const mtl::Buffer in = bufferOf(std::vector<float>(6 * 4, 2.0f));
    // Every thread writes a uint4, so there are four numbers for each of the 6 × 4 threads.
    const mtl::Buffer out = bufferOf(std::vector<unsigned>(6 * 4 * 4));
    // The fields have the order and sizes of Scale in the kernel. With an input of 2, the last
    // number of each thread is 2 * 3 + 1 = 7.
    const struct {
        float factor;
        int offset;
    } scale{3, 1};
    const mtl::CommandBuffer done = runOnce([&](mtl::CommandBuffer& commands) {
        mtl::ComputeCommandEncoder encoder = commands.computeCommandEncoder();
        encoder.setComputePipelineState(pipeline);
        encoder.setBuffer(in, 0, 0);
        encoder.setBuffer(out, 0, 3);
        encoder.setBytes(&scale, sizeof scale, 12);
        // The first size counts groups and the second the threads in a group: 3 × 2 groups of 2 ×
        // 2 threads make the 6 × 4 grid.
        encoder.dispatchThreadgroups({3, 2, 1}, {2, 2, 1});
        encoder.endEncoding();
    });
    ASSERT_EQ(done.status(), mtl::CommandBufferStatus::Completed) << done.errorDescription();
    // The numbers of thread (x, y) start at 4 * (y * 6 + x), which is 92 for thread (5, 3). Its
    // local position gives 1 + 10 = 11, its group 2 + 10 = 12 and its index 1 * 2 + 1 = 3.
    const std::vector<unsigned> ids = valuesOf<unsigned>(out);
    // Thread (5, 3): local (1, 1), group (2, 1), index 3 in its group.
    EXPECT_THAT(std::vector<unsigned>(ids.begin() + 4 * (3 * 6 + 5), ids.begin() + 4 * (3 * 6 + 6)),
                testing::ElementsAre(11, 12, 3, 7));
}

TEST(MetalBackEnd, AGroupSharesItsMemoryAndMeetsAtItsBarriers) {
    // Each group reverses its stretch of the row through threadgroup memory, twice over a barrier.
    const mtl::ComputePipelineState pipeline = pipelineOf(R"(
void swap_through(threadgroup float* shared, device float* data, uint i, uint n) {
    shared[i] = data[i];
    threadgroup_barrier(mem_flags::mem_threadgroup);
    data[i] = shared[n - 1 - i] + 1.0f;
    threadgroup_barrier(mem_flags::mem_threadgroup);
}
kernel void reverse(device float* data [[buffer(0)]], uint i [[thread_position_in_threadgroup]],
                    uint group [[threadgroup_position_in_grid]], uint n [[threads_per_threadgroup]]) {
    threadgroup float shared[256];
    for (int round = 0; round < 3; ++round) swap_through(shared, data + group * n, i, n);
})",
                                                          "reverse");
    // There are 64 groups of 256 threads, with one value for each thread. In the kernel the first
    // barrier makes sure that the mirrored slot is filled before it is read, and the second that
    // no thread starts the next round while others still read this one.
    std::vector<float> values(64 * 256);
    std::iota(values.begin(), values.end(), 0.0f);
    const mtl::Buffer data = bufferOf(values);
    const mtl::CommandBuffer done = runOnce([&](mtl::CommandBuffer& commands) {
        mtl::ComputeCommandEncoder encoder = commands.computeCommandEncoder();
        encoder.setComputePipelineState(pipeline);
        encoder.setBuffer(data, 0, 0);
        encoder.dispatchThreadgroups({64, 1, 1}, {256, 1, 1});
        encoder.endEncoding();
    });
    ASSERT_EQ(done.status(), mtl::CommandBufferStatus::Completed) << done.errorDescription();
    const std::vector<float> reversed = valuesOf<float>(data);
    // 97 shares no factor with 256, so the samples fall on different places in the groups.
    for (int i = 0; i < 64 * 256; i += 97) {
        const int group = i / 256, place = i % 256;
        // Each of the three rounds reverses the group and adds 1. For i = 97 the source is place
        // 255 - 97 = 158 of group 0, so the result is 158 + 3 = 161.
        EXPECT_EQ(reversed[i], values[group * 256 + 255 - place] + 3) << i;  // An odd number of reversals.
    }
}

TEST(MetalBackEnd, TexturesAreReadWrittenAndSampledWithTheirMipLevels) {
    // A 4 × 2 texture: level 0 holds x² + 10 y in every channel, so that level 1 holds 5.5 and 11.5.
    const mtl::Texture texture = gpu().newTexture({.width = 4, .height = 2, .mipmapLevelCount = 3});
    ASSERT_TRUE(texture);
    EXPECT_FALSE(gpu().newTexture({.width = 4, .height = 2, .mipmapLevelCount = 4})) << "4 × 2 has 3 levels";
    std::vector<float> texels;
    for (int y = 0; y < 2; ++y) {
        // Each value is inserted four times, once for each channel of the texel.
        for (int x = 0; x < 4; ++x) texels.insert(texels.end(), 4, float(x * x + 10 * y));
    }
    const mtl::Buffer source = bufferOf(texels);
    // The view covers levels 0 and 1 of the three. This is why the kernel counts 2 levels and why
    // its request for level 7 ends at level 1.
    const mtl::Texture view = texture.newTextureView(0, 2);
    EXPECT_EQ(view.mipmapLevelCount(), 2);
    // A view of more levels than the texture has comes back empty.
    EXPECT_FALSE(texture.newTextureView(0, 4));

    const mtl::ComputePipelineState pipeline = pipelineOf(R"(
constexpr sampler pixels(coord::pixel, address::clamp_to_edge, filter::linear);
constexpr sampler normalized(coord::normalized, address::clamp_to_edge, filter::linear, mip_filter::linear);
kernel void probe(texture2d<float, access::sample> in [[texture(0)]], texture2d<float, access::write> out [[texture(1)]],
                  device float* results [[buffer(0)]]) {
    results[0] = in.sample(pixels, float2(1.5f, 0.5f)).x;            // texel (1, 0)
    results[1] = in.sample(pixels, float2(2.0f, 1.0f)).x;            // between four texels
    results[2] = in.sample(pixels, float2(-3.0f, 9.0f)).x;           // clamped to (0, 1)
    results[3] = in.sample(normalized, float2(0.375f, 0.5f), level(1.0f)).x;  // a quarter of the way to texel 1
    results[4] = in.sample(normalized, float2(0.375f, 0.5f), level(0.5f)).x;  // halfway between levels 0 and 1
    results[5] = in.sample(normalized, float2(0.375f, 0.5f), level(7.0f)).x;  // the view's last level
    results[6] = float(in.get_num_mip_levels());
    results[7] = float(in.get_width(1));
    out.write(float4(5.0f), uint2(3, 1));
})",
                                                          "probe");
    const mtl::Texture written = gpu().newTexture({.width = 4, .height = 2});
    const mtl::Buffer results = bufferOf(std::vector<float>(8));
    // Four floats hold the single texel that is copied back.
    const mtl::Buffer back = bufferOf(std::vector<float>(4));
    const mtl::CommandBuffer done = runOnce([&](mtl::CommandBuffer& commands) {
        mtl::BlitCommandEncoder blit = commands.blitCommandEncoder();
        // A texel of four floats takes 16 bytes, so a row takes 64 and the image 128. The copy
        // must come before the mipmaps, which are made from level 0.
        blit.copyBufferToTexture(source, 0, 4 * 16, 4 * 16 * 2, {4, 2, 1}, texture, 0, 0, {0, 0, 0});
        blit.generateMipmaps(view);
        blit.endEncoding();
        // The blit encoder has been ended by now, because a command buffer takes one open encoder
        // at a time.
        mtl::ComputeCommandEncoder encoder = commands.computeCommandEncoder();
        encoder.setComputePipelineState(pipeline);
        encoder.setTexture(view, 0);
        encoder.setTexture(written, 1);
        encoder.setBuffer(results, 0, 0);
        encoder.dispatchThreadgroups({1, 1, 1}, {1, 1, 1});
        encoder.endEncoding();
        blit = commands.blitCommandEncoder();
        // Fetches just texel (3, 1), the one that the kernel writes.
        blit.copyTextureToBuffer(written, 0, 0, {3, 1, 0}, {1, 1, 1}, back, 0, 16, 16);
        blit.endEncoding();
    });
    // On level 1 the position is 0.375 * 2 = 0.75, a quarter of the way from the first texel
    // centre at 0.5 to the second at 1.5, which gives 5.5 + 0.25 * 6 = 7. Level 0.5 mixes this
    // with the 6 of level 0, and the level beyond the end gives 7 again.
    ASSERT_EQ(done.status(), mtl::CommandBufferStatus::Completed) << done.errorDescription();
    // On level 0 the position is column 1, halfway between rows: (1 + 11) / 2.
    EXPECT_THAT(valuesOf<float>(results),
                testing::ElementsAre(1, (1 + 4 + 11 + 14) / 4.0f, 10, 5.5f + 0.25f * 6, (6 + 7) / 2.0f, 7, 2, 2));
    EXPECT_THAT(valuesOf<float>(back), testing::Each(5.0f));
}

TEST(MetalBackEnd, ACommandBufferFailsAtAnArgumentThatIsNotBoundAndStopsThere) {
    const mtl::ComputePipelineState pipeline = pipelineOf(R"(
kernel void add(device float* out [[buffer(0)]], constant float& amount [[buffer(5)]]) { out[0] += amount; })",
                                                          "add");
    // Starting from 1, the final value tells how many dispatches took effect, since each adds 2.
    const mtl::Buffer out = bufferOf(std::vector<float>{1});
    const float amount = 2;
    const auto run = [&](bool bindAmount) {
        return runOnce([&](mtl::CommandBuffer& commands) {
            // The label opens the error message that is expected below.
            commands.setLabel("Adding");
            mtl::ComputeCommandEncoder encoder = commands.computeCommandEncoder();
            encoder.setComputePipelineState(pipeline);
            encoder.setBuffer(out, 0, 0);
            if (bindAmount) encoder.setBytes(&amount, sizeof amount, 5);
            encoder.dispatchThreadgroups({1, 1, 1}, {1, 1, 1});
            // This replaces the binding at slot 5 for the second dispatch and leaves the first as
            // it was encoded.
            encoder.setBytes(&amount, 2, 5);  // too short for a float
            encoder.dispatchThreadgroups({1, 1, 1}, {1, 1, 1});
            encoder.endEncoding();
        });
    };
    // The first dispatch already lacks its argument, so this buffer leaves the value at 1.
    const mtl::CommandBuffer unbound = run(false);
    EXPECT_EQ(unbound.status(), mtl::CommandBufferStatus::Error);
    EXPECT_EQ(unbound.errorDescription(), "Adding: the argument 'amount' of add at buffer(5) is not bound");
    // Here the first dispatch runs and the second fails: 1 + 2 = 3. A further dispatch that took
    // effect would have given 5.
    const mtl::CommandBuffer tooShort = run(true);
    EXPECT_THAT(tooShort.errorDescription(), HasSubstr("is bound to 2 bytes, less than its type's 4"));
    EXPECT_EQ(valuesOf<float>(out), std::vector<float>{3}) << "only the first dispatch of the second buffer ran";

    // Neither encoder is ended, and the second is requested while the first is open. The mistake
    // is reported by the command buffer after the wait.
    const mtl::CommandBuffer misused = runOnce([&](mtl::CommandBuffer& commands) {
        commands.computeCommandEncoder();
        commands.blitCommandEncoder();
    });
    EXPECT_THAT(misused.errorDescription(), HasSubstr("an encoder was made while another was open"));
}

TEST(MetalBackEnd, AQueueRunsItsCommandBuffersInTheOrderOfTheirCommits) {
    const mtl::CommandQueue queue = gpu().newCommandQueue();
    std::vector<float> values(1 << 20);
    std::iota(values.begin(), values.end(), 0.0f);
    // b and c start as zeros, so c can match the values only if the copy into b was finished
    // before the copy out of it began.
    const mtl::Buffer a = bufferOf(values), b = bufferOf(std::vector<float>(values.size()));
    const mtl::Buffer c = bufferOf(std::vector<float>(values.size()));
    std::vector<mtl::CommandBuffer> committed;
    for (const auto& [from, to] : {std::pair{&a, &b}, {&b, &c}}) {
        mtl::CommandBuffer commands = queue.commandBuffer();
        mtl::BlitCommandEncoder blit = commands.blitCommandEncoder();
        blit.copyBuffer(*from, 0, *to, 0, a.length());
        blit.endEncoding();
        commands.commit();
        // The handle is kept so that the status can be asked for after the commit.
        committed.push_back(commands);
    }
    // Only the last buffer is waited for. The first must then have completed as well, because the
    // queue keeps the order of commits.
    committed.back().waitUntilCompleted();
    EXPECT_EQ(committed.front().status(), mtl::CommandBufferStatus::Completed);
    EXPECT_EQ(valuesOf<float>(c), values);
}

}  // namespace
}  // namespace vl::test
