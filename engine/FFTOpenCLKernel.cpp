#include "engine/FFTOpenCLKernel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "EmbeddedPrograms.h"
#include "engine/FFTTables.h"
#include "engine/OpenCLCalls.h"
#include "engine/Sizes.h"
#include "platform/Log.h"

namespace vl {
namespace {

// The program's local arrays are made for these group sizes.
constexpr size_t kTileSide = 16;
constexpr size_t kReduceThreads = 256;
constexpr size_t kRowThreads = 128;
/// The rows that a work-item transforms in a strip pass, as the program has it.
constexpr size_t kStripRows = 8;
/// The most elements a row transform keeps in local memory: the longest row of an 8K frame's field.
constexpr size_t kLargestBlock = 8192;

using Range = std::array<size_t, 2>;

cl::Kernel createKernelFromProgram(cl_program program, const char* name) {
    cl_int status = CL_SUCCESS;
    cl::Kernel kernel(clCreateKernel(program, name, &status));
    if (!kernel) log("FFTOpenCLKernel: failed to create kernel '%s' [%d]\n", name, status);
    return kernel;
}

bool enqueue1D(cl_command_queue queue, const cl::Kernel& kernel, size_t global, size_t local, const char* label) {
    const cl_int status =
        clEnqueueNDRangeKernel(inOrder(queue), kernel.get(), 1, nullptr, &global, &local, 0, nullptr, nullptr);
    if (status != CL_SUCCESS) {
        log("FFTOpenCLKernel: enqueue1D '%s' failed [%d] (gws=%zu lws=%zu)\n", label, status, global, local);
    }
    return status == CL_SUCCESS;
}

bool enqueue2D(cl_command_queue queue, const cl::Kernel& kernel, Range global, Range local, const char* label) {
    const cl_int status = clEnqueueNDRangeKernel(inOrder(queue), kernel.get(), 2, nullptr, global.data(), local.data(),
                                                 0, nullptr, nullptr);
    if (status != CL_SUCCESS) {
        log("FFTOpenCLKernel: enqueue2D '%s' failed [%d] (gws=%zux%zu lws=%zux%zu)\n", label, status, global[0],
            global[1], local[0], local[1]);
    }
    return status == CL_SUCCESS;
}

bool enqueueTiles(cl_command_queue queue, const cl::Kernel& kernel, int width, int height, const char* label) {
    return enqueue2D(queue, kernel, {roundUp(width, kTileSide), roundUp(height, kTileSide)}, {kTileSide, kTileSide},
                     label);
}

bool bind(const cl::Kernel& kernel, const char* label, const auto&... arguments) {
    const cl_int status = setKernelArguments(kernel.get(), 0, arguments...);
    if (status != CL_SUCCESS) log("FFTOpenCLKernel: %s arg error [%d]\n", label, status);
    return status == CL_SUCCESS;
}

/// The tables for transforming rows of one length.
struct RowPlan {
    int length = 0;
    cl::Memory order;
    cl::Memory roots;
};

/// What the two halves of a transform are called in the log.
struct HalfLabels {
    const char *rowArguments, *row, *transposeArguments, *transpose;
};
constexpr HalfLabels kFirstHalf{"fft_horizontal (H pass)", "fft_horizontal H-pass", "transpose (first)",
                                "transpose first"};
constexpr HalfLabels kSecondHalf{"fft_horizontal (V pass)", "fft_horizontal V-pass", "transpose (final)",
                                 "transpose final"};

}  // namespace

/// How a strip pass takes in or gives out an image, as the program numbers them.
enum class Framing : cl_int { Plain, Input, NormalizedInput, Output };

struct FFTOpenCLKernelImpl {
    explicit FFTOpenCLKernelImpl(FFTRowWork work) : work(work) {}

    cl_context context = nullptr;
    FFTRowWork work;      ///< Settled by the device once the program exists.
    cl::Program program;  ///< Set once all kernels exist.
    cl::Kernel rowKernel, transposeKernel, packKernel, unpackKernel, reducePartialKernel, reduceFinalKernel,
        packNormalizeKernel, stripKernel;
    cl::Memory singleInputBuffer, tempBuffer, partialSumBuffer, sumBuffer;
    RowPlan rows, columns;
    cl_int blockCapacity = 1024;  ///< Elements of local memory for a row's leading stages.
    cl_int stripRowCapacity = 0;  ///< The longest row that a strip pass reads into local memory, in pairs.
    bool buffersReady = false;

