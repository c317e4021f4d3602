#include "plugin/VLEffectProcessor.h"

#include <algorithm>
#include <cstdint>

#include "engine/DAGRunners.h"
#include "engine/Sizes.h"
#include "platform/Log.h"
#include "tools/film_look/FilmLookTools.h"
#include "tools/film_traits/FilmTraitsTools.h"

namespace vl {
namespace {

constexpr size_t kChannels = 4;

Size sizeOf(const OFX::Image& image) {
    const OfxRectI& bounds = image.getBounds();
    // In 64 bits: a host may hand bounds whose difference no int holds.
    const std::int64_t width = std::max<std::int64_t>(std::int64_t{bounds.x2} - bounds.x1, 0);
    const std::int64_t height = std::max<std::int64_t>(std::int64_t{bounds.y2} - bounds.y1, 0);
    // Kernels index a frame's floats with a 32-bit signed integer.
    if (width * height >= std::int64_t{1} << 29 || width > INT32_MAX || height > INT32_MAX) {
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported, "the frame has too many pixels");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

/// Hosts need not state a row length for a device buffer.
bool hasPackedRows(const OFX::Image& image) {
    const auto packed = static_cast<std::int64_t>(sizeOf(image).width * kChannels * sizeof(float));
    return image.getRowBytes() == packed || image.getRowBytes() == 0;
}

/// The image's pixels where its rows lie end to end, from the bottom one up, at an address that the engine can use in
/// place; else null.
const float* inPlace(const OFX::Image& image) {
    const auto packed = static_cast<std::int64_t>(sizeOf(image).width * kChannels * sizeof(float));
    const void* pixels = image.getPixelData();
    return image.getRowBytes() == packed && alignedForInPlace(pixels) ? static_cast<const float*>(pixels) : nullptr;
}

/// Copies an image's rows into a packed frame, on the host's threads.
class PackedRows : public OFX::MultiThread::Processor {
public:
    PackedRows(const OFX::Image& image, float* packed) : _image(image), _packed(packed) {}

    void multiThreadFunction(unsigned int index, unsigned int count) override {
        const OfxRectI& bounds = _image.getBounds();
        const std::int64_t height = std::int64_t{bounds.y2} - bounds.y1;
        const size_t rowFloats = kChannels * sizeOf(_image).width;
        for (std::int64_t y = height * index / count; y < height * (index + 1) / count; ++y) {
            const auto* row = static_cast<const float*>(_image.getPixelAddress(bounds.x1, bounds.y1 + int(y)));
            std::copy_n(row, rowFloats, _packed + y * rowFloats);
        }
    }

private:
    const OFX::Image& _image;
    float* _packed;
};

bool operator==(const OfxRectI& a, const OfxRectI& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

fft_blend_params_t spectralMultiply(bool enable) {
    return {FFT_RGB_INTERLEAVED, FFT_RGB_INTERLEAVED, FFT_BLEND_MULTIPLY_COMPONENTS, enable};
}

}  // namespace

fft_params_t get_fft_params(float activeAspectRatio) {
    return {.active_aspect_ratio = activeAspectRatio, .crop_to_aspect_ratio = false, .normalize = false};
}

gc_params_t get_default_gc_params() {
    return {.threshold_c = 0.15f,
            .threshold_m = 0.2f,
            .threshold_y = 0.15f,
            .power_c = 1.5f,
            .power_m = 1.75f,
            .power_y = 2.0f,
            .enable = false};
}

void VLEffectProcessor::processImagesOpenCL() { processDeviceBuffers(GpuInterface::OpenCL); }

void VLEffectProcessor::processImagesMetal() { processDeviceBuffers(GpuInterface::Metal); }

void VLEffectProcessor::processDeviceBuffers(GpuInterface gpu) {
    const Size size = sizeOf(*_srcImg);
    if (size != sizeOf(*_dstImg)) {
        OFX::throwSuiteStatusException(kOfxStatErrValue, "the source and output images differ in size");
    }
    if (!hasPackedRows(*_srcImg) || !hasPackedRows(*_dstImg)) {
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported, "the rows of a device buffer are not packed");
    }
    requirePixelData();
    recogniseLattice(size.width);
    processFloatBuffers(gpu, static_cast<const float*>(_srcImg->getPixelData()),
                        static_cast<float*>(_dstImg->getPixelData()), size.width, size.height, true);
}

// A host that asked for OpenCL images, or a broken one, would otherwise get an output that nothing wrote.
void VLEffectProcessor::requirePixelData() const {
    for (const auto& [image, name] : {std::pair{_srcImg, "source"}, std::pair{_dstImg, "output"}}) {
        if (!image->getPixelData()) failFrame({std::string("The host gave no pixel data for the ") + name + " image"});
    }
}

void VLEffectProcessor::failFrame(const std::vector<std::string>& failures) const {
    for (const std::string& failure : failures) _effect.sendMessage(OFX::MessageType::Error, failure);
    throw OFX::Exception::Suite(kOfxStatFailed, "the frame could not be rendered");
}

// The CPU path. The spatial tools need the whole frame, so it is graded once, on the plug-in's own OpenCL queue, before
// the bands copy their rows out of it. Without an OpenCL device the frame fails. The engine works in the images' own
// memory where that holds packed rows at an address it can use; otherwise the rows are copied on the host's threads.
// The host's abort request is heard before the frame is graded, and between the rows that the bands copy.
void VLEffectProcessor::multiThread(unsigned int threadCount) {
    requirePixelData();
    {
        const LogCapture capture;
        _pOpenCLCmdQ = residentOpenCLQueue();
        if (!_pOpenCLCmdQ) failFrame(capture.texts());
    }
    if (_effect.abort()) return;
    const auto [width, height] = sizeOf(*_srcImg);
    if (width > 0 && height > 0) {
        const size_t floats = kChannels * width * height;
        const float* source = inPlace(*_srcImg);
        if (!source) {
            _hostFrames.source.resize(floats);
            PackedRows(*_srcImg, _hostFrames.source.data()).multiThread(threadCount);
            source = _hostFrames.source.data();
        }
        auto* output = const_cast<float*>(inPlace(*_dstImg));
        const bool wholeOutput =
            output && _dstImg->getBounds() == _srcImg->getBounds() && _renderWindow == _dstImg->getBounds();
        if (!wholeOutput) {
            _hostFrames.output.resize(floats);
            output = _hostFrames.output.data();
        }
        recogniseLattice(width);
        processImagesOpenCLFloatBuffers(source, output, width, height, false);
        if (wholeOutput) return;
        _graded = output;
    }
    ImageProcessor::multiThread(threadCount);
}

void VLEffectProcessor::multiThreadProcessImages(OfxRectI band) {
    const OfxRectI& source = _srcImg->getBounds();
    const size_t sourceWidth = sizeOf(*_srcImg).width;
    const int first = std::max(band.x1, source.x1);
    const int end = std::min(band.x2, source.x2);

    for (int y = band.y1; y < band.y2 && !_effect.abort(); ++y) {
        auto* row = static_cast<float*>(_dstImg->getPixelAddress(band.x1, y));
        const bool hasSource = _graded && y >= source.y1 && y < source.y2 && first < end;
        if (!hasSource || first > band.x1 || end < band.x2) std::fill_n(row, kChannels * (band.x2 - band.x1), 0.0f);
        if (!hasSource) continue;
        const float* graded = _graded + kChannels * (sourceWidth * (y - source.y1) + (first - source.x1));
        std::copy_n(graded, kChannels * (end - first), row + kChannels * (first - band.x1));
    }
}

void VLEffectProcessor::processImagesOpenCLFloatBuffers(const float* source, float* output, int width, int height,
                                                        bool gpu_buffers) {
    processFloatBuffers(GpuInterface::OpenCL, source, output, width, height, gpu_buffers);
}

void VLEffectProcessor::processImagesMetalFloatBuffers(const float* source, float* output, int width, int height,
                                                       bool gpu_buffers) {
    processFloatBuffers(GpuInterface::Metal, source, output, width, height, gpu_buffers);
}

void VLEffectProcessor::processFloatBuffers(GpuInterface gpu, const float* source, float* output, int width, int height,
                                            bool gpu_buffers) {
    const float aspect = settleAspectRatio(width, height);
    coupleFilmModeAndGrain();

    const blur_params_t halationBlur = ha_params_to_blur_params(_halation, aspect, width, height);
    const blur_params_t dynamicRangeBlur = dr_params_to_blur_params(_dynamicRange, aspect, width, height);
    const blur_params_t grainBlur = gr_params_to_blur_params(_grain, aspect, width, height);

    gc_params_t gamutCompressor = get_default_gc_params();
    gamutCompressor.enable = _curves.enable || _highlightTone.enable;

    const bool metal = gpu == GpuInterface::Metal;
    const RunReport report = (metal ? RunMetalKernel : RunOpenCLKernel)(
        metal ? _pMetalCmdQ : _pOpenCLCmdQ, width, height, source, output, gpu_buffers, skipSpatial,
        static_cast<float>(_time), _colorSpace, _skin, _sky, _foliage, _colorCompressor, _filmDensity,
        _globalAdjustments, _dynamicRange, dynamicRangeBlur, spectralMultiply(_dynamicRange.enable), _filmSat,
        gamutCompressor, _curves, _highlightTone, halationBlur, spectralMultiply(_halation.enable), _halation,
        _bleachBypass, _grain, _gunkRemoval, grainBlur, spectralMultiply(_grain.enable),
        spectralMultiply(_diffusion.enable), get_fft_params(aspect), _diffusion, _lensEffects, _filmMode, _inputCharts,
        _outputCharts);
    if (!report.complete) failFrame(report.failures);
}

// A host bakes a LUT by rendering an image of lattice colours, which only its width gives away. Neighbouring pixels
// mean nothing there.
void VLEffectProcessor::recogniseLattice(int width) {
    if (width != LUT_WIDTH_33 && width != LUT_WIDTH_65) return;
    setSkipSpatial(true);
    setUseTimelineAspectRatio(true);
}

float VLEffectProcessor::settleAspectRatio(int width, int height) {
    if (_aspectRatio.use_timeline_aspect_ratio) {
        _aspectRatio.aspect_ratio_override = static_cast<float>(width) / static_cast<float>(height);
    }
    const float aspect = _aspectRatio.aspect_ratio_override;
    _inputCharts.active_aspect_ratio = aspect;
    _outputCharts.active_aspect_ratio = aspect;
    _curves.active_aspect_ratio = aspect;
    _grain.active_aspect_ratio = aspect;
    _halation.active_aspect_ratio = aspect;
    _dynamicRange.active_aspect_ratio = aspect;
    _diffusion.active_aspect_ratio = aspect;
    _lensEffects.active_aspect_ratio = aspect;
    _diffusion.image_width = width;
    _diffusion.image_height = height;
    return aspect;
}

// A black-and-white film mode never receives coloured grain.
void VLEffectProcessor::coupleFilmModeAndGrain() {
    _filmMode.enable = _filmMode.enable && _filmMode.preset != FM_PRESET_NONE;
    const bool blackAndWhite =
        _filmMode.preset == FM_PRESET_BLACK_AND_WHITE || _filmMode.preset == FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC;
    if (_filmMode.enable && blackAndWhite) _grain.mode = GRAIN_MODE_MONO;
}

}  // namespace vl
