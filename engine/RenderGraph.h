// The render graph: the same 35 passes in the same order for every frame. A tool that is off only disables its nodes.
#pragma once

#include <string>

#include "engine/KernelNode.h"
#include "kernels/common/param_structs.h"

namespace vl {

/// The settings of one frame.
struct GraphParams {
    color_space_t colorSpace;
    st_params_t skin;
    sk_params_t sky;
    fo_params_t foliage;
    cc_params_t colorCompressor;
    fd_params_t filmDensity;
    ga_params_t globalAdjustments;
    dr_params_t dynamicRange;
    blur_params_t dynamicRangeBlur;
    fs_params_t filmSat;
    gc_params_t gamutCompressor;
    cu_params_t curves;
    ht_params_t highlightTone;
    blur_params_t halationBlur;
    ha_params_t halation;
    bb_params_t bleachBypass;
    gr_params_t grain;
    gk_params_t gunkRemoval;
    blur_params_t grainBlur;
    fft_blend_params_t diffusionMultiply;
    fft_params_t fft;
    df_params_t diffusion;
    le_params_t lensEffects;
    fm_params_t filmMode;
    ic_params_t inputCharts;
    oc_params_t outputCharts;
};

/// Finds a program's text by its stem, such as "Curves"; null when there is no such program.
using ProgramLookup = const char* (*)(const std::string& stem);

const char* findOpenCLProgram(const std::string& stem);
const char* findMetalProgram(const std::string& stem);

/// The nodes point into the graph, so it must outlive their run.
class RenderGraph {
public:
    /// `skipSpatial` turns off everything that looks at a pixel's position or its neighbours.
    RenderGraph(const GraphParams& params, bool skipSpatial, ProgramLookup findProgram);
    RenderGraph(const RenderGraph&) = delete;
    RenderGraph& operator=(const RenderGraph&) = delete;

    const std::vector<KernelNode>& nodes() const { return _nodes; }

private:
    void addTool(std::vector<KernelNode> passes);

    const GraphParams _params;
    const cst_params_t cstIn;
    const cst_params_t cstOut;
    const copy_params_t copy;
    const fft_params_t imageFft;
    const fft_params_t psfFft;
    std::vector<KernelNode> _nodes;
};

}  // namespace vl
