// The processor of one frame: it carries every tool's settings from the parameters to the GPU engine.
#pragma once

#include <string>
#include <vector>

#include "engine/RunKernel.h"
#include "ofxsProcessing.h"
#include "plugin/HostFrames.h"

namespace vl {

fft_params_t get_fft_params(float activeAspectRatio);
gc_params_t get_default_gc_params();

class VLEffectProcessor : public OFX::ImageProcessor {
public:
    VLEffectProcessor(OFX::ImageEffect& effect, HostFrames& frames) : ImageProcessor(effect), _hostFrames(frames) {}

    void multiThread(unsigned int threadCount) override;
    void processImagesOpenCL() override;
    void processImagesMetal() override;
    void multiThreadProcessImages(OfxRectI band) override;

    // Complete the settings for a frame of this size and run the engine. The pixels are packed float RGBA, in device
    // buffers if `gpu_buffers` is set and in host memory otherwise.
    void processImagesOpenCLFloatBuffers(const float* source, float* output, int width, int height, bool gpu_buffers);
    void processImagesMetalFloatBuffers(const float* source, float* output, int width, int height, bool gpu_buffers);

    void setSrcImg(OFX::Image* image) { _srcImg = image; }
    void setColorSpaceParams(const color_space_t& params) { _colorSpace = params; }
    color_space_t getColorSpaceParams() const { return _colorSpace; }
    void setInputChartParams(const ic_params_t& params) { _inputCharts = params; }
    void setOutputChartParams(const oc_params_t& params) { _outputCharts = params; }
    void setCurvesParams(const cu_params_t& params) { _curves = params; }
    void setWarmthParams(const ht_params_t& params) { _highlightTone = params; }
    void setDynamicRangeParams(const dr_params_t& params) { _dynamicRange = params; }
    void setColorCompressorParams(const cc_params_t& params) { _colorCompressor = params; }
    void setGlobalAdjustmentsParams(const ga_params_t& params) { _globalAdjustments = params; }
    void setSkinToolParams(const st_params_t& params) { _skin = params; }
    void setSkyToolParams(const sk_params_t& params) { _sky = params; }
    void setFoliageToolParams(const fo_params_t& params) { _foliage = params; }
    void setGunkRemovalParams(const gk_params_t& params) { _gunkRemoval = params; }
    void setFilmSatParams(const fs_params_t& params) { _filmSat = params; }
    void setFilmDensityParams(const fd_params_t& params) { _filmDensity = params; }
    void setBleachBypassParams(const bb_params_t& params) { _bleachBypass = params; }
    void setGrainParams(const gr_params_t& params) { _grain = params; }
    void setHalationParams(const ha_params_t& params) { _halation = params; }
    void setDiffusionParams(const df_params_t& params) { _diffusion = params; }
    void setLensEffectsParams(const le_params_t& params) { _lensEffects = params; }
    void setFilmModeParams(const fm_params_t& params) { _filmMode = params; }
    void setAdvancedParams(const adv_params_t& params) { _aspectRatio = params; }
    void setUseTimelineAspectRatio(bool use) { _aspectRatio.use_timeline_aspect_ratio = use; }
    void setCurrTime(double time) { _time = time; }
    void setSkipSpatial(bool skip) { skipSpatial = skip; }

private:
    void processDeviceBuffers(GpuInterface gpu);
    void requirePixelData() const;
    /// Posts one message per failure to the host and fails the render.
    [[noreturn]] void failFrame(const std::vector<std::string>& failures) const;
    void processFloatBuffers(GpuInterface gpu, const float* source, float* output, int width, int height,
                             bool gpu_buffers);
    void recogniseLattice(int width);

    float settleAspectRatio(int width, int height);
    void coupleFilmModeAndGrain();

    OFX::Image* _srcImg = nullptr;
    color_space_t _colorSpace{};
    ic_params_t _inputCharts{};
    oc_params_t _outputCharts{};
    cu_params_t _curves{};
    ht_params_t _highlightTone{};
    dr_params_t _dynamicRange{};
    cc_params_t _colorCompressor{};
    ga_params_t _globalAdjustments{};
    st_params_t _skin{};
    sk_params_t _sky{};
    fo_params_t _foliage{};
    gk_params_t _gunkRemoval{};
    fs_params_t _filmSat{};
    fd_params_t _filmDensity{};
    bb_params_t _bleachBypass{};
    gr_params_t _grain{};
    ha_params_t _halation{};
    df_params_t _diffusion{};
    le_params_t _lensEffects{};
    fm_params_t _filmMode{};
    adv_params_t _aspectRatio{};
    double _time = 0;
    bool skipSpatial = false;

    /// On the CPU path: the frames that the engine reads and writes where the images' own memory will not do.
    HostFrames& _hostFrames;
    /// On the CPU path: the finished frame, packed, with the source's bounds; null once it is in the output image.
    const float* _graded = nullptr;
};

}  // namespace vl
