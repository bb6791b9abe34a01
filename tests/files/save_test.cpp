// Saving as a user does: "Save file", a typed name, Enter, and the YES/NO
// box for an existing file; then the bytes on the disk.
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

#include "../support/root_reading.h"
#include "core/state/state.h"
#include "editor_fixture.h"
#include "files/forms/wav_header.h"
#include "../support/file_scan.h"

namespace {
using file_scan::mode_of;
using file_scan::names_in;
using file_scan::take_back;
// Values that tell the positions apart: 1, 6, 11 and on.
std::vector<uint8_t> steps(std::size_t n, unsigned mul = 5) { return ramp(n, mul, 1); }

// The whole file a WAV save should write: the header made for this many samples, then the samples
// unchanged. The count is cast to 16 bits, so more than 65,535 samples would get a header for the
// wrong length.
std::vector<uint8_t> wav_file(const std::vector<uint8_t>& samples)
{
    auto h = wav_header_bytes(static_cast<uint16_t>(samples.size()));
    std::vector<uint8_t> out(h.size() + samples.size());
    std::copy(h.begin(), h.end(), out.begin());
    std::copy(samples.begin(), samples.end(), out.begin() + static_cast<long>(h.size()));
    return out;
}

// Reads the save boxes off the screen by position, colour and character count, so the tests below
// judge what a user sees. A text drawn elsewhere or in another colour does not count as shown.
class Save : public EditorTest {
protected:
    // The last argument is the number of characters read, here the 12 of "Save failed!"; a changed
    // message needs a changed count.
    bool failure_shown() { return screen_text(*host, 210, 350, status_color, 12) == "Save failed!"; }
    bool prompt_shown() { return screen_text(*host, 210, 350, status_color, 15) == "Enter file name"; }
    // 22 characters hold the longest one-line reason, "Cannot create the file". Shorter ones, such
    // as the 19 of "Directory not found", are expected back without trailing blanks.
    std::string failure_reason() { return screen_text(*host, 210, 365, highlight_text, 22); }
    std::vector<uint8_t> screen()
    {
        // Row by row, all 640 x 480 pixels, so that two calls compare equal only if no pixel
        // changed between them.
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pixels.push_back(host->pixel(x, y));
        return pixels;
    }
    // Both lines of a reason that is broken between words.
    std::string failure_lines()
    {
        // The second line lies 10 pixels below the first, and "|" marks the break in the expected
        // texts. 23 characters are needed for "OGG files are read-only".
        return screen_text(*host, 210, 365, highlight_text, 23) + "|" +
               screen_text(*host, 210, 375, highlight_text, 23);
    }
};
}   // namespace

TEST_F(Save, WavFileIsReadBySoxAsTheSample)
{
    // 1201 samples behind a header; loading leaves out the file's last byte, so 1200 remain.
    tree.file("samples/in.wav", wav_file(steps(1201)));
    launch(0, "WAV");
    load_row(2);
    ASSERT_EQ(length, 1200);
    save_as("KICK");
    EXPECT_EQ(name(), "KICK.WAV");
    fs::path out = samples / "KICK.WAV";
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(soxi("-c", out), "1");
    EXPECT_EQ(soxi("-r", out), "12000");
    EXPECT_EQ(soxi("-b", out), "8");
    EXPECT_EQ(soxi("-s", out), "1200");
    EXPECT_EQ(soxi("-e", out), "Unsigned Integer PCM");
    // Compares header and samples together with what the editor holds in memory, which soxi's
    // figures alone would not prove.
    EXPECT_EQ(read_bytes(out), wav_file(sample()));
    EXPECT_FALSE(prompt_shown());
}

// AMIGA loading adds 128 to each byte, and the save writes those bytes as they stand: 0x00 gives
// 128, 0x7F gives 255, 0x80 wraps to 0, 0xFF gives 127 and 0x10 gives 144. The sixth byte, 0x42,
// is the one loading drops.
TEST_F(Save, RawFileHoldsExactlyTheSampleAndAmigaIsSavedUnsigned)
{
    tree.file("samples/in.smp", {0x00, 0x7F, 0x80, 0xFF, 0x10, 0x42});
    launch(1, "SMP");
    load_row(2);
    save_as("OUT");
    EXPECT_EQ(read_bytes(samples / "OUT.SMP"), (std::vector<uint8_t>{128, 255, 0, 127, 144}));
}

