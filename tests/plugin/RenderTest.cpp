// Frames through the bundle, on the host's OpenCL and Metal queues and in host memory.
#include <atomic>
#include <cmath>
#include <thread>

#include "host/ImageFile.h"
#include "tests/support/ColorReference.h"
#include "tests/support/OpenCLSpy.h"
#include "tests/support/RenderPaths.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using host::ImageView;
using host::Instance;
using testing::ElementsAre;

// The view borrows the frame's pixels, so the frame must outlive it and its pixel storage must not
// be reallocated meanwhile.
ImageView viewOf(Frame& frame) { return ImageView::packed(frame.pixels.data(), frame.width, frame.height); }

/// The frame with the gamut compressor applied to its linear light.
Frame compressed(Frame frame, const reference::Curve& curve = reference::curves()[5]) {
    // The frame came in by value, so the caller's copy stays as it was and can still serve as the
    // input of the render it is compared with.
    for (Pixel& p : frame.pixels) {
        // The compressor is defined on linear light, so codes are decoded first and encoded again
        // afterwards. Alpha becomes 1 because a render's result is expected to be opaque.
        const auto rgb = reference::compressGamut({curve.decode(p[0]), curve.decode(p[1]), curve.decode(p[2])});
        p = {float(curve.encode(rgb[0])), float(curve.encode(rgb[1])), float(curve.encode(rgb[2])), 1};
    }
    return frame;
}

// The tests share this fixture's members but not their state: googletest builds a new one for each
// test, so settings made on the instance do not carry over.
struct Render : testing::Test {
    Frame onDevice(const Frame& frame) { return renderFrame(instance, frame, &device()); }

    // Declared before the instance, which is constructed from it; members are initialised in this
    // order and destroyed in reverse.
    host::Plugin plugin{host::openBundle(VIRELOOM_BUNDLE).at(0)};
    Instance instance{plugin};
    /// Codes of the default encoding, saturated enough for the gamut compressor to change most of them.
    Frame source = noiseFrame(64, 36, 0.2f, 0.6f);
    // Starts out filled with the marker value, so a pixel that still equals it after a render was
    // not written.
    Frame output{64, 36, kUnwritten};
};

TEST_F(Render, WithEveryToolOffEachEncodingComesBackOpaqueAndUnchanged) {
    const Frame photograph = host::readImage(PHOTOGRAPH);
    // The frame is rebuilt for each curve, because its red ramp starts at that curve's lowest
    // code.
    for (const reference::Curve& curve : reference::curves()) {
        // Three ramps from below black, through the toe, to above white; then rows of the photograph.
        Frame frame = makeFrame(photograph.width, 40, [&](int x, int y) {
            // Row 0 holds the ramps; rows 1 to 39 take photograph rows 12, 24 and so on up to 468,
            // so the photograph needs at least 469 rows.
            if (y > 0) return photograph.at(x, y * 12);
            const float ramp = float(x) / photograph.width;
            // Red rises from the lowest code towards 1.2, green from 0 towards 0.2, and blue falls
            // from 1. The alpha of 0.5 shows that the output is made opaque rather than passed
            // through.
            return Pixel{std::lerp(float(curve.lowestCode), 1.2f, ramp), 0.2f * ramp, 1 - ramp, 0.5f};
        });
        const std::string name = curve.name;
        // Codes in the gap could not survive a round trip, so they are moved past its upper end:
        // 0.081 becomes 0.082. Other codes and other curves get 0 added.
        for (Pixel& pixel : frame.pixels) {
            // No linear value has a BT.709 code in this gap.
            for (float& code : pixel) code += name == "TF_REC709_OETF" && code > 0.0809f && code < 0.0813f ? 0.001f : 0;
        }
        for (const reference::Gamut& gamut : reference::gamuts()) {
            instance.set({{"cs_primaries", gamut.name}, {"cs_transfer_function", name}});
            for (const RenderPath path : {RenderPath::OpenCLQueue, RenderPath::Metal}) {
                // The round trip through TF_ST2084 is allowed thirty times the error of the other
                // curves.
                EXPECT_TRUE(
                    framesNear(renderOn(path, instance, frame), opaque(frame), name == "TF_ST2084" ? 3e-5 : 1e-6))
                    << gamut.name << " " << name << " on " << nameOf(path);
            }
        }
    }
}