    int fftW() const { return rows.length; }
    int fftH() const { return columns.length; }

    bool CompileKernels(cl_device_id device) {
        if (program) return true;
        if (work == FFTRowWork::ForDevice) {
            cl_device_type type = 0;
            const bool processor = clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof type, &type, nullptr) == CL_SUCCESS &&
                                   (type & CL_DEVICE_TYPE_CPU);
            work = processor ? FFTRowWork::StripPerWorkItem : FFTRowWork::GroupPerRow;
        }
        // Half of the device's local memory, so that the group's other local arrays and the driver's own still fit.
        cl_ulong localBytes = 0;
        if (clGetDeviceInfo(device, CL_DEVICE_LOCAL_MEM_SIZE, sizeof localBytes, &localBytes, nullptr) == CL_SUCCESS) {
            blockCapacity = static_cast<cl_int>(std::min<cl_ulong>(kLargestBlock, localBytes / 2 / sizeof(cl_float4)));
            // A strip pass has no other local arrays; a quarter is left for the driver.
            stripRowCapacity = static_cast<cl_int>(localBytes / 4 * 3 / sizeof(cl_float8));
        }
        if (work == FFTRowWork::StripPerWorkItemReadReversed) {
            work = FFTRowWork::StripPerWorkItem;
            stripRowCapacity = 0;
        }
        ProgramBuild build = buildProgram(context, device, FFTOpenCLKernelOpenCLSource);
        if (!build.created) {
            log("FFTOpenCLKernel: clCreateProgramWithSource failed [%d]\n", build.status);
            return false;
        }
        if (!build.program) {
            log("FFTOpenCLKernel build error:\n%s\n", build.buildLog.c_str());
            return false;
        }
        const std::pair<cl::Kernel&, const char*> entries[] = {{rowKernel, "fft_horizontal_single"},
                                                               {transposeKernel, "transpose_single_buffer"},
                                                               {packKernel, "fftPack_single"},
                                                               {unpackKernel, "fftUnpack_single"},
                                                               {reducePartialKernel, "fftReducePartial"},
                                                               {reduceFinalKernel, "fftReduceFinal"},
                                                               {packNormalizeKernel, "fftPackNormalize_single"},
                                                               {stripKernel, "fft_horizontal_strip"}};
        for (const auto& [kernel, name] : entries) kernel = createKernelFromProgram(build.program.get(), name);
        if (std::ranges::any_of(entries, [](const auto& entry) { return !entry.first; })) {
            log("FFTOpenCLKernel: one or more kernel objects failed to create\n");
            return false;
        }
        program = std::move(build.program);
        return true;
    }

    /// Makes a buffer unless it exists.
    bool allocate(cl::Memory& buffer, const char* name, size_t bytes, const void* contents = nullptr) const {
        cl_int status = CL_SUCCESS;
        if (!buffer) buffer = createBuffer(context, bytes, status, contents);
        if (!buffer) log("FFTOpenCLKernel: failed to create %s [%d]\n", name, status);
        return buffer != nullptr;
    }

    bool makePlan(RowPlan& plan, int length) const {
        plan.length = length;
        return allocate(plan.order, "order table", length * sizeof(cl_int), digitReversedOrder(length).data()) &&
               allocate(plan.roots, "twiddle table", length * sizeof(cl_float2), unitRoots(length).data());
    }

    bool AllocateBuffers(int width, int height) {
        const size_t fieldBytes = GetPaddedBufferSize(width, height);
        // A strip of an odd number of rows works on one row more in its scratch.
        const size_t scratchBytes = fieldBytes + GetPaddedBufferSize(std::max(width, height), 1);
        buffersReady = allocate(partialSumBuffer, "partialSumBuffer", kReduceThreads * sizeof(cl_float4)) &&
                       allocate(sumBuffer, "sumBuffer", sizeof(cl_float4)) &&
                       allocate(singleInputBuffer, "singleInputBuffer", fieldBytes) &&
                       allocate(tempBuffer, "tempBuffer", scratchBytes) && makePlan(rows, width) &&
                       makePlan(columns, height);
        return buffersReady;
    }