// The sources differ in length and step, 3000 samples by 5 and 2000 by 3, so the bytes on the disk
// tell which sample was written last. The second one is shorter, so leftovers of the longer file
// would show too.
TEST_F(Save, OverwriteAsksAndGivesTheSameBytesAsANewFile)
{
    tree.file("samples/a.smp", steps(3001));
    tree.file("samples/b.smp", steps(2001, 3));
    launch(0, "SMP");
    load_row(2);
    save_as("NEW");
    auto fresh = read_bytes(samples / "NEW.SMP");
    EXPECT_EQ(fresh, steps(3000));
    // The same name again: the box asks, YES writes it anew.
    save_as("NEW");
    EXPECT_EQ(screen_text(*host, 215, 385, status_color, 20), "File already exists.");
    click(YES_X, ANSWER_Y);
    EXPECT_EQ(read_bytes(samples / "NEW.SMP"), fresh);
    EXPECT_FALSE(prompt_shown());

    // Another sample, the same name, NO: the file stays as it was.
    load_row(3);
    // Row 3 is still b.smp although NEW.SMP now exists: the chooser sorts without regard to case,
    // which puts NEW.SMP after it.
    save_as("NEW");
    click(NO_X, ANSWER_Y);
    EXPECT_EQ(read_bytes(samples / "NEW.SMP"), fresh);
    // The typed name stays the current one after NO, although b.smp was the file loaded.
    EXPECT_EQ(name(), "NEW.SMP");
    // YES now replaces it with the other sample.
    save_as("NEW");
    click(YES_X, ANSWER_Y);
    EXPECT_EQ(read_bytes(samples / "NEW.SMP"), steps(2000, 3));
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(samples)) ++entries;
    // The two sources and NEW.SMP.
    EXPECT_EQ(entries, 3);
}

// With nothing typed, Enter takes the current name whole, its extension included, so the file that
// was loaded is itself the target and the YES/NO box comes up.
TEST_F(Save, EnterAloneSavesUnderTheCurrentNameWithTheConfiguredForm)
{
    // "*" lists every file; the name's own ".wav" does not make a WAV save.
    tree.file("samples/drum.wav", steps(101));
    launch(0, "*");
    load_row(2);
    ASSERT_EQ(name(), "drum.wav");
    save_as("");
    EXPECT_EQ(screen_text(*host, 215, 385, status_color, 20), "File already exists.");
    click(YES_X, ANSWER_Y);
    // 100 raw bytes with no 44-byte header in front: the configured "*" chose the form. The file
    // is one byte shorter than before, since loading had left its last byte out.
    EXPECT_EQ(read_bytes(samples / "drum.wav"), steps(100));
    EXPECT_EQ(name(), "drum.wav");
}

// Characters that cannot stand in a name are dropped one at a time as they are typed, and the rest
// is kept; the configured extension is then added.
TEST_F(Save, TypedNameTakesOnlyFileNameCharacters)
{
    tree.file("samples/in.smp", steps(11));
    launch(0, "SMP");
    load_row(2);
    struct Case {
        std::string typed;
        const char* saved;
    };
    // "../up" loses its dots and slash, a ninth character is ignored, and two backspaces turn
    // "xyz" into "x" before the "q". The string with \x7f is built in two parts because "ab" right
    // behind it would be read as more hex digits of the escape.
    const Case cases[] = {
        {"../up", "up.SMP"},
        {"a/b\\c:d", "abcd.SMP"},
        {"w*i?l.d", "wild.SMP"},
        {"123456789", "12345678.SMP"},
        {std::string("t\x01\x7f") + "ab\tc", "tabc.SMP"},
        {"xyz\b\bq", "xq.SMP"},
    };
    // Every name here is new to the directory, so no YES/NO box comes up and save_as alone
    // finishes each save. Each typed name also has to replace the one left by the round before.
    for (const Case& c : cases) {
        save_as(c.typed);
        EXPECT_EQ(name(), c.saved) << c.typed;
        EXPECT_EQ(read_bytes(samples / c.saved), steps(10)) << c.typed;
    }
    // An extended key (0, then its scan code) adds nothing.
    click(MENU_X, SAVE_Y);
    // 0x4B is also the code of the letter "K", so a scan code taken for a character would give
    // "Kk.SMP" below.
    host->key(0, 0x4B);
    host->type("k");
    host->key(13);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(name(), "k.SMP");
    EXPECT_TRUE(fs::exists(samples / "k.SMP"));
    // The place "../up" would have reached had its dots and slash been kept.
    EXPECT_FALSE(fs::exists(tree.path() / "up.SMP"));
}