TEST_F(Render, TheGamutCompressorGivesItsWorkedValues) {
    // With a linear encoding the pixel values are the linear light itself, so the expected numbers
    // can be written down without decoding or encoding.
    instance.set({{"cs_transfer_function", "TF_LINEAR"}, {"ht_enable", true}, {"ht_blend", 0}});
    Frame colours(5, 1), expected(5, 1);
    colours.pixels = {{0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.85f, 0.5f, 0.15f}};
    // The two pure primaries keep their channel of 1 and have their zero channels raised, while
    // white, black and the less saturated last colour must come back as they went in.
    expected.pixels = {{0.055506f, 1, 0.043934f}, {1, 0.06541f, 0.043934f}, {1, 1, 1}, {0, 0, 0}, {0.85f, 0.5f, 0.15f}};
    EXPECT_TRUE(framesNear(onDevice(colours), opaque(expected), 1e-6));
}

TEST_F(Render, TheGamutCompressorScalesOverTheWholeFloatRange) {
    // It only bends directions, so scaled colours come out scaled; the squares of their channels leave the float range.
    instance.set({{"cs_transfer_function", "TF_LINEAR"}, {"ht_enable", true}, {"ht_blend", 0}});
    const Pixel colours[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, -0.5f, 0.25f}};
    // Squaring 1e-30 gives 1e-60, below the smallest float, and squaring 1e20 gives 1e40, above
    // the largest, about 3.4e38. The largest scale still leaves the inputs themselves finite, as
    // no channel here exceeds 1 in size.
    for (const float scale : {1e-30f, 1e-20f, 1e20f, 1e30f, 1e38f}) {
        Frame scaled(4, 1), expected(4, 1);
        for (int x = 0; x < 4; ++x) {
            // The reference is worked out for the unscaled colour. The result is divided by the
            // scale further down, so one tolerance serves tiny and huge values alike.
            const auto rgb = reference::compressGamut({colours[x][0], colours[x][1], colours[x][2]});
            expected.at(x, 0) = {float(rgb[0]), float(rgb[1]), float(rgb[2]), 1};
            for (int c = 0; c < 3; ++c) scaled.at(x, 0)[c] = scale * colours[x][c];
        }
        Frame result = onDevice(scaled);
        // Alpha is left out of the division, since it is 1 whatever the scale.
        for (Pixel& p : result.pixels) {
            for (int c = 0; c < 3; ++c) p[c] /= scale;
        }
        EXPECT_TRUE(framesNear(result, expected, 1e-5)) << scale;
    }
}

TEST_F(Render, ToolsWorkInLinearLightWhateverTheEncodingOnBothPaths) {
    instance.set({{"ht_enable", true}, {"ht_blend", 0}});
    for (const reference::Curve& curve : reference::curves()) {
        instance.set("cs_transfer_function", curve.name);
        // The device frame is held against the reference within a tolerance, and then serves as
        // the exact expectation for the host-memory render, so the two paths may not differ at
        // all.
        const Frame graded = onDevice(source);
        EXPECT_TRUE(framesNear(graded, compressed(source, curve), 2e-5)) << curve.name;
        EXPECT_EQ(renderFrame(instance, source, nullptr), graded) << curve.name;
    }
}