    bool pack(cl_command_queue queue, cl_mem image, int width, int height, float aspect) const {
        constexpr const char* kPack = "fftPack_single";
        return bind(packKernel, kPack, image, singleInputBuffer.get(), width, height, fftW(), fftH(), aspect) &&
               enqueueTiles(queue, packKernel, fftW(), fftH(), kPack);
    }

    /// Each channel's sum over the image's picture, into `sumBuffer`.
    bool sum(cl_command_queue queue, cl_mem image, int width, int height, float aspect) const {
        constexpr const char* kPartial = "fftReducePartial";
        constexpr const char* kFinal = "fftReduceFinal";
        const cl_uint pixels = static_cast<cl_uint>(width) * height;
        return bind(reducePartialKernel, kPartial, image, partialSumBuffer.get(), pixels, aspect, width) &&
               enqueue1D(queue, reducePartialKernel, kReduceThreads * kReduceThreads, kReduceThreads, kPartial) &&
               bind(reduceFinalKernel, kFinal, partialSumBuffer.get(), sumBuffer.get()) &&
               enqueue1D(queue, reduceFinalKernel, kReduceThreads, kReduceThreads, kFinal);
    }

    bool packNormalized(cl_command_queue queue, cl_mem image, int width, int height, float aspect) const {
        constexpr const char* kPack = "fftPackNormalize_single";
        return sum(queue, image, width, height, aspect) &&
               bind(packNormalizeKernel, kPack, image, singleInputBuffer.get(), width, height, fftW(), fftH(),
                    sumBuffer.get(), aspect) &&
               enqueueTiles(queue, packNormalizeKernel, fftW(), fftH(), kPack);
    }

    bool unpack(cl_command_queue queue, cl_mem image, int width, int height, float aspect) const {
        constexpr const char* kUnpack = "fftUnpack_single";
        return bind(unpackKernel, kUnpack, singleInputBuffer.get(), image, fftW(), fftH(), width, height, aspect) &&
               enqueueTiles(queue, unpackKernel, fftW(), fftH(), kUnpack);
    }

    /// The row transform's local block and its size, after its other arguments.
    bool bindBlock(const char* label) const {
        const cl_int status = clSetKernelArg(rowKernel.get(), 7, blockCapacity * sizeof(cl_float4), nullptr) |
                              clSetKernelArg(rowKernel.get(), 8, sizeof blockCapacity, &blockCapacity);
        if (status != CL_SUCCESS) log("FFTOpenCLKernel: %s arg error [%d]\n", label, status);
        return status == CL_SUCCESS;
    }

    /// Transforms each row and transposes the result, so that doing it twice transforms both dimensions.
    bool transformRows(cl_command_queue queue, cl_mem in, cl_mem out, const RowPlan& plan, int rowCount, cl_int inverse,
                       const HalfLabels& labels) const {
        return bind(rowKernel, labels.rowArguments, in, tempBuffer.get(), plan.length, rowCount, inverse,
                    plan.order.get(), plan.roots.get()) &&
               bindBlock(labels.rowArguments) &&
               enqueue2D(queue, rowKernel, {kRowThreads, static_cast<size_t>(rowCount)}, {kRowThreads, 1},
                         labels.row) &&
               bind(transposeKernel, labels.transposeArguments, tempBuffer.get(), out, plan.length, rowCount) &&
               enqueueTiles(queue, transposeKernel, plan.length, rowCount, labels.transpose);
    }

    /// The strip pass's local row and its length in pairs, after its other arguments. A row too long for local memory
    /// is read in digit-reversed order instead, and a row of one pair is bound.
    bool bindRow(int length, const char* label) const {
        const cl_int pairs = length <= stripRowCapacity ? length : 1;
        const cl_int status = clSetKernelArg(stripKernel.get(), 13, pairs * sizeof(cl_float8), nullptr) |
                              clSetKernelArg(stripKernel.get(), 14, sizeof pairs, &pairs);
        if (status != CL_SUCCESS) log("FFTOpenCLKernel: %s arg error [%d]\n", label, status);
        return status == CL_SUCCESS;
    }