// No file is loaded, so there is no current name for Enter to fall back on and the prompt stays
// open. Esc then closes it and discards the "abc" typed so far.
TEST_F(Save, EnterWithNoNameAndEscSaveNothing)
{
    launch(0, "SMP");
    ASSERT_EQ(name(), "");
    click(MENU_X, SAVE_Y);
    host->key(13);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_TRUE(prompt_shown());
    host->type("abc");
    host->key(27);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_FALSE(prompt_shown());
    EXPECT_EQ(name(), "");
    EXPECT_TRUE(fs::is_empty(samples));
}

// Three failures in turn on one running editor, so each also shows that it recovered from the one
// before. The loaded sample must outlive them all.
TEST_F(Save, FailuresSayItAndLoseNothing)
{
    tree.file("samples/in.smp", steps(501));
    tree.file("samples/OLD.SMP", {1, 2, 3});
    tree.dir("samples/DIR.SMP");
    ASSERT_TRUE(drop_root_reading());   // the program, too, is held to the permissions
    launch(0, "SMP");
    // Row 2 is in.smp: row 1 is "..", and files come before directories such as DIR.SMP.
    load_row(2);
    ASSERT_EQ(length, 500);

    // The temporary file cannot be made: the old file stays whole.
    fs::permissions(samples, fs::perms::owner_read | fs::perms::owner_exec);
    // Without the write right the directory can still be listed and searched, so OLD.SMP is found
    // and the box asks; the save fails only after YES.
    save_as("OLD");
    click(YES_X, ANSWER_Y);
    EXPECT_TRUE(failure_shown());
    EXPECT_EQ(failure_reason(), "Cannot create the file");
    EXPECT_EQ(name(), "in.smp");   // the status shows no name of a file not written
    // A click away from any button closes the failure box; further down a key does the same.
    click(300, 450);
    EXPECT_FALSE(failure_shown());
    EXPECT_FALSE(prompt_shown());
    EXPECT_EQ(read_bytes(samples / "OLD.SMP"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(names_in(samples), (std::set<std::string>{"DIR.SMP", "OLD.SMP", "in.smp"}));
    // Given back at once: the next failure must come from the directory's name, not from missing
    // rights.
    fs::permissions(samples, fs::perms::owner_all);

    // A directory of that name is never replaced.
    save_as("DIR");
    // The box asks about a directory as it does about a file, so the refusal comes only after YES.
    click(YES_X, ANSWER_Y);
    EXPECT_TRUE(failure_shown());
    host->key('x');
    ASSERT_TRUE(host->wait_idle());
    EXPECT_FALSE(failure_shown());
    EXPECT_TRUE(fs::is_directory(samples / "DIR.SMP"));

    // The directory itself went away.
    fs::remove_all(samples);
    // Taken after the directory is gone and before the prompt opens, so the comparison covers both
    // the prompt and the failure box.
    const auto shown = screen();
    // No YES is clicked here: nothing of that name exists any more, so the failure follows Enter
    // directly.
    save_as("GONE");
    EXPECT_TRUE(failure_shown());
    EXPECT_EQ(failure_reason(), "Directory not found");
    click(300, 450);
    EXPECT_TRUE(screen() == shown) << "the box leaves the screen as it was";
    EXPECT_FALSE(fs::exists(samples));
    EXPECT_FALSE(host->exited());
    EXPECT_EQ(length, 500);
}

// Two small mounts make real failures: one is too small for the sample, the other is read-only.
// The sample is loaded from the ordinary directory, and the saves go to whichever directory the
// chooser was left in.
TEST_F(Save, FullDiskAndReadOnlyDirectoryKeepTheOldFiles)
{
    tree.file("samples/big.smp", steps(30001));
    tree.dir("samples/full");
    tree.dir("samples/ro");
    // 30,000 samples cannot fit in 8k, while the 1000-byte OLD.SMP can. The mounts come before the
    // files, which would otherwise lie hidden beneath them.
    ScratchMount full(samples / "full", "8k");
    ScratchMount ro(samples / "ro", "8k");
    if (!full.ok() || !ro.ok()) GTEST_SKIP() << "no mount allowed here";
    tree.file("samples/full/OLD.SMP", steps(1000, 3));
    tree.file("samples/ro/OLD.SMP", steps(1000, 3));
    // Only now, since OLD.SMP had to be written into it first.
    ASSERT_TRUE(ro.make_read_only());
    launch(0, "SMP");
    load_row(2);   // big.smp
    ASSERT_EQ(length, 30000);

    // Into "full" and out through "Quit": saving goes there now.
    click(MENU_X, LOAD_Y);
    click(MENU_X, chooser_row_y(3));
    // Quitting the chooser keeps the directory entered but loads nothing, so big.smp remains the
    // sample to save.
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);
    save_as("OLD");
    click(YES_X, ANSWER_Y);
    EXPECT_TRUE(failure_shown());
    EXPECT_EQ(screen_text(*host, 210, 365, highlight_text, 22), "Cannot write the file");
    click(300, 450);
    EXPECT_EQ(read_bytes(samples / "full" / "OLD.SMP"), steps(1000, 3));
    // OLD.SMP is the only entry: the part written before the space ran out has been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(samples / "full"), fs::directory_iterator()), 1);

    click(MENU_X, LOAD_Y);
    click(MENU_X, chooser_row_y(1));   // ".."
    click(MENU_X, chooser_row_y(4));   // "ro"
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);
    struct Case {
        const char* typed;
        bool exists;
        const char* why;
    };
    // The same read-only directory gives two reasons: a new name cannot be created, while an
    // existing file is reported as read-only. Only the second goes through the YES/NO box.
    for (Case c : {Case{"NEW", false, "Cannot create the file"}, Case{"OLD", true, "The file is read-only"}}) {
        save_as(c.typed);
        if (c.exists) click(YES_X, ANSWER_Y);
        EXPECT_TRUE(failure_shown()) << c.typed;
        EXPECT_EQ(screen_text(*host, 210, 365, highlight_text, 22), c.why);
        click(300, 450);
    }
    EXPECT_EQ(read_bytes(samples / "ro" / "OLD.SMP"), steps(1000, 3));
    EXPECT_FALSE(fs::exists(samples / "ro" / "NEW.SMP"));
    EXPECT_EQ(name(), "big.smp");
    EXPECT_EQ(length, 30000);
}