TEST_F(Render, ProgramsAreBuiltOncePerContextAndScratchImagesOncePerSize) {
    // A context that no earlier render has used, so that the first frame on it has to build the
    // program.
    const host::OpenCLDevice own;
    OpenCLSpy spy;
    // Renders one frame and returns the number of program builds, and whether more buffers were
    // created than the host's own and the in-place ones account for. The surplus stands for
    // scratch images.
    const auto cost = [&](const Frame& frame, const host::OpenCLDevice* on) {
        // The counts start again for each frame; otherwise an earlier build would be charged to a
        // later frame.
        spy.calls.clear();
        EXPECT_TRUE(framesNear(renderFrame(instance, frame, on), opaque(frame), 1e-6));
        // At most the host's own two, and those that put the caller's memory in reach for one frame.
        const int notScratch = (on ? 2 : 0) + spy.calls["clCreateBuffer in place"];
        return std::pair{spy.calls["clBuildProgram"], spy.calls["clCreateBuffer"] > notScratch};
    };
    // The two colour-space kernels share one program. The first of them reads the source where it is.
    EXPECT_EQ(cost(source, &own), std::pair(1, true));
    EXPECT_THAT(spy.takeCommands(), ElementsAre("colorSpaceTransformInputKernel", "colorSpaceTransformOutputKernel"));
    // The same size again on the same context needs neither a build nor a scratch image.
    EXPECT_EQ(cost(source, &own), std::pair(0, false));
    // A new size needs new scratch images but keeps the program.
    EXPECT_EQ(cost(noiseFrame(90, 50), &own), std::pair(0, true));

    // In host memory: a frame of many bands is graded once, and later frames reuse the plug-in's own context.
    const Frame tall = noiseFrame(256, 130);
    // This render only warms up the plug-in's own context, so its cost is not compared. Its
    // commands and contexts are then dropped, to leave the next frame's on record.
    cost(tall, nullptr);
    spy.takeCommands();
    spy.contexts.clear();
    EXPECT_EQ(cost(tall, nullptr), std::pair(0, false));
    // Two commands are one run of the input and the output kernel. Grading band by band would have
    // enqueued more.
    EXPECT_EQ(spy.takeCommands().size(), 2u);
    EXPECT_TRUE(spy.contexts.empty());
}

TEST_F(Render, OddFramesStayInsideTheirBuffersAndLeaveTheSourceAlone) {
    instance.set({{"ht_enable", true}, {"ht_blend", 0}});
    // The widths step across 200 and 550 and just past 4096, and single rows and columns are
    // included. Ending on 1 x 1 renders the smallest frame after much larger ones on the same
    // instance.
    const std::pair<int, int> sizes[] = {{1, 1},   {1, 37},  {37, 1},  {33, 17}, {199, 3},  {200, 3},
                                         {201, 3}, {549, 2}, {550, 2}, {551, 2}, {4097, 2}, {1, 1}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // Each buffer goes on for as long again as its image, and a work-group more.
        const int count = width * height, room = 2 * count + 4096;
        // For 33 x 17 the image is 561 pixels and the buffer 5218. The noise fills the whole
        // buffer, so a read beyond the image would find plausible values, not zeros.
        const Frame before = noiseFrame(room, 1, 0.2f, 0.6f);
        const cl::Memory in = device().upload(before), out = device().upload(Frame(room, 1, kUnwritten));
        ASSERT_TRUE(instance
                        .render({.source = ImageView::packed(in.get(), width, height),
                                 .output = ImageView::packed(out.get(), width, height),
                                 .openCLQueue = device().queue()})
                        .ok());

        Frame expected = compressed(before);
        // Beyond the image's own pixels the output must still hold the marker, so a write past the
        // end shows up in the same comparison.
        std::fill(expected.pixels.begin() + count, expected.pixels.end(), kUnwritten);
        EXPECT_TRUE(framesNear(device().download(out.get(), room, 1), expected, 2e-5));
        // Compared exactly and over the whole buffer, as the source must not change by even a
        // rounding error.
        EXPECT_TRUE(device().download(in.get(), room, 1) == before);
    }
}

TEST_F(Render, NonFinitePixelsSpoilOnlyThemselves) {
    instance.set({{"ht_enable", true}, {"ht_blend", 0}});
    // Must be worked out before the odd values are put into the source.
    const Frame expected = compressed(source);
    const float odd[] = {NAN, INFINITY, -INFINITY, 3e38f};
    // Red and blue take different odd values: the first pixel pairs NaN with 3e38, the second plus
    // with minus infinity. Alpha gets one too, yet has to come out as 1.
    for (int x = 0; x < 4; ++x) source.at(x, 5) = {odd[x], 0.5f, odd[3 - x], odd[x]};
    Frame result = onDevice(source);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(result.at(x, 5)[3], 1);
        // Nothing is asked of the colour of the four odd pixels, so the expected values replace it
        // and the comparison then judges the other 2300.
        result.at(x, 5) = expected.at(x, 5);
    }
    EXPECT_TRUE(framesNear(result, expected, 2e-5));
}

