// Look files: their text, how they are read, and how they are written whole or not at all.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>

#include "looks/LookFile.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ElementsAre;

// Binary mode keeps the bytes as given, and the temporary stream is closed at the end of the
// statement, so the text can be read back at once.
void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The order of a directory iterator is unspecified, so the names are sorted before they are
// compared.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

TEST(LookFile, TextHasSortedKeysAFourSpaceIndentAndNoFinalNewline) {
    // Keys are sorted by their UTF-8 bytes: "z" is 0x7A and comes before "é", which starts with
    // 0xC3. The escapes come out as plain UTF-8, and 1.0 keeps its fraction while 2 stays an
    // integer.
    const json params = json::parse(R"({"b": 1.0, "a": {"\u00e9": "\u00fc", "z": true}, "c": 2})");
    EXPECT_EQ(lookFileText(params),
              "{\n"
              "    \"name\": \"Vireloom\",\n"
              "    \"params\": {\n"
              "        \"a\": {\n"
              "            \"z\": true,\n"
              "            \"\xC3\xA9\": \"\xC3\xBC\"\n"
              "        },\n"
              "        \"b\": 1.0,\n"
              "        \"c\": 2\n"
              "    },\n"
              "    \"version\": \"1.6\"\n"
              "}");
    // The byte 0xFF occurs nowhere in valid UTF-8, so the text cannot be made and the error
    // reaches the caller.
    EXPECT_THROW(lookFileText({{"cu_preset", "\xFF"}}), json::type_error);
}

TEST(LookFile, OnlyAnObjectWithParamsIsALook) {
    const fs::path folder = scratchFolder();
    // Reading stops after the first complete object, so trailing text does no harm, and params may
    // be of another type than object. A missing brace, a number beyond the range of a double
    // (1e999) and a broken UTF-8 sequence (0xC3 must be followed by a continuation byte, which
    // 0x28 is not) give no value.
    const std::pair<std::string, std::optional<json>> cases[] = {
        {R"({"params": {"a": 1}})", json{{"a", 1}}},
        {R"({"params": {"a": 1}} trailing text {)", json{{"a", 1}}},
        {R"({"name": "Vireloom", "params": 3})", json(3)},
        {"", std::nullopt},
        {"[1]", std::nullopt},
        {R"({"name": "Vireloom"})", std::nullopt},
        {R"({"params": {"a": 1})", std::nullopt},
        {R"({"params": {"a": 1e999}})", std::nullopt},
        {"{\"params\": {\"a\": \"\xC3\x28\"}}", std::nullopt},
        {"\xEF\xBB\xBF{\"params\": {}}", json::object()},  // a byte-order mark
    };
    for (const auto& [text, params] : cases) {
        writeText(folder / "look.vlprofile", text);
        EXPECT_EQ(readLookParams(folder / "look.vlprofile"), params) << text;
    }
    EXPECT_EQ(readLookParams(folder / "missing.vlprofile"), std::nullopt);
    EXPECT_EQ(readLookParams(folder), std::nullopt);
}

// The folder is declared before the look because members are initialised in that order and the
// second path is built from the first.
class WholeFile : public testing::Test {
protected:
    const fs::path folder = scratchFolder();
    const fs::path look = folder / "look.vlprofile";
};

TEST_F(WholeFile, ReplacesTheTextAndKeepsThePermissions) {
    EXPECT_TRUE(writeWholeFile(look, "first"));
    EXPECT_EQ(readText(look), "first");
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // A new file gets the usual permissions: a mask of 022 gives 0644.
    EXPECT_EQ(fs::status(look).permissions(), fs::perms(0666 & ~mask));

    // 0640 differs from what a mask of 022 would give a new file, so finding it afterwards shows
    // that it was carried over.
    fs::permissions(look, fs::perms(0640));
    EXPECT_TRUE(writeWholeFile(look, "second"));
    EXPECT_EQ(readText(look), "second");
    EXPECT_EQ(fs::status(look).permissions(), fs::perms(0640));
    EXPECT_THAT(namesIn(folder), ElementsAre("look.vlprofile")) << "no temporary file is left";
}

TEST_F(WholeFile, WritesThroughASymbolicLink) {
    fs::create_directory(folder / "shared");
    writeText(folder / "shared" / "look.vlprofile", "old");
    // A relative target is resolved from the folder of the link, not from the working folder.
    fs::create_symlink("shared/look.vlprofile", look);
    EXPECT_TRUE(writeWholeFile(look, "new"));
    // Renaming a new file onto the path of the link would have replaced the link itself and left
    // the old text in the shared folder.
    EXPECT_TRUE(fs::is_symlink(look));
    EXPECT_EQ(readText(folder / "shared" / "look.vlprofile"), "new");
}

TEST_F(WholeFile, AFailedWriteLeavesTheEarlierFileAsItWas) {
    writeText(look, "earlier");
    // The file-size limit makes the write fail part way, as a full disk would.
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowering just the soft limit lets the process raise it again afterwards.
    const rlimit small{.rlim_cur = 1000, .rlim_max = limit.rlim_max};
    // By default this signal ends the process. When it is ignored, the write returns an error
    // instead.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = writeWholeFile(look, std::string(5000, 'x'));
    // The limit holds for every file the process writes, so it is lifted before the expectations
    // can report anything.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readText(look), "earlier");
    // A temporary file abandoned after the failure would show up here.
    EXPECT_THAT(namesIn(folder), ElementsAre("look.vlprofile"));
}

TEST_F(WholeFile, APlaceThatCannotHoldAFileIsRefused) {
    fs::create_directory(folder / "taken.vlprofile");
    writeText(folder / "taken.vlprofile" / "inside", "kept");
    EXPECT_FALSE(writeWholeFile(folder / "taken.vlprofile", "text"));
    EXPECT_EQ(readText(folder / "taken.vlprofile" / "inside"), "kept");
    // A missing parent folder is not created, as the list of names at the end confirms.
    EXPECT_FALSE(writeWholeFile(folder / "missing" / "look.vlprofile", "text"));
    fs::create_symlink("nowhere/look.vlprofile", folder / "dangling.vlprofile");
    EXPECT_FALSE(writeWholeFile(folder / "dangling.vlprofile", "text"));
    EXPECT_THAT(namesIn(folder), ElementsAre("dangling.vlprofile", "taken.vlprofile"));
}

}  // namespace
}  // namespace vl::test