// Each round plants a link or an old file, saves over or beside it, then checks the saved file's
// type, bytes and mode, the file a link points to, and the directory's list of names.
TEST_F(Save, NoLinkIsWrittenThroughAndAReplacedFileKeepsItsMode)
{
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The mode a newly created file should get; with a umask of 022 it is 0644.
    const unsigned fresh = 0666 & ~mask;
    tree.file("samples/in.smp", steps(401));
    launch(0, "SMP");
    load_row(2);
    ASSERT_EQ(length, 400);
    // Both lie outside the sample directory, so a save that followed a link would change the first
    // or create the second.
    const fs::path victim = tree.path() / "victim.smp", nowhere = tree.path() / "made.smp";
    const std::vector<uint8_t> theirs = {9, 8, 7};
    const fs::path temp = samples / ".zeb-save.tmp", old = samples / "OLD.SMP";
    struct Case {
        const char* what;
        const char* typed;
        std::function<void()> plant;
        const char* failure;   // "" when it is saved
        unsigned mode;         // of the file saved (or left) under the name
    };
    // Only a real old file hands its mode on. A link under the name is replaced by a new file with
    // the fresh mode, not the mode of the file it pointed to.
    const Case cases[] = {
        {"a link named .zeb-save.tmp to another file", "NEW", [&] { fs::create_symlink(victim, temp); }, "", fresh},
        {"a link named .zeb-save.tmp to nothing yet", "NEW", [&] { fs::create_symlink(nowhere, temp); }, "", fresh},
        {"an old file of mode 0600", "OLD",
         [&] {
             tree.file("samples/OLD.SMP", theirs);
             ::chmod(old.c_str(), 0600);
         },
         "", 0600},
        {"an old file without its owner's write right", "OLD",
         [&] {
             tree.file("samples/OLD.SMP", theirs);
             ::chmod(old.c_str(), 0444);
         },
         "The file is read-only", 0444},
        {"a link under the name itself", "OLD", [&] { fs::create_symlink(victim, old); }, "", fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link takes away the link and not its target, so every round starts clean
        // whatever the last one left.
        for (const char* n : {"NEW.SMP", "OLD.SMP", ".zeb-save.tmp"}) fs::remove(samples / n);
        fs::remove(nowhere);
        tree.file("victim.smp", theirs);
        c.plant();
        // Taken after planting, so a planted .zeb-save.tmp link belongs to the list and must still
        // be there after the save.
        std::set<std::string> before = names_in(samples);
        const fs::path saved = samples / (std::string(c.typed) + ".SMP");
        // symlink_status looks at the link itself, so a link counts as an existing name and the
        // YES/NO box is expected for it.
        bool exists = fs::exists(fs::symlink_status(saved));

        save_as(c.typed);
        if (exists) click(YES_X, ANSWER_Y);
        EXPECT_EQ(failure_shown(), c.failure[0] != '\0');
        if (c.failure[0] != '\0') {
            EXPECT_EQ(failure_reason(), c.failure);
            click(300, 450);
            EXPECT_EQ(read_bytes(saved), theirs);
        } else {
            // Not following links matters here: a link left in place would pass an ordinary check
            // through its target.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saved)));
            EXPECT_EQ(read_bytes(saved), steps(400));
            // Adds the name only if it is new; a set ignores one it already holds, as when OLD.SMP
            // was replaced.
            before.insert(saved.filename().string());
        }
        EXPECT_EQ(mode_of(saved), c.mode);
        // Nothing outside is written, and nothing is left or lost here.
        EXPECT_EQ(read_bytes(victim), theirs);
        EXPECT_FALSE(fs::exists(nowhere));
        EXPECT_EQ(names_in(samples), before);
    }
}

TEST_F(Save, DeletedDirectoryIsAnErrorAndNothingGoesElsewhere)
{
    struct Case {
        const char* what;
        bool into_sub;     // the directory is one entered in the chooser, not the sample directory
        bool other_ways;   // also try the chooser and the configuration menu before saving again
    };
    const Case cases[] = {
        {"the sample directory", false, true},
        {"a directory entered in the chooser", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the last round's editor before its directories are made again, so the new one
        // starts on a complete tree.
        host.reset();
        // Makes the sample directory too, which the first round deleted with everything in it.
        fs::create_directories(samples / "sub");
        tree.file("samples/in.smp", steps(301));
        tree.file("samples/sub/inner.smp", steps(201));
        launch(0, "SMP");
        load_row(2);
        // Loading inner.smp leaves the editor in "sub", so the directory deleted below is the one
        // saves go to, while the sample directory survives.
        if (c.into_sub) {
            click(MENU_X, LOAD_Y);
            click(MENU_X, chooser_row_y(3));   // "sub"
            click(MENU_X, chooser_row_y(2));   // "inner.smp"
        }
        const std::string loaded = name();
        const uint16_t kept = length;
        const fs::path gone = c.into_sub ? samples / "sub" : samples;
        fs::remove_all(gone);
        // The parent and the root are listed because a save that lost its directory could land in
        // either one.
        const auto parent_before = names_in(gone.parent_path()), root_before = file_scan::editors_names_in("/");

        // Used again after the detour through the menus, so name and length are compared with the
        // values from before the deletion each time.
        auto save_fails = [&] {
            save_as("OUT");
            EXPECT_TRUE(failure_shown());
            EXPECT_EQ(failure_reason(), "Directory not found");
            click(300, 450);
            EXPECT_EQ(name(), loaded);
            EXPECT_EQ(length, kept);
        };
        save_fails();
        if (c.other_ways) {
            click(MENU_X, LOAD_Y);   // nothing lists: the chooser ends at once
            // The main menu's own entry is back on the screen, which shows that the chooser closed
            // without a click.
            EXPECT_EQ(screen_text(*host, 15, 295, menu_text_color, 9), "Load file");
            // Entering and leaving the configuration menu must neither bring the directory back
            // nor send the next save elsewhere.
            click(MENU_X, rig::menu_y(rig::Menu::main, "Configure..."));   // and its "Quit"
            click(MENU_X, rig::menu_y(rig::Menu::configure, "Quit"));
            save_fails();
        }
        EXPECT_EQ(names_in(gone.parent_path()), parent_before);
        EXPECT_EQ(file_scan::editors_names_in("/"), root_before);
        take_back(gone.parent_path(), parent_before);
        take_back("/", root_before);
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_FALSE(host->exited());
    }
}

// The saved file is checked from outside with soxi and its signature, then from inside by loading
// it back. Unlike a raw file, a decoded one keeps its last sample.
TEST_F(Save, AifAndFlaFilesAreReadBySoxAndLoadBackByteForByte)
{
    // "begins" is the signature expected at byte "at": an AIFF file names its type at byte 8,
    // after "FORM" and a size, while FLAC starts with its mark.
    struct Case {
        const char* ext;
        const char* file;
        const char* type;
        const char* encoding;
        const char* begins;
        std::size_t at;
    };
    // The extension decides without regard to case; either file holds its samples signed.
    const Case cases[] = {
        {"AIF", "KICK.AIF", "aiff", "Signed Integer PCM", "AIFF", 8},
        {"fla", "KICK.fla", "flac", "FLAC", "fLaC", 0},
        {"Aif", "KICK.Aif", "aiff", "Signed Integer PCM", "AIFF", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        host.reset();
        for (const auto& e : fs::directory_iterator(samples)) fs::remove(e.path());
        // Raw files (no sound-file signature): every byte value, an odd count.
        tree.file(std::string("samples/in.") + c.ext, steps(1202));
        tree.file(std::string("samples/other.") + c.ext, steps(11, 3));
        launch(0, c.ext);
        load_row(2);   // in
        // The step of 5 is odd, so any 256 samples in a row take every byte value. The odd count
        // matters for AIFF, whose chunks are padded to an even length: soxi must report 1201, not
        // 1202.
        ASSERT_EQ(length, 1201);
        const std::vector<uint8_t> saved = sample();
        save_as("KICK");
        EXPECT_EQ(name(), c.file);
        EXPECT_FALSE(failure_shown());
        const fs::path out = samples / c.file;
        ASSERT_TRUE(fs::exists(out));
        EXPECT_EQ(soxi("-t", out), c.type);
        EXPECT_EQ(soxi("-c", out), "1");
        EXPECT_EQ(soxi("-r", out), "12000");
        EXPECT_EQ(soxi("-b", out), "8");
        EXPECT_EQ(soxi("-s", out), "1201");
        EXPECT_EQ(soxi("-e", out), c.encoding);
        const auto bytes = read_bytes(out);
        // Stops a short file here, before the iterators below could run past its end.
        ASSERT_GE(bytes.size(), c.at + 4);
        EXPECT_EQ(std::string(bytes.begin() + c.at, bytes.begin() + c.at + 4), c.begins);
        // Nothing but the file is left beside the sources.
        EXPECT_EQ(names_in(samples),
                  (std::set<std::string>{std::string("in.") + c.ext, std::string("other.") + c.ext, c.file}));

        // Rows sort without regard to case: in, KICK, other. Loading the 10-sample file first
        // means the bytes compared at the end can only come from KICK.
        load_row(4);   // other: the sample is something else now
        ASSERT_EQ(length, 10);
        load_row(3);   // KICK, decoded
        EXPECT_EQ(name(), c.file);
        EXPECT_EQ(sample(), saved);
    }
}

// For these extensions the refusal comes in place of the name prompt. The songs are plain bytes
// without a signature, so they load raw, 301 bytes as 300 samples.
TEST_F(Save, OggAndMp3AreReadOnlyAndNothingIsWritten)
{
    // "why" holds both lines of the reason joined by "|", and "by_key" chooses whether a key or a
    // click closes the box, so each way is tried once.
    struct Case {
        const char* ext;
        const char* song;
        const char* why;
        bool by_key;
    };
    const Case cases[] = {
        {"OGG", "SONG.OGG", "OGG files are read-only|here: save as WAV", false},
        {"mp3", "SONG.mp3", "MP3 files are read-only|here: save as WAV", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        host.reset();
        for (const auto& e : fs::directory_iterator(samples)) fs::remove(e.path());
        tree.file(std::string("samples/") + c.song, steps(301));
        launch(0, c.ext);
        load_row(2);
        ASSERT_EQ(name(), c.song);
        const auto before = names_in(samples);
        const auto shown = screen();

        // The button held on "Save file" past the repeat delay: the box waits for another click.
        hold(MENU_X, SAVE_Y, 0.6);
        away();
        EXPECT_TRUE(failure_shown());
        EXPECT_EQ(failure_lines(), c.why);
        EXPECT_FALSE(prompt_shown());
        if (c.by_key) {
            host->key('x');
            ASSERT_TRUE(host->wait_idle());
        } else {
            click(300, 450);
        }
        // Also shows that the closing key or click did nothing else on the main menu beneath the
        // box.
        EXPECT_TRUE(screen() == shown) << "the box leaves the screen as it was";
        // Typing a name now is typing at the main menu: still nothing is written.
        host->type("SONG");
        host->key(13);
        ASSERT_TRUE(host->wait_idle());
        EXPECT_FALSE(failure_shown());
        EXPECT_EQ(names_in(samples), before);
        EXPECT_EQ(read_bytes(samples / c.song), steps(301));
        EXPECT_EQ(name(), c.song);
        EXPECT_EQ(length, 300);
    }
}

// The same failure as for a raw save, for the two encoded forms: the old file, the current name
// and the list of files must all stay as they were.
TEST_F(Save, AifAndFlaFailuresKeepTheOldFile)
{
    ASSERT_TRUE(drop_root_reading());
    for (const char* ext : {"AIF", "FLA"}) {
        SCOPED_TRACE(ext);
        host.reset();
        // Clearing the files out needs the write right on their directory, not on the files.
        fs::permissions(samples, fs::perms::owner_all);
        for (const auto& e : fs::directory_iterator(samples)) fs::remove(e.path());
        tree.file(std::string("samples/in.") + ext, steps(501));
        tree.file(std::string("samples/OLD.") + ext, {1, 2, 3});
        launch(0, ext);
        load_row(2);   // in
        ASSERT_EQ(length, 500);
        const auto before = names_in(samples);
        fs::permissions(samples, fs::perms::owner_read | fs::perms::owner_exec);
        save_as("OLD");
        // OLD exists and can still be seen, so the box asks first and the failure follows YES.
        click(YES_X, ANSWER_Y);
        EXPECT_TRUE(failure_shown());
        EXPECT_EQ(failure_reason(), "Cannot create the file");
        click(300, 450);
        EXPECT_FALSE(failure_shown());
        EXPECT_EQ(name(), std::string("in.") + ext);
        EXPECT_EQ(read_bytes(samples / (std::string("OLD.") + ext)), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(names_in(samples), before);
        // Given back so that the files can be removed by the next round.
        fs::permissions(samples, fs::perms::owner_all);
    }
}