TEST_F(Render, BadClipsImagesAndOptionsFailWithTheirStatusAndWriteNothing) {
    using Call = host::RenderCall;
    struct Case {
        const char* what;
        // Gets both the instance and the call, since some cases change a clip format or an option
        // and others an image or the window.
        std::function<void(Instance&, Call&)> spoil;
        OfxStatus status;
    };
    const Case cases[] = {
        {"half output", [](Instance& i, Call&) { i.setClipFormat("Output", kOfxImageComponentRGBA, kOfxBitDepthHalf); },
         kOfxStatErrUnsupported},
        {"alpha output", [](Instance& i, Call&) { i.setClipFormat("Output", kOfxImageComponentAlpha); },
         kOfxStatErrUnsupported},
        {"byte source", [](Instance&, Call& c) { c.source->depth = kOfxBitDepthByte; }, kOfxStatErrValue},
        {"RGB source", [](Instance&, Call& c) { c.source->components = kOfxImageComponentRGB; }, kOfxStatErrValue},
        {"no source", [](Instance&, Call& c) { c.source.reset(); }, kOfxStatFailed},
        {"no output", [](Instance&, Call& c) { c.output.reset(); }, kOfxStatFailed},
        {"smaller output", [](Instance&, Call& c) { c.output->bounds.y2 = 20; }, kOfxStatErrValue},
        {"padded rows", [](Instance&, Call& c) { c.source->rowBytes += 16; }, kOfxStatErrUnsupported},
        {"2^29 pixels",
         [](Instance&, Call& c) {
             // 64 x 2^23 is 2^29 pixels. The width stays 64, so the row length still fits and it
             // is the size that is refused. The buffers behind hold 64 x 36, so the refusal has to
             // come before they are used.
             c.source->bounds = c.output->bounds = {0, 0, 64, 1 << 23};
         },
         kOfxStatErrUnsupported},
        {"bounds wider than an int",
         [](Instance&, Call& c) {
             // The width is 2^32 - 1, which overflows if the bounds are subtracted as 32-bit ints.
             c.source->bounds = c.output->bounds = {INT32_MIN, 0, INT32_MAX, 1};
         },
         kOfxStatErrUnsupported},
        {"window outside",
         [](Instance&, Call& c) {
             // One column beyond the 64 of the image is enough to be refused.
             c.window = {0, 0, 65, 36};
         },
         kOfxStatErrValue},
        {"empty window",
         [](Instance&, Call& c) {
             // Both x bounds are 5, so there is nothing to render: that is a success, and the
             // output still has to stay unwritten.
             c.window = {5, 5, 5, 9};
         },
         kOfxStatOK},
        {"unknown primaries", [](Instance& i, Call&) { i.set("cs_primaries", "PRIMARIES_ERROR"); }, kOfxStatErrValue},
        {"unknown option of a tool that is off", [](Instance& i, Call&) { i.set("gr_mode", "grain_mode_mono"); },
         kOfxStatErrValue},
    };
    // The cases share one pair of buffers, which works because none of them may write to the
    // output.
    const cl::Memory in = device().upload(source), out = device().upload(output);
    for (const Case& bad : cases) {
        // A new instance for each case keeps a spoiled format or option from reaching the next
        // one.
        Instance fresh(plugin);
        Call call{.source = ImageView::packed(in.get(), 64, 36),
                  .output = ImageView::packed(out.get(), 64, 36),
                  .openCLQueue = device().queue()};
        bad.spoil(fresh, call);
        EXPECT_EQ(fresh.render(call).status, bad.status) << bad.what;
        EXPECT_TRUE(device().download(out.get(), 64, 36) == output) << bad.what;
    }
}

