// The buttons that reach the desktop: a paste that is refused, and LUT export as far as the engine.
#include <fstream>

#include "tests/plugin/LinkedPlugin.h"

namespace vl::test {
namespace {

class DesktopButtons : public LinkedPlugin {
protected:
    std::filesystem::path lutFile = scratchFolder() / "look.cube";
};

TEST_F(DesktopButtons, ARefusedPasteSaysWhyAndSetsNothing) {
    // The first two members are well formed and only cu_enable has the wrong type, so a paste that
    // set members as it read them would leave edits behind.
    desktop.clipboard = {{"curves", {{"cu_lum_blacks", 0.5}, {"cu_preset", "PRESET_2383"}, {"cu_enable", 1}}}};
    instance.takeTrace();
    EXPECT_EQ(instance.press("cu_paste").status, kOfxStatFailed);
    EXPECT_THAT(desktop.messages,
                ElementsAre("Nothing was pasted: curves: cu_enable: type must be boolean, but is number"));
    EXPECT_THAT(takePluginEdits(), IsEmpty());
    EXPECT_EQ(instance.value("cu_preset"), instance.defaultValue("cu_preset"));
}

TEST_F(DesktopButtons, ALutIsRenderedWithoutItsSpatialToolsOnTheLastFramesInterfaceWithoutAQueue) {
    desktop.chosenFile = lutFile;
    // Grain is switched on and not bypassed, so only the export itself can be what keeps
    // grainKernel from running. The OpenCL frame below confirms that a normal render does run it.
    instance.set({{"spatial_bypass", false}, {"gr_enable", true}, {"film_traits_enable", true}});
    // The earlier file is removed first, so that its existence afterwards shows that this press
    // wrote it.
    const auto expectExport = [&](bool metal) {
        std::filesystem::remove(lutFile);
        instance.press("lut_33_button").require("exporting");
        EXPECT_EQ(lastRun().metal, metal);
        EXPECT_EQ(lastRun().queue, nullptr);
        EXPECT_FALSE(lastRun().gpu_buffers);
        for (const KernelNode& node : lastRun().nodes) {
            EXPECT_FALSE(node.enabled && std::string_view(node.name) == "grainKernel") << "grain is spatial";
        }
        EXPECT_TRUE(std::filesystem::exists(lutFile));
        EXPECT_THAT(desktop.messages, IsEmpty());
    };
    {
        SCOPED_TRACE("before any frame, on the engine's own OpenCL context");
        expectExport(false);
    }
    {
        SCOPED_TRACE("after a frame on OpenCL");
        const auto& nodes = render().nodes;
        EXPECT_TRUE(std::ranges::any_of(nodes, [](const KernelNode& node) {
            return node.enabled && std::string_view(node.name) == "grainKernel";
        })) << "a frame has grain";
        expectExport(false);
    }
    {
        SCOPED_TRACE("after a frame on Metal");
        // The order of the scopes matters: an export follows the interface of the latest frame, so
        // this render must come directly before the export that expects Metal.
        render(1920, 1080, {.metalQueue = &metalQueue});
        expectExport(true);
    }
}

TEST_F(DesktopButtons, AFailedLutRenderIsReportedAndWritesNothing) {
    // The first two cases answer OK and report through a message, while the bad option fails the
    // press without one. The 107811 values are 33 * 33 * 33 = 35937 entries with three channels
    // each.
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::vector<std::string> messages;
        OfxStatus status;
    } cases[] = {
        {"an engine that fails",
         [] { runReport = {.complete = false, .failures = {"Unable to compile kernel"}}; },
         {"Failed to generate the LUT: the frame could not be rendered"},
         kOfxStatOK},
        {"an engine that writes nothing",
         [] { runWritesOutput = false; },
         {"Failed to generate the LUT: 107811 of its values are not finite numbers"},
         kOfxStatOK},
        {"a stored option that names no enumerator",
         [&] { instance.set("gr_mode", "GRAIN_MODE_SEPIA"); },
         {},
         kOfxStatErrValue},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A file already at the chosen path must survive a failed export, so its old text is
        // compared afterwards.
        std::ofstream(lutFile) << "an earlier LUT";
        // Drops the messages of the case before. It also clears the chosen file, which is why that
        // is set next.
        desktop = {};
        desktop.chosenFile = lutFile;
        test.spoil();
        EXPECT_EQ(instance.press("lut_33_button").status, test.status);
        EXPECT_EQ(desktop.messages, test.messages);
        EXPECT_EQ(readText(lutFile), "an earlier LUT");
        // The fixture's teardown runs after each case and once more at the end of the test, so it
        // has to bear repeated calls. The mode is put back because the last case stores an option
        // that does not exist.
        TearDown();
        instance.set("gr_mode", "GRAIN_MODE_COLOR");
    }
}

}  // namespace
}  // namespace vl::test