    /// Transforms each row in strips and writes the result transposed: the half of a transform that a processor does
    /// in one pass. `image` is what the framing takes in or gives out.
    bool transformStrips(cl_command_queue queue, cl_mem in, cl_mem out, const RowPlan& plan, int rowCount,
                         cl_int inverse, Framing framing, Size image, float aspect, const HalfLabels& labels) const {
        return bind(stripKernel, labels.rowArguments, in, out, tempBuffer.get(), plan.length, rowCount, inverse,
                    plan.order.get(), plan.roots.get(), static_cast<cl_int>(framing), image.width, image.height, aspect,
                    sumBuffer.get()) &&
               bindRow(plan.length, labels.rowArguments) &&
               enqueue1D(queue, stripKernel, (rowCount + kStripRows - 1) / kStripRows, 1, labels.row);
    }

    bool executeInGroups(cl_command_queue queue, cl_mem in, cl_mem out, Size image, bool inverse, bool normalize,
                         float aspect) const {
        const bool imageFillsField = image.width == fftW() && image.height == fftH() &&
                                     aspect == static_cast<float>(image.width) / static_cast<float>(image.height);
        const bool packs = !inverse && (normalize || !imageFillsField);
        const bool unpacks = inverse && !imageFillsField;
        const cl_mem field = singleInputBuffer.get();
        if (packs) {
            const bool packed = normalize ? packNormalized(queue, in, image.width, image.height, aspect)
                                          : pack(queue, in, image.width, image.height, aspect);
            if (!packed) return false;
        }
        return transformRows(queue, packs ? field : in, field, rows, fftH(), inverse, kFirstHalf) &&
               transformRows(queue, field, unpacks ? field : out, columns, fftW(), inverse, kSecondHalf) &&
               (!unpacks || unpack(queue, out, image.width, image.height, aspect));
    }

    /// The forward transform frames its image as it reads it, and the inverse as it writes it.
    bool executeInStrips(cl_command_queue queue, cl_mem in, cl_mem out, Size image, bool inverse, bool normalize,
                         float aspect) const {
        const bool normalizes = normalize && !inverse;
        if (normalizes && !sum(queue, in, image.width, image.height, aspect)) return false;
        const Framing input = inverse ? Framing::Plain : normalizes ? Framing::NormalizedInput : Framing::Input;
        const Framing output = inverse ? Framing::Output : Framing::Plain;
        return transformStrips(queue, in, singleInputBuffer.get(), rows, fftH(), inverse, input, image, aspect,
                               kFirstHalf) &&
               transformStrips(queue, singleInputBuffer.get(), out, columns, fftW(), inverse, output, image, aspect,
                               kSecondHalf);
    }
};

FFTOpenCLKernel::FFTOpenCLKernel(FFTRowWork work) : _impl(std::make_unique<FFTOpenCLKernelImpl>(work)) {}

FFTOpenCLKernel::~FFTOpenCLKernel() = default;

bool FFTOpenCLKernel::Initialize(cl_context context, cl_device_id device, int fftW, int fftH) {
    if (_impl->buffersReady && _impl->fftW() == fftW && _impl->fftH() == fftH) return true;
    ReleaseBuffers();
    _impl->context = context;
    return _impl->CompileKernels(device) && _impl->AllocateBuffers(fftW, fftH);
}

void FFTOpenCLKernel::ReleaseBuffers() {
    _impl->buffersReady = false;
    _impl->singleInputBuffer.reset();
    _impl->tempBuffer.reset();
    _impl->rows = {};
    _impl->columns = {};
}

bool FFTOpenCLKernel::Execute(cl_command_queue queue, cl_mem in, cl_mem out, int width, int height, bool inverse,
                              bool normalize, float aspect) {
    const FFTOpenCLKernelImpl& fft = *_impl;
    if (!fft.buffersReady) {
        log("FFTOpenCLKernel: not initialized\n");
        return false;
    }
    const Size image{width, height};
    return fft.work == FFTRowWork::StripPerWorkItem
               ? fft.executeInStrips(queue, in, out, image, inverse, normalize, aspect)
               : fft.executeInGroups(queue, in, out, image, inverse, normalize, aspect);
}

}  // namespace vl