TEST_F(Render, InstancesOnOneContextMayRenderAtTheSameTime) {
    // Each thread has an instance and a noise seed of its own, so a frame that picked up another
    // thread's pixels would fail the comparison.
    const auto work = [this](Instance& own, int seed, const host::OpenCLDevice* on) {
        // Two sizes, so that one render would also free the other's scratch images.
        const Frame frame = noiseFrame(64 + seed % 2, 36, 0, 1, seed);
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(framesNear(renderFrame(own, frame, on), opaque(frame), 1e-6));
    };
    // A deque keeps references to its elements valid while more are added at the end. The running
    // threads hold such references, which a growing vector would invalidate.
    std::deque<Instance> instances;
    std::vector<std::thread> threads;
    // Threads 0 to 2 share the fixture's device and 3 to 5 render in host memory, and each group
    // has both even and odd seeds, hence both widths.
    for (int i = 0; i < 6; ++i)
        threads.emplace_back(work, std::ref(instances.emplace_back(plugin)), i, i < 3 ? &device() : nullptr);
    // Joining comes before the end of the scope, as destroying a thread that is still joinable
    // ends the program.
    for (std::thread& thread : threads) thread.join();
}

TEST_F(Render, InHostMemoryAnyRowLayoutWorksAndMissingSourcePixelsAreTransparent) {
    // The source is 20 × 10 at (5, 3), stored top row first inside wider rows. The window leaves out column 0.
    const ImageView cropped{&source.at(0, 9), {5, 3, 25, 13}, -64 * 16};
    ASSERT_TRUE(instance.render({.source = cropped, .output = viewOf(output), .window = OfxRectI{1, 0, 64, 36}}).ok());
    const Frame graded = opaque(source);
    const Frame expected = makeFrame(64, 36, [&](int x, int y) {
        // Column 0 lies outside the window and keeps its marker. Inside the source, 12 - y undoes
        // the flipped rows: y = 3 reads row 9 and y = 12 row 0. Elsewhere the pixel is zero, alpha
        // included.
        return x == 0 ? kUnwritten : x >= 5 && x < 25 && y >= 3 && y < 13 ? graded.at(x - 5, 12 - y) : Pixel{};
    });
    EXPECT_TRUE(framesNear(output, expected, 1e-6));
}

TEST_F(Render, InHostMemoryAnAbortStopsBetweenRows) {
    // The first check comes before the frame is graded, which an output in the image's own memory receives whole.
    std::atomic<int> checks = 0;
    // True from the first check on. An aborted render still reports success, so the pixel count is
    // what tells that it stopped.
    instance.shouldAbort = [&] { return ++checks > 0; };
    ASSERT_TRUE(instance.render({.source = viewOf(source), .output = viewOf(output)}).ok());
    EXPECT_EQ(std::ranges::count(output.pixels, kUnwritten), 64 * 36);

    // Past the start of a page the bands copy the graded frame into the output, and check before each row.
    checks = 0;
    // The first check precedes the grading, checks 2 to 10 let nine rows through and the eleventh
    // stops. That leaves 27 of 36 rows unwritten.
    instance.shouldAbort = [&] { return ++checks > 10; };
    // One pixel more than the image. The view starts at the second, and the first, never part of
    // the output, is the 1 added to the expected count.
    Frame memory(64 * 36 + 1, 1, kUnwritten);
    ASSERT_TRUE(
        instance.render({.source = viewOf(source), .output = ImageView::packed(&memory.pixels[1], 64, 36)}).ok());
    EXPECT_EQ(std::ranges::count(memory.pixels, kUnwritten), 64 * 27 + 1);
}

