/*
 * Encodes a two-dimensional FFT as two rounds of one step, which transforms rows and transposes
 * the result. A forward transform may first pack the image into a padded field, and an inverse may
 * finally unpack the field into the image; both are left out when image and field coincide.
 * Initialize has to succeed before Execute, since it makes the pipelines, the tables and the two
 * field-sized buffers that the passes share. Each pass reads what the one before it wrote, so the
 * dispatches have to take effect in the order they are encoded.
 */
#include <cstring>

#include "EmbeddedPrograms.h"
#include "engine/FFTMetalKernel.h"
#include "engine/FFTTables.h"
#include "engine/Sizes.h"
#include "platform/Log.h"

namespace vl {
namespace {

// The program's threadgroup arrays are made for these group sizes.
constexpr size_t kTileSide = 16;
constexpr size_t kTransposeSide = 32;
// Serves as both the threads in a group and the number of groups in the partial reduction, so that
// its 256 results exactly fill the one group of the final reduction.
constexpr size_t kReduceThreads = 256;
// An upper limit: a row shorter than this gets one thread per element.
constexpr size_t kRowThreads = 128;

// Rounds up so that a partial tile at the edge still gets a group: 1000 elements at side 32 give
// 1031 / 32 = 32 groups, covering 1024.
size_t groupsFor(int length, size_t side) { return (length + side - 1) / side; }

/// Binds arguments to buffer slots 0, 1, 2, ... in order: buffers as they are, anything else as its bytes.
class Arguments {
public:
    // Counting starts at slot 0 for each object, so every dispatch with new arguments needs a
    // fresh one.
    explicit Arguments(mtl::ComputeCommandEncoder& encoder) : _encoder(encoder) {}

    Arguments& operator<<(const mtl::Buffer& buffer) {
        _encoder.setBuffer(buffer, 0, _slot++);
        return *this;
    }
    // The value's size is what gets bound, so its type must match the kernel's parameter: an int
    // binds 4 bytes, a size_t would bind 8. Metal copies the bytes during the call, which is why
    // temporaries such as fftW() may be passed. Buffers take the overload above, as a non-template
    // wins an equal match.
    template <class T>
    Arguments& operator<<(const T& value) {
        _encoder.setBytes(&value, sizeof value, _slot++);
        return *this;
    }

private:
    mtl::ComputeCommandEncoder& _encoder;
    int _slot = 0;
};

/// The tables for transforming rows of one length.
struct RowPlan {
    int length = 0;
    mtl::Buffer order;
    mtl::Buffer roots;
};

// Shared storage lets the CPU fill the buffer directly. The result is empty when allocation fails,
// and the caller has to check.
mtl::Buffer sharedCopy(const mtl::Device& device, const void* data, size_t bytes) {
    mtl::Buffer buffer = device.newBuffer(bytes, mtl::StorageMode::Shared);
    if (buffer) std::memcpy(buffer.contents(), data, bytes);
    return buffer;
}

}  // namespace

struct FFTMetalKernelImpl {
    mtl::Device device;
    mtl::CommandQueue queue;
    mtl::ComputePipelineState rowPipeline, transposePipeline, packPipeline, unpackPipeline, reducePartialPipeline,
        reduceFinalPipeline, packNormalizePipeline;
    // The first holds the padded field, also between the two rounds; the second takes transformed
    // rows until they are transposed.
    mtl::Buffer singleInputBuffer, tempBuffer, partialSumBuffer, sumBuffer;
    RowPlan rows, columns;
    int width = 0, height = 0;
    bool buffersReady = false;

    int fftW() const { return rows.length; }
    int fftH() const { return columns.length; }

    mtl::ComputePipelineState CreateComputePipelineFromLibrary(const mtl::Library& library, const char* name) const {
        const mtl::Function function = library.newFunction(name);
        if (!function) {
            log("Failed to find function %s\n", name);
            return {};
        }
        std::string error;
        mtl::ComputePipelineState pipeline = device.newComputePipelineState(function, error);
        if (!pipeline) log("Failed to create compute pipeline: %s\n", error.c_str());
        return pipeline;
    }

