// The looks folder: where it is, and which of its entries are packs and looks.
#include <sys/stat.h>

#include <fstream>

#include "looks/LooksFolder.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

// The text has no params, so the listings below show that looks are chosen by name and kind of
// file, not by content.
void touch(const fs::path& file) { std::ofstream(file) << "{}"; }

TEST(LooksFolder, LiesInTheDocumentsOfHomeAndIsMadeOnEveryCall) {
    const fs::path home = homeOfTest();
    EXPECT_EQ(GetPresetsPath(), home.string() + "/Documents/Vireloom Profiles/");
    EXPECT_TRUE(fs::is_directory(home / "Documents" / "Vireloom Profiles"));

    // Documents goes too, so the next call has to make both levels.
    fs::remove_all(home / "Documents");
    GetPresetsPath();
    EXPECT_TRUE(fs::is_directory(home / "Documents" / "Vireloom Profiles")) << "made again";
    const mode_t mask = umask(0);
    umask(mask);
    for (const fs::path& folder : {home / "Documents", home / "Documents" / "Vireloom Profiles"}) {
        // The mask applies here as well: 022 leaves 0755 and 077 leaves 0700. The bits outside
        // 0777 are not compared.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms(0755 & ~mask)) << folder;
    }
}

TEST(LooksFolder, LiesInTheWorkingFolderWithoutAHome) {
    const fs::path work = scratchFolder();
    // The working folder belongs to the whole process, so it is kept here and put back after the
    // loop.
    const fs::path before = fs::current_path();
    fs::current_path(work);
    // An empty HOME and an unset one must give the same result. The casts give both elements one
    // type, which the loop needs to deduce its list.
    for (const char* home : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        if (home) setenv("HOME", home, 1);
        if (!home) unsetenv("HOME");
        EXPECT_EQ(GetPresetsPath(), "Vireloom Profiles/");
        EXPECT_TRUE(fs::is_directory(work / "Vireloom Profiles"));
        // Removed so that the second round has to make the folder again.
        fs::remove(work / "Vireloom Profiles");
    }
    fs::current_path(before);
    // The loop leaves HOME unset for the whole process, which later tests would otherwise meet.
    homeOfTest();
}

TEST(LooksFolder, AFolderThatCannotBeMadeIsLeftToTheListing) {
    // A file stands where the folder should be.
    const fs::path home = homeOfTest();
    touch(home / "Documents");
    // The path comes back as usual though nothing could be made. The failure shows up as empty
    // lists, not as an exception.
    EXPECT_EQ(GetPresetsPath(), home.string() + "/Documents/Vireloom Profiles/");
    EXPECT_THAT(listPacks(GetPresetsPath()), IsEmpty());
    EXPECT_THAT(listLooks(GetPresetsPath()), IsEmpty());
}

TEST(LooksFolder, NamesGoInByteOrder) {
    // Capitals sort before small letters (Z is 0x5A, a is 0x61), and a space (0x20) before a dot
    // (0x2E), which puts "Look 2.vlprofile" before "Look.vlprofile". Bytes must be compared as
    // unsigned, or é would come before z.
    const std::pair<std::string, std::string> ordered[] = {
        {"Zeta", "alpha"},  {"Look 2.vlprofile", "Look.vlprofile"},
        {"Look", "Look 2"}, {"z", "\xC3\xA9"},  // é, whose bytes lie above every ASCII letter
        {"", "a"},
    };
    for (const auto& [before, after] : ordered) {
        EXPECT_TRUE(filenameLess(before, after)) << before << " < " << after;
        EXPECT_FALSE(filenameLess(after, before)) << after << " < " << before;
    }
    // A sort needs a strict order, in which a name is not less than itself.
    EXPECT_FALSE(filenameLess("same", "same"));
}

TEST(LooksFolder, LooksAreRegularFilesWithTheExactExtension) {
    const fs::path folder = scratchFolder();
    // A name that is nothing but ".vlprofile" counts as a hidden file without an extension,
    // whereas ".hidden.vlprofile" has one.
    for (const char* file : {"b.vlprofile", "A.vlprofile", "Look 2.vlprofile", "x.VLPROFILE", ".vlprofile", "notes.txt",
                             ".hidden.vlprofile", "old.vlprofile.bak"}) {
        touch(folder / file);
    }
    fs::create_directory(folder / "x.vlprofile");
    fs::create_directory(folder / ".packs");
    // Links count as what they point to: one to a file is a look, one to a folder is a pack, and a
    // dangling one is neither.
    fs::create_symlink("A.vlprofile", folder / "linked.vlprofile");
    fs::create_symlink("gone.vlprofile", folder / "dangling.vlprofile");
    fs::create_directory_symlink(".packs", folder / "Linked pack");

    EXPECT_THAT(listLooks(folder.string() + "/"),
                ElementsAre(".hidden.vlprofile", "A.vlprofile", "Look 2.vlprofile", "b.vlprofile", "linked.vlprofile"));
    // Any folder is a pack, even a hidden one or one that carries the extension of a look.
    EXPECT_THAT(listPacks(folder.string() + "/"), ElementsAre(".packs", "Linked pack", "x.vlprofile"));
}

TEST(LooksFolder, AFolderThatCannotBeListedHasNothingInIt) {
    const fs::path folder = scratchFolder();
    touch(folder / "file");
    for (const fs::path& unlistable : {folder / "missing", folder / "file"}) {
        EXPECT_THAT(listLooks(unlistable.string() + "/"), IsEmpty());
        EXPECT_THAT(listPacks(unlistable.string() + "/"), IsEmpty());
    }
}

TEST(LooksFolder, APlainNameStaysInItsFolder) {
    // Dots matter only when the whole name is "." or "..", so "a..b.vlprofile" and "..." are
    // plain.
    for (const char* name : {"Warm.vlprofile", "a..b.vlprofile", "...", ".hidden", "Film pack"}) {
        EXPECT_TRUE(isPlainName(name)) << name;
    }
    // These are strings with a length because the last one holds a zero byte. A C function would
    // stop there and see "a", a different name from the one that was checked.
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../x.vlprofile", "pack/x.vlprofile",
                                                            "/etc/passwd", "x/", std::string("a\0b", 3)}) {
        EXPECT_FALSE(isPlainName(name)) << name;
    }
}

}  // namespace
}  // namespace vl::test
