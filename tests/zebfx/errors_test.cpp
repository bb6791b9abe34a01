// What zebfx refuses: each with its line on standard error and its exit
// status, and nothing written (an old OUT left as it was, no temporary
// file left beside it).
#include <sys/stat.h>

#include "zebfx_fixture.h"

namespace {

// Runs zebfx on command lines it has to refuse and compares the exit status and the whole of
// standard error with a table row, then checks that the files planted beforehand are unchanged and
// no new output appeared. One test body serves two tables, one for faulty arguments and one for
// files that cannot be read or saved. A separate test covers saves that succeed: what becomes of
// an old file, a link and a new file's rights.
struct ErrorCase {
    std::vector<std::string> args;
    int status;
    std::string message;   // standard error, whole
};

// GoogleTest finds this by its name and prints a failing row as its command line; without it the
// row would appear as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    for (const std::string& a : c.args) *os << a << ' ';
}

// ZebfxTest also serves a plain TEST_F below, so the parameter is added here and not in the
// fixture.
class ErrorTable : public ZebfxTest, public ::testing::WithParamInterface<ErrorCase> {};

// Leftovers of a save beside OUT: hidden temporary files.
int temporary_files(const fs::path& dir)
{
    int n = 0;
    // rfind() starting at position 0 can match only there, which makes it a test for the prefix;
    // each match adds 1. Subdirectories are not entered.
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(".zeb-", 0) == 0;
    return n;
}

TEST_P(ErrorTable, SaysWhyAndWritesNothing)
{
    const ErrorCase& c = GetParam();
    raw_file("in", test_wave(3000));
    write_bytes(dir / "old", Bytes(100, 7));
    write_bytes(dir / "locked", Bytes(100, 9));
    // This replaces the rights outright, leaving 0440 with no write bit, for the row that tries to
    // save over this file.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir / "sub");
    // A single byte can be opened but counts as an empty sample, so its row is refused at the save
    // and the message names OUT, not IN.
    write_bytes(dir / "one_byte", Bytes(1, 0x80));
    // A WAV file whose data chunk says more than the file holds.
    Bytes damaged = read_bytes(dir / "in");
    // The 44-byte header goes over the start, leaving 356 bytes of data, while its last four bytes
    // (0x00, 0x10, 0, 0, lowest first) claim 4096.
    damaged.resize(400);
    const Bytes header = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A',  'V',  'E',  'f', 'm',  't',
                          ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0x44, 0xAC, 0,    0,   0x10, 0xB1,
                          2,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a',  0x00, 0x10, 0,   0};
    std::copy(header.begin(), header.end(), damaged.begin());
    write_bytes(dir / "damaged.wav", damaged);

    const ZebfxRun r = zebfx(c.args);
    EXPECT_EQ(r.status, c.status);
    // Rows leave out the line end; adding it here also proves that nothing follows the one line.
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_EQ(r.out, "");
    // No file of this name is planted, so its presence would mean that a refused run had saved
    // something.
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_FALSE(fs::exists(dir / "sub" / "out"));
    EXPECT_TRUE(read_bytes(dir / "old") == Bytes(100, 7));
    EXPECT_TRUE(read_bytes(dir / "locked") == Bytes(100, 9));
    // One row gives this directory as OUT; it must not be replaced by a file.
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_EQ(temporary_files(dir), 0);
}

