/*
 * Compares two text dumps of the plug-in interface, line by line, and checks which symbols the
 * built bundles export.
 */
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

TEST(Abi, EverythingOurHeadersDeclareMatchesTheStandard) {
    const auto reference = splitText(readText(ABI_REFERENCE), '\n');
    const auto ours = splitText(runProcess({ABI_DUMP}).output, '\n');

    // A few known lines must be there, since an empty dump would pass the loop below.
    EXPECT_THAT(ours, testing::IsSupersetOf({"struct OfxPlugin size=48", "kOfxActionLoad=OfxActionLoad",
                                             "  OfxParameterSuiteV1.paramEditEnd offset=136 size=8",
                                             "kOfxParamPropChoiceEnum=OfxParamPropChoiceEnum"}));
    const std::set<std::string> standard(reference.begin(), reference.end());
    for (const std::string& line : ours) EXPECT_TRUE(standard.contains(line)) << line;
}

TEST(Abi, BundlesExportOnlyTheEntryPoints) {
    const auto bundles = splitText(BUILT_BUNDLES, ':');
    ASSERT_FALSE(bundles.empty());
    for (const std::filesystem::path bundle : bundles) {
        const auto binary = bundle / "Contents/Linux-x86-64" / bundle.stem();
        const ProcessResult symbols = runProcess({"nm", "-D", "--defined-only", "--just-symbols", binary});
        // nm sorts by name, so the order is fixed, and one further exported symbol fails the test.
        EXPECT_EQ(symbols.output, "OfxGetNumberOfPlugins\nOfxGetPlugin\n") << binary;
    }
}

}  // namespace
}  // namespace vl::test