TEST_F(Render, AFrameThatCannotBeGradedFailsWithOneMessagePerFailureOnBothPaths) {
    instance.set({{"ht_enable", true}, {"ht_blend", 0}});
    struct Fault {
        const char* spying;  // What the spy makes fail.
        const char* message;
    };
    // Each test runs in a process of its own, so the program is not built yet.
    const Fault faults[] = {
        {"clBuildProgram gamutCompressorKernel", "Build error for gamutCompressorKernel: "},
        {"clEnqueueNDRangeKernel gamutCompressorKernel", "Unable to enqueue kernel [-5]"},
        {"clEnqueueNDRangeKernel colorSpaceTransformOutputKernel", "Unable to enqueue kernel [-5]"},
    };
    for (const Fault& fault : faults) {
        for (const RenderPath path : {RenderPath::OpenCLQueue, RenderPath::HostMemory}) {
            SCOPED_TRACE(testing::Message() << fault.spying << " on " << nameOf(path));
            // Made anew for each pass, so a fault does not last into the next one, and none is in
            // force for the render after the loops.
            OpenCLSpy spy;
            spy.failing = {fault.spying};
            Frame written = output;
            const cl::Memory in = device().upload(source), out = device().upload(output);
            const bool onQueue = path == RenderPath::OpenCLQueue;
            // The queue and the kind of pointer must agree: OpenCL buffers go with a queue, plain
            // memory with a null one.
            void* from = onQueue ? static_cast<void*>(in.get()) : source.pixels.data();
            void* to = onQueue ? static_cast<void*>(out.get()) : written.pixels.data();
            const host::Outcome outcome = instance.render({.source = ImageView::packed(from, 64, 36),
                                                           .output = ImageView::packed(to, 64, 36),
                                                           .openCLQueue = onQueue ? device().queue() : nullptr});
            EXPECT_EQ(outcome.status, kOfxStatFailed);
            // Exactly one error, on the host-memory path as well.
            ASSERT_EQ(outcome.errors.size(), 1u) << outcome.messages;
            EXPECT_THAT(outcome.errors[0], testing::StartsWith(fault.message));
        }
    }
    EXPECT_TRUE(framesNear(onDevice(source), compressed(source), 2e-5)) << "a failed program is built again";
}

TEST_F(Render, AMetalFrameThatCannotBeGradedFailsTheRenderWithItsMessage) {
    // The output buffer is one row short: 64 x 35 pixels of 16 bytes are 35840 bytes, where the
    // call describes an image of 36864.
    const mtl::Buffer in = metalDevice().upload(source), out = metalDevice().upload(Frame(64, 35));
    const host::Outcome outcome = instance.render({.source = ImageView::packed(in.get(), 64, 36),
                                                   .output = ImageView::packed(out.get(), 64, 36),
                                                   .metalQueue = metalDevice().queue().get()});
    EXPECT_EQ(outcome.status, kOfxStatFailed);
    EXPECT_THAT(outcome.errors, ElementsAre("The host's Metal output buffer holds fewer than 36864 bytes"));
}

TEST_F(Render, ImagesWithoutPixelDataFailTheRenderOnEveryPath) {
    const cl::Memory buffer = device().upload(source);
    // A null queue selects host memory, so the loop covers both OpenCL buffers and plain memory.
    // The casts give the list's two entries one type.
    for (void* queue : {static_cast<void*>(device().queue()), static_cast<void*>(nullptr)}) {
        void* data = queue ? static_cast<void*>(buffer.get()) : static_cast<void*>(source.pixels.data());
        for (const char* missing : {"source", "output"}) {
            const bool noSource = std::string_view(missing) == "source";
            const host::Outcome outcome =
                instance.render({.source = ImageView::packed(noSource ? nullptr : data, 64, 36),
                                 .output = ImageView::packed(noSource ? data : nullptr, 64, 36),
                                 .openCLQueue = queue});
            EXPECT_EQ(outcome.status, kOfxStatFailed) << missing;
            EXPECT_THAT(outcome.errors,
                        ElementsAre(std::string("The host gave no pixel data for the ") + missing + " image"));
        }
    }
}

TEST_F(Render, WithoutAnyOpenCLDeviceTheFrameFailsAndNothingIsWritten) {
    // The folder also serves as the OpenCL loader's vendor directory below. It holds an image and
    // no vendor entry, so the loader finds no platform.
    const auto folder = scratchFolder();
    host::writeImage(folder / "in.exr", source);
    for (const char* path : {"--opencl", "--cpu"}) {
        // The render runs in a separate process because the variable must be set before the OpenCL
        // loader looks for its vendors, and this process may already have done so.
        const ProcessResult result =
            runProcess({"env", "OCL_ICD_VENDORS=" + folder.string(), HOST_PROGRAM, "render", folder / "in.exr",
                        folder / "out.exr", "--path", VIRELOOM_BUNDLE, "--set", "ht_enable=true", path});
        EXPECT_NE(result.exitCode, 0) << path;
        // The same message is expected with --cpu, because frames in host memory are graded
        // through OpenCL too.
        EXPECT_THAT(result.output, testing::HasSubstr("Unable to get platform")) << path;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.exr")) << path;
    }
}

}  // namespace
}  // namespace vl::test