    // A set rowPipeline stands for all seven, so a failed attempt must leave none behind.
    bool compile() {
        if (rowPipeline) return true;
        std::string error;
        const mtl::Library library = device.newLibrary(FFTMetalKernelSource, {.fastMathMode = true}, error);
        if (!library) {
            log("Failed to create Metal library: %s\n", error.c_str());
            return false;
        }
        const std::pair<mtl::ComputePipelineState&, const char*> entries[] = {
            {rowPipeline, "fft_horizontal_single"},
            {transposePipeline, "transpose_single_buffer"},
            {packPipeline, "fftPack_single"},
            {unpackPipeline, "fftUnpack_single"},
            {reducePartialPipeline, "fftReducePartial"},
            {reduceFinalPipeline, "fftReduceFinal"},
            {packNormalizePipeline, "fftPackNormalize_single"}};
        bool made = true;
        // The pairs hold references, so assigning here fills the members. The loop goes on after a
        // failure, so each missing function reaches the log.
        for (const auto& [pipeline, name] : entries) {
            pipeline = CreateComputePipelineFromLibrary(library, name);
            made = made && pipeline;
        }
        if (made) return true;
        log("Failed to create compute pipelines\n");
        for (const auto& entry : entries) entry.first = {};
        return false;
    }

    // The length is stored even if a table could not be made, so a matching length alone does not
    // prove a plan usable; buffersReady does.
    bool makePlan(RowPlan& plan, int length) const {
        const std::vector<int> order = digitReversedOrder(length);
        const std::vector<std::array<float, 2>> roots = unitRoots(length);
        plan = {length, sharedCopy(device, order.data(), order.size() * sizeof(int)),
                sharedCopy(device, roots.data(), roots.size() * sizeof roots[0])};
        return plan.order && plan.roots;
    }

    bool allocate(int fftWidth, int fftHeight) {
        // One 16-byte sum per group, 256 × 16 = 4096 bytes. Neither reduction buffer depends on
        // the field's size, so both survive a resize.
        if (!partialSumBuffer) partialSumBuffer = device.newBuffer(kReduceThreads * 16, mtl::StorageMode::Private);
        if (!sumBuffer) sumBuffer = device.newBuffer(16, mtl::StorageMode::Private);
        if (!partialSumBuffer || !sumBuffer) {
            log("Failed to create reduction buffers\n");
            return false;
        }
        const size_t bytes = GetPaddedBufferSize(fftWidth, fftHeight);
        singleInputBuffer = device.newBuffer(bytes, mtl::StorageMode::Private);
        tempBuffer = device.newBuffer(bytes, mtl::StorageMode::Private);
        if (!singleInputBuffer || !tempBuffer || !makePlan(rows, fftWidth) || !makePlan(columns, fftHeight)) {
            log("Failed to create single-buffer format buffers\n");
            return false;
        }
        buffersReady = true;
        return true;
    }

    static void dispatch(mtl::ComputeCommandEncoder& encoder, const mtl::ComputePipelineState& pipeline,
                         mtl::Size3 groups, mtl::Size3 threads) {
        encoder.setComputePipelineState(pipeline);
        encoder.dispatchThreadgroups(groups, threads);
    }

    // The grid covers the padded field, for unpacking as well as packing.
    void tiles(mtl::ComputeCommandEncoder& encoder, const mtl::ComputePipelineState& pipeline) const {
        dispatch(encoder, pipeline, {groupsFor(fftW(), kTileSide), groupsFor(fftH(), kTileSide), 1},
                 {kTileSide, kTileSide, 1});
    }

    void pack(mtl::ComputeCommandEncoder& encoder, const mtl::Buffer& image, int w, int h, float aspect) const {
        Arguments(encoder) << image << singleInputBuffer << w << h << fftW() << fftH() << aspect;
        tiles(encoder, packPipeline);
    }

    void packNormalized(mtl::ComputeCommandEncoder& encoder, const mtl::Buffer& image, int w, int h,
                        float aspect) const {
        // Casting before multiplying keeps the product in unsigned arithmetic.
        const unsigned pixels = static_cast<unsigned>(w) * h;
        Arguments(encoder) << image << partialSumBuffer << pixels << aspect << w;
        dispatch(encoder, reducePartialPipeline, {kReduceThreads, 1, 1}, {kReduceThreads, 1, 1});
        Arguments(encoder) << partialSumBuffer << sumBuffer;
        dispatch(encoder, reduceFinalPipeline, {1, 1, 1}, {kReduceThreads, 1, 1});
        // The sum takes slot 6 here and moves the aspect to slot 7; in the plain pack the aspect
        // is in slot 6.
        Arguments(encoder) << image << singleInputBuffer << w << h << fftW() << fftH() << sumBuffer << aspect;
        tiles(encoder, packNormalizePipeline);
    }

