// The engine's entry: builds a frame's render graph and runs it.
#pragma once

#include "engine/DAGRunners.h"
#include "engine/RenderGraph.h"

namespace vl {

enum class GpuInterface { OpenCL, Metal };

/// The first six arguments are those of a DAGRunner, and so is the report. Only diffusion convolves by FFT, so the
/// other three tools' spectral-multiply settings reach no node.
template <GpuInterface gpu>
RunReport RunKernel(void* queue, int width, int height, const float* input, float* output, bool gpu_buffers,
                    bool skipSpatial, float time, color_space_t colorSpace, st_params_t skin, sk_params_t sky,
                    fo_params_t foliage, cc_params_t colorCompressor, fd_params_t filmDensity,
                    ga_params_t globalAdjustments, dr_params_t dynamicRange, blur_params_t dynamicRangeBlur,
                    fft_blend_params_t /*dynamicRangeMultiply*/, fs_params_t filmSat, gc_params_t gamutCompressor,
                    cu_params_t curves, ht_params_t highlightTone, blur_params_t halationBlur,
                    fft_blend_params_t /*halationMultiply*/, ha_params_t halation, bb_params_t bleachBypass,
                    gr_params_t grain, gk_params_t gunkRemoval, blur_params_t grainBlur,
                    fft_blend_params_t /*grainMultiply*/, fft_blend_params_t diffusionMultiply, fft_params_t fft,
                    df_params_t diffusion, le_params_t lensEffects, fm_params_t filmMode, ic_params_t inputCharts,
                    oc_params_t outputCharts) {
    constexpr bool metal = gpu == GpuInterface::Metal;
    // clang-format off
    const GraphParams params{
        colorSpace, skin, sky, foliage, colorCompressor, filmDensity, globalAdjustments, dynamicRange, dynamicRangeBlur,
        filmSat, gamutCompressor, curves, highlightTone, halationBlur, halation, bleachBypass, grain, gunkRemoval,
        grainBlur, diffusionMultiply, fft, diffusion, lensEffects, filmMode, inputCharts, outputCharts};
    // clang-format on
    const RenderGraph graph(params, skipSpatial, metal ? findMetalProgram : findOpenCLProgram);
    return (metal ? RunMetalDAG : RunOpenCLDAG)(queue, width, height, input, output, gpu_buffers, time, colorSpace,
                                                graph.nodes());
}

inline constexpr auto& RunOpenCLKernel = RunKernel<GpuInterface::OpenCL>;
inline constexpr auto& RunMetalKernel = RunKernel<GpuInterface::Metal>;

}  // namespace vl
