// Reading a directory into the chooser's list, on the machine's DOS.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state/state.h"
#include "file_fixture.h"
#include "files/chooser_listing.h"
#include "files/critical_error.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace {
// What one listing run hands back from the program thread.
FileEntry g_list[LIST_MAX];
// Holds what list_directory returned, or the -2 that listing() puts here first. A -2 still here
// after a run means the program never got as far as storing a result, while -1 is a listing that
// failed.
int g_count;
int g_mode;
std::string g_extension;
int g_drive;   // listed drive, -1 for the current one

// Takes its arguments and leaves its results in the globals above, since the host starts it
// without parameters.
void listing_program()
{
    // Installed before any drive is touched, so that a drive without a disk is met by the handler
    // under test.
    dos::harderr(error_handler);
    // Selecting the drive that is already current changes nothing; the call is made for its return
    // value, the number of drives.
    int drives = dos::set_disk(dos::get_disk());
    if (g_drive >= 0) dos::set_disk(g_drive);
    g_count = list_directory(g_list, g_mode, g_extension.c_str(), drives);
}

// Lists `dir` and gives "name/kind" for each entry.
std::vector<std::string> listing(const fs::path& dir, int mode, const std::string& extension,
                                 ScriptHost* keep = nullptr, int drive = -1)
{
    // Both -2 and -1 skip the loop below and give an empty vector, so a test that cares which it
    // was must look at g_count.
    g_count = -2;
    g_mode = mode;
    g_extension = extension;
    g_drive = drive;
    // A host passed in as `keep` outlives this call, so the caller can still query its machine; a
    // local one goes when the function returns.
    std::unique_ptr<ScriptHost> local;
    if (!keep) local = std::make_unique<ScriptHost>(test_config(dir.string()));
    ScriptHost& host = keep ? *keep : *local;
    host.start(listing_program);
    // The globals have no lock: they may be read only once the program has exited.
    EXPECT_TRUE(host.wait_exit());
    std::vector<std::string> out;
    for (int i = 0; i < g_count; ++i) out.push_back(g_list[i].name + "/" + std::to_string(g_list[i].kind));
    return out;
}

class ChooserListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_state();
        t.file("a.smp", 3);
        t.file("B.SMP", 3);
        t.file("c.wav", 3);
        t.file("noext", 3);
        t.file("zz.smp", 3);
        t.file(".hidden.smp", 3);
        t.dir("sub");
        t.dir("dir.smp");   // a directory the file pattern matches
        t.dir(".git");
    }
    TempTree t;
};
}   // namespace

TEST_F(ChooserListing, FilesOfTheExtensionDirectoriesAndDrivesSorted)
{
    // The order ignores case and mixes directories with files: a.smp, B.SMP, sub, zz.smp. Drives
    // come last, their kind being the letter's character code, 65 for A.
    EXPECT_EQ(listing(t.path(), 1, "SMP"), (std::vector<std::string>{"./16", "../16", "a.smp/32", "B.SMP/32", "sub/16",
                                                                     "zz.smp/32", "[A:]/65", "[B:]/66", "[C:]/67"}));
}

TEST_F(ChooserListing, StarListsEveryFileAndDirectoryModeNoFile)
{
    EXPECT_EQ(listing(t.path(), 1, "*"),
              (std::vector<std::string>{"./16", "../16", "a.smp/32", "B.SMP/32", "c.wav/32", "noext/32", "sub/16",
                                        "zz.smp/32", "[A:]/65", "[B:]/66", "[C:]/67"}));
    EXPECT_EQ(listing(t.path(), 0, "SMP"),
              (std::vector<std::string>{"./16", "../16", "sub/16", "[A:]/65", "[B:]/66", "[C:]/67"}));
}

TEST(ChooserListingBounds, FilePassStopsAt190AndTheFullListKeepsTheDrives)
{
    // Directories counted with "." and "..".
    struct Case {
        int files, dirs, mode, listed_files, listed_dirs;
    };
    // A full list has 200 entries, three of them drives. In the first case 190 files and 3 drives
    // leave room for 7 of the 14 directories; in the last, 5 files leave room for 192.
    const Case cases[] = {
        {195, 12, 1, 190, 7},   // the files stop at 190, the directories at the drives' room
        {1000, 0, 1, 190, 2},
        {0, 300, 0, 0, 197},   // directory mode: directories alone fill the list
        {5, 300, 1, 5, 192},
    };
    for (const Case& c : cases) {
        reset_state();
        TempTree t;
        for (int i = 0; i < c.files; ++i) t.file("f" + std::to_string(1000 + i) + ".smp", 1);
        for (int i = 0; i < c.dirs; ++i) t.dir("d" + std::to_string(1000 + i));
        auto names = listing(t.path(), c.mode, "SMP");
        const std::size_t all = static_cast<std::size_t>(c.listed_files + c.listed_dirs + 3);
        ASSERT_EQ(names.size(), all) << c.files << " files, " << c.dirs << " directories";
        int files = 0, dirs = 0;
        for (std::size_t i = 0; i < all; ++i) {
            // Drive entries count as neither, their kinds being 65 to 67.
            files += g_list[i].kind == 0x20;
            dirs += g_list[i].kind == KIND_DIR;
        }
        EXPECT_EQ(files, c.listed_files) << c.files << " files, " << c.dirs << " directories";
        EXPECT_EQ(dirs, c.listed_dirs) << c.files << " files, " << c.dirs << " directories";
        EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
                  (std::vector<std::string>{"[A:]/65", "[B:]/66", "[C:]/67"}));
    }
}

TEST(ChooserListingBounds, ExactlyOneHundredNinetyFilesAreComplete)
{
    reset_state();
    TempTree t;
    // Four-digit numbers make name order the same as creation order, which the index checks below
    // rely on.
    for (int i = 0; i < 190; ++i) t.file("f" + std::to_string(1000 + i) + ".smp", 1);
    auto names = listing(t.path(), 1, "SMP");
    ASSERT_EQ(names.size(), 195u);
    // Entries 0 and 1 are "." and "..", so the 190 files fill 2 to 191 and the drives start at
    // 192.
    EXPECT_EQ(names[2], "f1000.smp/32");
    EXPECT_EQ(names[191], "f1189.smp/32");
    EXPECT_EQ(names[192], "[A:]/65");
}

TEST(ChooserListingDrives, RootHasNoDotEntries)
{
    reset_state();
    auto names = listing("/", 0, "SMP");
    // The rest of the root depends on the machine running the test, so only the first and last
    // entries are checked.
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names[0], "./16");
    EXPECT_EQ(names.back(), "[C:]/67");
}

TEST(ChooserListingDrives, DriveWithoutDiskFailsThroughTheHandler)
{
    reset_state();
    TempTree t;
    ScriptHost host(test_config(t.path().string()));
    // Drive 0 is A:, which has no disk here.
    EXPECT_TRUE(listing(t.path(), 1, "SMP", &host, 0).empty());
    EXPECT_EQ(g_count, -1);
    EXPECT_GT(host.machine().dos.files.critical_errors(), 0u);
    EXPECT_EQ(host.machine().dos.files.last_hardretn(), -1);
    EXPECT_EQ(host.output(), "");
}
