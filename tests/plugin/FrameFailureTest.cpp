// What the host hears of a frame that the engine could not finish.
#include "host/Suites.h"
#include "platform/Log.h"
#include "tests/plugin/LinkedPlugin.h"

namespace vl::test {
namespace {

using FrameFailure = LinkedPlugin;

TEST_F(FrameFailure, EachFailureReachesTheHostOnceAndWholeOnEitherInterface) {
    // Over 20000 characters and ending in printf conversions, so a fixed-size buffer on the way,
    // or a second pass through a format function, would change the text and fail the comparison
    // with `errors`.
    const std::string buildLog = "Build error for curvesKernel: " + std::string(20000, 'x') + "%s%n";
    runReport = {.complete = false, .failures = {buildLog, "Unable to enqueue kernel [-5]"}};
    // The null pass sets only the OpenCL queue and the other only the Metal queue, so
    // `lastRun().metal` proves which runner was reached.
    for (void* metal : {static_cast<void*>(nullptr), static_cast<void*>(&metalQueue)}) {
        float pixels = 0;  // Never read: the runners only record.
        const host::Outcome outcome = instance.render({.source = host::ImageView::packed(&pixels, 64, 36),
                                                       .output = host::ImageView::packed(&pixels, 64, 36),
                                                       .openCLQueue = metal ? nullptr : &openCLQueue,
                                                       .metalQueue = metal});
        EXPECT_EQ(outcome.status, kOfxStatFailed);
        EXPECT_EQ(outcome.errors, runReport.failures);
        EXPECT_EQ(lastRun().metal, metal != nullptr);
    }
}

TEST_F(FrameFailure, TheDiagnosticLogReachesTheHostsLog) {
    // Drops what was logged earlier, since the comparison below is with the whole text.
    host::takeMessages();
    log("Unable to get platform [%d]\n", -1001);
    EXPECT_EQ(host::takeMessages().text, "Unable to get platform [-1001]\n");
}

}  // namespace
}  // namespace vl::test
