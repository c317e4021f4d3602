// From the host's parameters to the structs that reach the runner.
#include "tests/plugin/ToolList.h"
#include "tests/support/ColorReference.h"

namespace vl::test {
namespace {

/// In the order in which they are probed: the strengths that diffusion offers narrow with its preset, and stand at
/// their first positions, those of the enum, until the preset moves.
const std::vector<std::string> kPresetsThatMoveOthers{"df_strength", "df_preset", "fm_preset", "le_preset"};

// Starts with all nineteen tools running, so an enable that comes out 0 was shut off by the test
// itself.
class Settings : public LinkedPlugin {
protected:
    Settings() {
        // Film mode runs only with a preset other than none. Without this one, which leaves grain
        // in colour, fm_ would already be off in the first comparison of the switches.
        instance.set({{"film_traits_enable", true}, {"fm_preset", "FM_PRESET_TWO_STRIP"}});
        for (const ToolFacts& tool : kToolList) instance.set(tool.prefix + "enable", true);
    }

    /// Every tool's fields by prefixed name, read from the recorded bytes by the layout rule alone.
    std::map<std::string, double> fieldsOf(const RecordedRun& run) {
        std::map<std::string, double> fields;
        for (const ToolFacts& tool : kToolList) {
            // Counts bytes. A bool takes one without padding, while a float or int starts at a
            // multiple of four: after a bool at 4 the offset is 5, and the next number is read at
            // (5 + 3) / 4 * 4 = 8.
            size_t offset = 0;
            for (const std::string& field : splitText(tool.fields, ' ')) {
                const std::string name = tool.prefix + field;
                // The capitalised names and the dash are not parameters, so their types are given
                // here. The two dashes of one tool share a key, and the second overwrites the
                // first.
                const std::string type = field == "WIDTH" || field == "HEIGHT" ? kOfxParamTypeInteger
                                         : field == "ASPECT" || field == "-"   ? kOfxParamTypeDouble
                                                                               : instance.param(name).type();
                if (type == kOfxParamTypeBoolean) {
                    fields[name] = run.params<bool>(tool.node, offset++);
                    continue;
                }
                offset = (offset + 3) / 4 * 4;
                // Choices land here as well and are read as an int, the position of the option. A
                // float widens to double unchanged, which lets expected values be compared
                // exactly.
                fields[name] = type == kOfxParamTypeDouble ? double{run.params<float>(tool.node, offset)}
                                                           : run.params<int>(tool.node, offset);
                offset += 4;
            }
        }
        return fields;
    }

    /// The prefixes of the tools that reach the runner switched off.
    std::string toolsOff(const RecordedRun& run) {
        const auto fields = fieldsOf(run);
        std::string prefixes;
        // The prefixes follow the order of kToolList, and an expected string has to list them in
        // that order too.
        for (const ToolFacts& tool : kToolList) prefixes += fields.at(tool.prefix + "enable") ? "" : tool.prefix;
        return prefixes;
    }