// Refusals of the command line itself, all with status 2. Numbers are mostly tried one step
// outside a limit, such as echo=0 and echo=201 for 1 to 200. The eleven-digit distortion is too
// large for a 32-bit integer and still has to be called out of range, not "not a number". For a
// list such as user=1,101 the message names only the value at fault.
INSTANTIATE_TEST_SUITE_P(
    ZebfxCommandLine, ErrorTable,
    ::testing::Values(
        ErrorCase{{}, 2, "zebfx: missing IN and OUT: zebfx IN OUT [EFFECT[=VALUE] ...]"},
        ErrorCase{{"in"}, 2, "zebfx: missing OUT: zebfx IN OUT [EFFECT[=VALUE] ...]"},
        ErrorCase{{"in", "out", "ecco"},
                  2,
                  "zebfx: unknown effect 'ecco'; the nearest is echo (zebfx --list shows them all)"},
        ErrorCase{{"in", "out", "fade"},
                  2,
                  "zebfx: unknown effect 'fade'; the nearest is fadeout (zebfx --list shows them all)"},
        ErrorCase{{"in", "out", "echo=201"}, 2, "zebfx: echo=201: out of range (1 to 200)"},
        ErrorCase{{"in", "out", "echo=0"}, 2, "zebfx: echo=0: out of range (1 to 200)"},
        ErrorCase{{"in", "out", "amplitude=-91"}, 2, "zebfx: amplitude=-91: out of range (-90 to 90)"},
        ErrorCase{{"in", "out", "distortion=99999999999"}, 2, "zebfx: distortion=99999999999: out of range (2 to 200)"},
        ErrorCase{{"in", "out", "echo=ten"}, 2, "zebfx: echo=ten: not a number (1 to 200)"},
        ErrorCase{{"in", "out", "reverse=3"}, 2, "zebfx: reverse takes no value"},
        ErrorCase{{"in", "out", "mix"}, 2, "zebfx: mix needs a file: mix=FILE"},
        ErrorCase{{"-", "out", "mix=-"}, 2, "zebfx: mix=-: standard input is IN already"},
        ErrorCase{{"in", "out.ogg"}, 2, "zebfx: out.ogg: OGG files are read-only here: save as WAV"},
        ErrorCase{{"in", "out.Mp3"}, 2, "zebfx: out.Mp3: MP3 files are read-only here: save as WAV"},
        ErrorCase{{"--seed", "256", "in", "out", "noise"}, 2, "zebfx: --seed 256: out of range (0 to 255)"},
        ErrorCase{{"--amigo", "in", "out"}, 2, "zebfx: unknown option '--amigo'; the nearest is --amiga"},
        ErrorCase{{"--patch", "volume=51", "out"}, 2, "zebfx: volume=51: out of range (5 to 50)"},
        ErrorCase{{"--patch", "duration=14", "out"}, 2, "zebfx: duration=14: out of range (15 to 200)"},
        ErrorCase{{"--patch", "type=12", "out"}, 2, "zebfx: type=12: out of range (1 to 11)"},
        ErrorCase{{"--patch", "type=wrap-1", "out"},
                  2,
                  "zebfx: type=wrap-1: no such patch type; the nearest is warp-1 (zebfx --list shows them all)"},
        ErrorCase{{"--patch", "amp4=3", "out"},
                  2,
                  "zebfx: unknown patch setting 'amp4'; the nearest is amp1 (zebfx --list shows them all)"},
        ErrorCase{{"--patch", "type=1"}, 2, "zebfx: --patch needs OUT: zebfx --patch [SETTING=VALUE ...] OUT"},
        ErrorCase{{"--patch", "user=1,2", "out"}, 2, "zebfx: user= draws envelope pattern 6: give envelope=6 with it"},
        ErrorCase{{"--patch", "envelope=6", "user=1,101", "out"}, 2, "zebfx: user=101: out of range (0 to 100)"}));

// Here the arguments are well formed and the files are at fault, which gives status 1. A missing
// mix file is reported in the same words as a missing IN.
INSTANTIATE_TEST_SUITE_P(
    ZebfxFiles, ErrorTable,
    ::testing::Values(ErrorCase{{"missing", "out"}, 1, "zebfx: error opening missing: No such file or directory"},
                      ErrorCase{{"sub", "out"}, 1, "zebfx: error opening sub: Is a directory"},
                      ErrorCase{{"damaged.wav", "out"},
                                1,
                                "zebfx: error opening damaged.wav: the data chunk runs past the end of the file"},
                      ErrorCase{
                          {"in", "out", "mix=missing"}, 1, "zebfx: error opening missing: No such file or directory"},
                      ErrorCase{{"one_byte", "out"}, 1, "zebfx: out: the sample is empty; nothing is saved"},
                      ErrorCase{{"in", "locked", "reverse"}, 1, "zebfx: cannot save locked: the file is read-only"},
                      ErrorCase{{"in", "sub"}, 1, "zebfx: cannot save sub: it is a directory"},
                      ErrorCase{{"in", "gone/out"}, 1, "zebfx: cannot save gone/out: directory not found"}));

TEST_F(ZebfxTest, AnOldFileIsReplacedWholeAndKeepsItsRights)
{
    raw_file("in", test_wave(3000));
    write_bytes(dir / "out", Bytes(10, 1));
    // 0640 differs from the 0644 a new file would get under the common umask of 022, so rights
    // that were kept can be told from fresh ones.
    fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ZebfxRun r = zebfx({"in", "out", "reverse"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The old file held 10 bytes and the new sound has 3000, so the size shows that the contents
    // were replaced.
    EXPECT_EQ(read_bytes(dir / "out").size(), 3000u);
    EXPECT_EQ(fs::status(dir / "out").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link under the name is replaced by the file; what it points to stays.
    write_bytes(dir / "target", Bytes(5, 3));
    // A relative target is resolved from the link's own directory, so this points to the file
    // written just above.
    fs::create_symlink("target", dir / "link");
    ASSERT_EQ(zebfx({"in", "link"}).status, 0);
    EXPECT_FALSE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(read_bytes(dir / "link").size(), 3000u);
    EXPECT_TRUE(read_bytes(dir / "target") == Bytes(5, 3));

    // A new file gets the usual rights of one: 0666 less the umask.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // The umask can be read only by setting it, so it was put back first: the program started here
    // inherits it.
    ASSERT_EQ(zebfx({"in", "new"}).status, 0);
    // With a umask of 022 this expects 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(dir / "new").permissions() & fs::perms::all), 0666 & ~mask);
    // Checked last, so it covers the replaced file, the link and the new file together.
    EXPECT_EQ(temporary_files(dir), 0);
}

}   // namespace
