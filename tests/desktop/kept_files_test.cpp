// The files kept for the user when the program is ended with no one to
// ask: their names, how they are written, and the list the next start
// takes once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_tree.h"
#include "machine/desktop/kept_files.h"

namespace fs = std::filesystem;

namespace {

// Builds 12:04:09 on 5 March 2024 as local time: tm_year counts from 1900 and tm_mon from 0, so 2
// is March. With tm_isdst at -1, mktime works out daylight saving itself.
std::time_t noon()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 12;
    t.tm_min = 4;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::vector<uint8_t> read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they are compared with
    // a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

mode_t mode_of(const fs::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits and keeps the permissions with setuid, setgid and sticky. Since st
    // starts zeroed, a failed stat gives 0, which matches no mode expected below.
    return st.st_mode & 07777;
}

}   // namespace

// The number goes in only above 1, between time and extension. The extension starts at the last
// dot, but a leading dot starts none, so ".wav" is all stem. Replacement is byte by byte: ESC and
// "]" give two underscores, and the two UTF-8 bytes of one letter give two as well.
TEST(KeptFiles, NamesAreTheSamplesWithTheTimeAndNothingATerminalOrAShellMisreads)
{
    const struct {
        std::string name;
        int n;
        std::string file;
    } cases[] = {
        {"tone.wav", 1, "tone-2024-03-05-120409.wav"},
        {"tone.wav", 3, "tone-2024-03-05-120409-3.wav"},
        {"KICK.SMP", 1, "KICK-2024-03-05-120409.SMP"},
        {"no extension", 1, "no_extension-2024-03-05-120409"},
        {"a.b.c.wav", 1, "a.b.c-2024-03-05-120409.wav"},
        {"\x1b]0;title\a.wav", 1, "__0_title_-2024-03-05-120409.wav"},
        {"..hidden.wav", 1, "_.hidden-2024-03-05-120409.wav"},
        {"dir/../x.wav", 1, "dir_.._x-2024-03-05-120409.wav"},
        {"M\xc3\xbcller.wav", 1, "M__ller-2024-03-05-120409.wav"},
        {"", 1, "sample-2024-03-05-120409"},
        {".wav", 1, "_wav-2024-03-05-120409"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeptFiles::file_name(c.name, noon(), c.n), c.file) << c.name;
    // Only the stem is cut, 200 characters to 64; the time and the extension stay whole.
    EXPECT_EQ(KeptFiles::file_name(std::string(200, 'x') + ".wav", noon(), 1),
              std::string(64, 'x') + "-2024-03-05-120409.wav");
}

TEST(KeptFiles, AKeepIsWholePrivateUnderANameOfItsOwnAndListedForTheNextStart)
{
    TempTree tree("zeb-kept");
    const fs::path dir = tree.path() / "state" / "zeb";   // neither there yet
    // Different lengths and fill bytes, so a truncated file or two swapped ones would fail the
    // comparisons.
    const std::vector<uint8_t> first(3001, 7), second(44, 9);
    std::string why;
    std::string a, b;
    {
        KeptFiles kept(dir.string());
        EXPECT_TRUE(kept.earlier().empty());
        a = kept.keep("tone.wav", first, why, noon());
        b = kept.keep("tone.wav", second, why, noon());   // the same second: a name of its own
    }
    ASSERT_EQ(a, (dir / "tone-2024-03-05-120409.wav").string()) << why;
    ASSERT_EQ(b, (dir / "tone-2024-03-05-120409-2.wav").string()) << why;
    EXPECT_EQ(read_file(a), first);
    EXPECT_EQ(read_file(b), second);
    EXPECT_EQ(mode_of(a), 0600u);
    EXPECT_EQ(mode_of(dir), 0700u);
    EXPECT_EQ(mode_of(dir.parent_path()), 0700u);
    // Sorted order matters here: "-" comes before "." in ASCII, so the "-2" file precedes the
    // plain one. An exact list also shows that no temporary file stays behind.
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{KeptFiles::LIST, "tone-2024-03-05-120409-2.wav",
                                                       "tone-2024-03-05-120409.wav"}));

    // The next start is told of both, once; one deleted meanwhile is not named.
    fs::remove(b);
    {
        KeptFiles next(dir.string());
        EXPECT_EQ(next.earlier(), std::vector<std::string>{a});
    }
    // Taking the list removes it but leaves the sample, so a third start reports nothing although
    // the file is still there.
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"tone-2024-03-05-120409.wav"});
    KeptFiles after(dir.string());
    EXPECT_TRUE(after.earlier().empty());
}

TEST(KeptFiles, AListThatNamesOtherFilesNamesNoneOfThem)
{
    TempTree tree("zeb-kept");
    const fs::path dir = tree.dir("zeb");
    tree.file("outside.wav", 4);
    tree.file("zeb/.hidden.wav", 4);
    tree.file("zeb/ok.wav", 4);
    // The outside and hidden files exist, so they are refused for their names, not for being
    // absent. The empty line and the missing file are skipped, and the repeated name is reported
    // once. The temporary stream closes at the end of this statement, before the list is read.
    std::ofstream(dir / KeptFiles::LIST) << "../outside.wav\n/etc/passwd\n.hidden.wav\n\nok.wav\nok.wav\ngone.wav\n";
    KeptFiles kept(dir.string());
    EXPECT_EQ(kept.earlier(), std::vector<std::string>{(dir / "ok.wav").string()});
}

TEST(KeptFiles, WhereNothingCanBeKeptTheReasonIsGivenAndNoFileIsLeft)
{
    TempTree tree("zeb-kept");
    tree.file("taken", 1);   // a file where the directory would be
    std::string why;
    KeptFiles blocked((tree.path() / "taken" / "zeb").string());
    EXPECT_EQ(blocked.keep("x.wav", {1, 2, 3}, why), "");
    EXPECT_NE(why.find("taken"), std::string::npos) << why;
    KeptFiles none("");
    EXPECT_EQ(none.keep("x.wav", {1, 2, 3}, why), "");
    // The same string still held the first failure's reason, so this call must have replaced it.
    EXPECT_EQ(why, "no directory to keep it in");
    EXPECT_EQ(names_in(tree.path()), std::vector<std::string>{"taken"});
}