    /// Values for a parameter to take in turn, each with the number that its field should then hold.
    std::vector<std::pair<Value, double>> probesFor(const std::string& name) {
        const std::string& type = instance.param(name).type();
        if (type == kOfxParamTypeBoolean) return {{0, 0}, {1, 1}};
        if (type == kOfxParamTypeInteger) return {{7, 7}};
        // The struct holds a float, so the expected number is the float nearest to 0.123, widened
        // again; the double 0.123 would not compare equal.
        if (type == kOfxParamTypeDouble) return {{0.123, 0.123f}};
        std::vector<std::pair<Value, double>> probes;
        for (const std::string& option : instance.options(name)) probes.emplace_back(option, probes.size());
        return probes;
    }
};

TEST_F(Settings, EachParameterFeedsItsOwnFieldWithItsValueAtTheRenderTime) {
    const auto baseline = fieldsOf(render());
    int probed = 0;
    for (const auto& [name, unused] : baseline) {
        // Prefixes are three characters long, so name[3] begins the field name: a capital marks a
        // field from the frame, a dash one that nothing feeds, and both are passed over.
        if (!std::islower(name[3]) || std::ranges::count(kPresetsThatMoveOthers, name)) continue;
        ++probed;
        // The present value is keyed at 0 and the probe at a later time, different for each
        // parameter. A render that read the parameter at 0 would get the baseline and fail for the
        // probes that differ from it.
        instance.setKey(name, 0, instance.value(name));
        const double time = probed;
        for (const auto& [value, number] : probesFor(name)) {
            instance.setKey(name, time, value);
            auto expected = baseline;
            // One entry changes and the others stay, so the comparison also fails when a parameter
            // leaks into another field or tool.
            expected[name] = number;
            ASSERT_EQ(fieldsOf(render(1920, 1080, {.time = time})), expected) << name;
        }
        instance.param(name).keys.clear();
    }
    // All but the 16 parameters outside the tools, the five presets without a field, and the four below.
    EXPECT_EQ(probed, 210 - 16 - 5 - 4);

    // Choosing one of these moves other fields too: only their own is followed here.
    for (const std::string& name : kPresetsThatMoveOthers) {
        // Nothing is put back between the names, which is why df_strength has to come before
        // df_preset in the list.
        for (const auto& [value, number] : probesFor(name)) {
            instance.set(name, value);
            EXPECT_EQ(fieldsOf(render()).at(name), number) << name;
        }
    }
}

TEST_F(Settings, PresetsWithoutAFieldAndTheLookChoicesAreNotRead) {
    for (const char* name : {"cu_preset", "st_preset", "sk_preset", "fo_preset", "fs_preset", "pr_available_presets"}) {
        // Stored directly and matching no option, so a render that looked one of these up would
        // find no position for it.
        instance.param(name).value = "NO_SUCH_OPTION";
    }
    EXPECT_NO_THROW(render());
}

TEST_F(Settings, SwitchesFoldIntoTheToolsAndTheGamutCompressor) {
    const std::string filmLook = "cu_ht_dr_cc_ga_", shot = "st_sk_fo_gk_", traits = "fs_fd_bb_gr_ha_df_le_fm_";
    // A switch, the value that shuts something off, and the prefixes then expected off. Bypassing
    // all leaves the charts running; the spatial bypass takes the input charts but not the output
    // ones.
    const std::tuple<const char*, bool, std::string> cases[] = {
        {"film_look_enable", false, filmLook},
        {"film_look_bypass", true, filmLook},
        {"shot_corrections_enable", false, shot},
        {"shot_corrections_bypass", true, shot},
        {"film_traits_enable", false, traits},
        {"film_traits_bypass", true, traits},
        {"charts_enable", false, "ic_oc_"},
        {"charts_bypass", true, "ic_oc_"},
        {"all_bypass", true, filmLook + shot + traits},
        {"spatial_bypass", true, "ic_dr_gr_ha_df_le_"},
        {"cu_enable", false, "cu_"},
        {"ht_enable", false, "ht_"},
    };
    EXPECT_EQ(toolsOff(render()), "");
    for (const auto& [name, value, off] : cases) {
        instance.set(name, value);
        EXPECT_EQ(toolsOff(render()), off) << name;
        // Node 25 stays enabled while curves or highlight tone runs: losing one of them is not
        // enough, losing the whole film look is.
        EXPECT_EQ(lastRun().nodes[25].enabled, !off.starts_with(filmLook)) << name;
        EXPECT_EQ(lastRun().params<fft_blend_params_t>(18).enable, off.find("df_") == std::string::npos) << name;
        // A switch has two values, so the opposite one brings back the state in which nothing is
        // off.
        instance.set(name, !value);
    }
    instance.set({{"cu_enable", false}, {"ht_enable", false}});
    EXPECT_FALSE(render().nodes[25].enabled);
}

TEST_F(Settings, TheSpatialBypassAndLatticeFramesAlsoHideCharts) {
    instance.set({{"cu_draw_charts", true}, {"fd_draw_density_chart", true}, {"fd_draw_smoothness_chart", true}});
    // The legends field says hidden rather than drawn, so it is turned round: a 1 means visible
    // for all four.
    const auto drawn = [&](int width) {
        const auto f = fieldsOf(render(width, 180));
        return std::vector<double>{f.at("cu_draw_charts"), 1 - f.at("oc_hide_legends"), f.at("fd_draw_density_chart"),
                                   f.at("fd_draw_smoothness_chart")};
    };
    EXPECT_THAT(drawn(1920), testing::Each(1));
    EXPECT_THAT(drawn(200), testing::Each(0));
    instance.set("spatial_bypass", true);
    EXPECT_THAT(drawn(1920), testing::Each(0));
}

TEST_F(Settings, OneAspectRatioFramesEveryToolAndLatticeFramesBringTheirOwn) {
    const auto expectAspect = [&](const RecordedRun& run, float aspect) {
        for (const auto& [name, value] : fieldsOf(run))
            EXPECT_TRUE(!name.ends_with("ASPECT") || value == aspect) << name << " is " << value;
        // Node 15 belongs to no row of kToolList, so fieldsOf does not reach its ratio.
        EXPECT_EQ(run.params<fft_params_t>(15).active_aspect_ratio, aspect);
    };
    expectAspect(render(), 1920.0f / 1080.0f);
    EXPECT_EQ(fieldsOf(lastRun())["df_WIDTH"], 1920);
    EXPECT_EQ(fieldsOf(lastRun())["df_HEIGHT"], 1080);

    instance.set("adv_use_timeline_aspect_ratio", false);
    // Widths of 200 and 550 mark a lattice, their neighbours do not. At a height of 100 they bring
    // their own ratios, 2 and 5.5, while 199 gets 2.4 and not its 1.99.
    for (int width : {199, 200, 201, 549, 550, 551}) {
        SCOPED_TRACE(width);
        const bool lattice = width == 200 || width == 550;
        expectAspect(render(width, 100), lattice ? width / 100.0f : 2.4f);
        EXPECT_EQ(toolsOff(lastRun()), lattice ? "ic_dr_gr_ha_df_le_" : "");
    }

    Frame inHostMemory(200, 4);
    renderFrame(instance, inHostMemory, nullptr);
    EXPECT_FALSE(lastRun().gpu_buffers);
    expectAspect(lastRun(), 50);
}

TEST_F(Settings, TheDynamicRangeMasksAreBlurredByAFractionOfTheRadius) {
    struct Case {
        double radius;
        int width, height, level;
    };
    // 0.0375 × the radius × the width in pixels, from the coarsest level whose step stays within a third of that.
    const Case cases[] = {{0.8, 1920, 1080, 4}, {0, 1920, 1080, 0}, {5, 3840, 2160, 7}, {0.1, 640, 360, 0}};
    // In the first case 0.0375 × 0.8 × 1920 is 57.6 pixels, a third is 19.2, and the largest power
    // of two within that is 16, level 4. The last gives 2.4 pixels and a third below 1, so level
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        instance.set("dr_radius", c.radius);
        const RecordedRun& run = render(c.width, c.height);
        for (int node : {10, 11}) {
            const auto blur = run.params<blur_params_t>(node);
            EXPECT_EQ(blur.blur_method, TEST_BLUR_METHOD_AUTO_LOD);
            EXPECT_EQ(blur.channel, CHANNEL_RG);
            // In quarters of the frame width: 0.15 / 4 is the 0.0375 above. The product is taken
            // in float because the comparison is exact.
            EXPECT_EQ(blur.blur_radius, 0.15f * float(c.radius));
            EXPECT_EQ(blur.mipmap_level, c.level);
            EXPECT_EQ(blur.active_aspect_ratio, float(c.width) / float(c.height));
            EXPECT_EQ(blur.image_width, c.width);
            EXPECT_EQ(blur.image_height, c.height);
            EXPECT_TRUE(blur.enable);
        }
        EXPECT_EQ(run.nodes[10].mipLevel, c.level);
    }
    instance.set("dr_enable", false);
    EXPECT_FALSE(render().params<blur_params_t>(10).enable);
}

TEST_F(Settings, OnlyARunningBlackAndWhiteFilmModeMakesGrainMonochrome) {
    const std::tuple<const char*, bool, bool, grain_mode_e> cases[] = {
        {"FM_PRESET_NONE", true, false, GRAIN_MODE_COLOR},
        {"FM_PRESET_BLACK_AND_WHITE", true, true, GRAIN_MODE_MONO},
        {"FM_PRESET_BLACK_AND_WHITE_ORTHOCHROMATIC", true, true, GRAIN_MODE_MONO},
        {"FM_PRESET_TWO_STRIP", true, true, GRAIN_MODE_COLOR},
        {"FM_PRESET_BLACK_AND_WHITE", false, false, GRAIN_MODE_COLOR},
    };
    // The struct's enable needs both the switch and a preset other than none. Grain turns
    // monochrome when that enable is set and the preset is a black and white one; its own mode
    // parameter is not touched here.
    for (const auto& [preset, switchedOn, runs, mode] : cases) {
        instance.set({{"fm_preset", preset}, {"fm_enable", switchedOn}});
        EXPECT_EQ(render().params<fm_params_t>(32).enable, runs) << preset;
        EXPECT_EQ(instance.options("fm_preset").at(lastRun().params<fm_params_t>(32).preset), preset);
        EXPECT_EQ(lastRun().params<gr_params_t>(29).mode, mode) << preset;
    }
}

TEST_F(Settings, HalationAndGrainBlurByTheirFilmGauge) {
    // Radii in quarters of the frame width at a blur setting of 1.
    const std::tuple<const char*, const char*, double, double> gauges[] = {
        {"HA_PRESET_IMAX", "GRAIN_PRESET_IMAX", 0.001, 0.000225},
        {"HA_PRESET_35MM", "GRAIN_PRESET_35MM", 0.002, 0.00045},
        {"HA_PRESET_S35", "GRAIN_PRESET_S35", 0.0029167, 0.00065625},
        {"HA_PRESET_S16", "GRAIN_PRESET_S16", 0.0056, 0.00126},
    };
    // Radius to pixels, a third of that, then the power of two within it. Super 16 halation at 2 ×
    // 0.0056 is 10.75 pixels, a third is 3.58, so level 1. A third below 1 has a negative
    // logarithm and is clamped to 0.
    const auto levelOf = [](double radius, int width) {
        return std::clamp(int(std::floor(std::log2(radius * width / 4 / 3))), 0, 16);
    };
    for (const auto& [halation, grain, halationRadius, grainRadius] : gauges) {
        instance.set({{"ha_preset", halation}, {"gr_preset", grain}, {"ha_blur_amt", 2.0}, {"gr_blur", 0.5}});
        const RecordedRun& run = render(3840, 1600);
        for (const auto& [node, radius] : {std::pair{21, 2 * halationRadius}, {30, 0.5 * grainRadius}}) {
            const auto blur = run.params<blur_params_t>(node);
            EXPECT_EQ(run.paramBytes.at(node), run.paramBytes.at(node + 1)) << "both passes of node " << node;
            EXPECT_NEAR(blur.blur_radius, radius, 1e-7) << halation << ", node " << node;
            EXPECT_EQ(blur.mipmap_level, levelOf(radius, 3840)) << halation << ", node " << node;
            EXPECT_EQ(run.nodes.at(node).mipLevel, blur.mipmap_level);
            EXPECT_EQ(blur.blur_method, TEST_BLUR_METHOD_AUTO_LOD);
            EXPECT_EQ(blur.channel, CHANNEL_RGB);
            EXPECT_EQ(blur.active_aspect_ratio, 2.4f);
            EXPECT_EQ(blur.image_width, 3840);
            EXPECT_EQ(blur.image_height, 1600);
            EXPECT_TRUE(blur.enable);
        }
    }
    // A level written out beside the computed ones. It is the sole case here above 0, so a levelOf
    // stuck at 0 would show.
    EXPECT_EQ(lastRun().params<blur_params_t>(21).mipmap_level, 1) << "Super 16 at twice the width: 10.75 pixels";

    instance.set({{"ha_enable", false}, {"gr_enable", false}});
    EXPECT_FALSE(render().params<blur_params_t>(21).enable);
    EXPECT_FALSE(lastRun().params<blur_params_t>(30).enable);
}

TEST_F(Settings, EveryEncodingIdentifierNamesItsEnumerator) {
    for (size_t i = 0; i < reference::gamuts().size(); ++i) {
        // There are nine gamuts and eight curves, so the index wraps and the ninth gamut goes with
        // the first curve again.
        const size_t curve = i % reference::curves().size();
        instance.set(
            {{"cs_primaries", reference::gamuts()[i].name}, {"cs_transfer_function", reference::curves()[curve].name}});
        // Positions in the reference lists are compared with enumerators, so both lists must keep
        // the order of the enums.
        EXPECT_EQ(size_t(render().colorSpace.primaries), i);
        EXPECT_EQ(size_t(lastRun().colorSpace.transfer_function), curve);
    }
}

TEST_F(Settings, EachInterfaceGetsItsQueueAndItsProgramTextsAndOpenCLWins) {
    EXPECT_FALSE(effect().lastRenderArgs().isEnabledOpenCLRender || effect().lastRenderArgs().isEnabledMetalRender);

    const RecordedRun metal = render(64, 36, {.time = 12.5, .metalQueue = &metalQueue});
    EXPECT_TRUE(metal.metal && metal.gpu_buffers);
    EXPECT_EQ(metal.queue, &metalQueue);
    EXPECT_EQ(metal.time, 12.5f);
    EXPECT_THAT(metal.nodes[0].source, testing::StartsWith("#include <metal_stdlib>\n"));
    EXPECT_TRUE(effect().lastRenderArgs().isEnabledMetalRender && !effect().lastRenderArgs().isEnabledOpenCLRender);

    // With both queues offered, the run has to take the OpenCL one and ignore the other.
    const RecordedRun both = render(64, 36, {.openCLQueue = &openCLQueue, .metalQueue = &metalQueue});
    EXPECT_FALSE(both.metal);
    EXPECT_EQ(both.queue, &openCLQueue);
    EXPECT_THAT(both.nodes[0].source, testing::StartsWith("#define KERNEL_OPENCL\n"));
    EXPECT_EQ(effect().lastRenderArgs().pOpenCLCmdQ, &openCLQueue);
}

}  // namespace
}  // namespace vl::test