    void unpack(mtl::ComputeCommandEncoder& encoder, const mtl::Buffer& image, int w, int h, float aspect) const {
        Arguments(encoder) << singleInputBuffer << image << fftW() << fftH() << w << h << aspect;
        tiles(encoder, unpackPipeline);
    }

    /// Transforms each row and transposes the result, so that doing it twice transforms both dimensions.
    void transformRows(mtl::ComputeCommandEncoder& encoder, const mtl::Buffer& in, const mtl::Buffer& out,
                       const RowPlan& plan, int rowCount, bool inverse) const {
        // The rows go to tempBuffer and not straight to `out`, so `in` and `out` may be the same
        // buffer.
        Arguments(encoder) << in << tempBuffer << plan.length << rowCount << inverse << plan.order << plan.roots;
        dispatch(encoder, rowPipeline, {1, static_cast<size_t>(rowCount), 1},
                 {std::min<size_t>(plan.length, kRowThreads), 1, 1});
        // Rows become columns: a field of 2048 × 1152 leaves as 2048 rows of 1152, in 64 × 36
        // groups. The next round therefore takes the other plan and the other count.
        Arguments(encoder) << tempBuffer << out << plan.length << rowCount;
        dispatch(encoder, transposePipeline,
                 {groupsFor(plan.length, kTransposeSide), groupsFor(rowCount, kTransposeSide), 1},
                 {kTransposeSide, kTransposeSide, 1});
    }
};

FFTMetalKernel::FFTMetalKernel() : _impl(std::make_unique<FFTMetalKernelImpl>()) {}

FFTMetalKernel::~FFTMetalKernel() = default;

bool FFTMetalKernel::Initialize(const mtl::Device& device, const mtl::CommandQueue& queue, int width, int height,
                                int fftW, int fftH) {
    FFTMetalKernelImpl& fft = *_impl;
    _fftW = fftW;
    _fftH = fftH;
    // Only the padded size decides whether buffers can be reused; a new image size within the same
    // field just updates the record.
    if (fft.buffersReady && fft.fftW() == fftW && fft.fftH() == fftH) {
        fft.width = width;
        fft.height = height;
        return true;
    }
    fft.singleInputBuffer = {};
    fft.tempBuffer = {};
    // Cleared before the attempt, so that Execute refuses to run if it fails.
    fft.buffersReady = false;
    fft.device = device;
    fft.queue = queue;
    fft.width = width;
    fft.height = height;
    _initialized = fft.compile() && fft.allocate(fftW, fftH);
    return _initialized;
}

bool FFTMetalKernel::ResizeIfNeeded(int width, int height) {
    if (_impl->width == width && _impl->height == height) return true;
    return Initialize(_impl->device, _impl->queue, width, height, _fftW, _fftH);
}

bool FFTMetalKernel::Execute(mtl::ComputeCommandEncoder& encoder, const mtl::Buffer& in, const mtl::Buffer& out,
                             int width, int height, bool inverse, bool normalize, float aspect) {
    const FFTMetalKernelImpl& fft = *_impl;
    if (!fft.buffersReady) {
        log("FFT kernel not initialized\n");
        return false;
    }
    if (!ResizeIfNeeded(width, height)) {
        log("Failed to resize FFT kernel\n");
        return false;
    }
    // The aspect is compared exactly, so it must be this very quotient; any other value takes the
    // route through the field.
    const bool imageFillsField =
        width == fft.fftW() && height == fft.fftH() && aspect == static_cast<float>(width) / static_cast<float>(height);
    // Normalising happens during packing, so it forces a pack even when the image fills the field,
    // and an inverse ignores the flag.
    const bool packs = !inverse && (normalize || !imageFillsField);
    const bool unpacks = inverse && !imageFillsField;
    const mtl::Buffer& field = fft.singleInputBuffer;

    if (packs && normalize) fft.packNormalized(encoder, in, width, height, aspect);
    if (packs && !normalize) fft.pack(encoder, in, width, height, aspect);
    fft.transformRows(encoder, packs ? field : in, field, fft.rows, fft.fftH(), inverse);
    fft.transformRows(encoder, field, unpacks ? field : out, fft.columns, fft.fftW(), inverse);
    if (unpacks) fft.unpack(encoder, out, width, height, aspect);
    // True means that the passes were encoded, not that they have run.
    return true;
}

}  // namespace vl
