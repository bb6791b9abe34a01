// File handles: open, read, write, length, close, rename, remove.
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "dos_fixture.h"
#include "../support/file_scan.h"

namespace {
using file_scan::mode_of;
using file_scan::names_in;
// The mask can't be read without setting it, so it is put to 0 for a moment and restored. A file
// created by another thread in between would miss the mask.
mode_t umask_now()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
}   // namespace

struct FileTree : DosTree {
    FileTree()
    {
        fs::create_directory(root / "samples");
        // The length is given because the first byte is 0; taken as a C string, the content would
        // be empty. Bytes from 0x80 up are there to catch sign extension on reading.
        write_file(root / "samples" / "Take 1 - a long name.SMP", std::string("\x00\x80\xff\x01", 4));
    }
};

TEST_F(FileTree, WriteThenReadBack)
{
    // 70000 is more than a 16-bit count can hold, so lengths or transfer sizes cut to 16 bits
    // would show. The bytes follow i * 7 modulo 256, which makes a shifted or missing piece
    // visible.
    std::vector<uint8_t> data(70000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    int h = dos().open("samples\\New Recording.smp", dos::O_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos().write(h, data.data(), 44), 44);
    // The second write must go on at byte 44, where the first one stopped.
    EXPECT_EQ(dos().write(h, data.data() + 44, static_cast<long>(data.size() - 44)),
              static_cast<long>(data.size() - 44));
    EXPECT_EQ(dos().file_length(h), static_cast<long>(data.size()));
    // Refused before the buffer is touched: `data` is compared with the file's content just below.
    EXPECT_EQ(dos().read(h, data.data(), 1), -1);   // not open for reading
    EXPECT_EQ(dos().close(h), 0);
    EXPECT_EQ(dos().close(h), -1);   // already closed
    EXPECT_EQ(read_file(root / "samples" / "New Recording.smp"),
              std::string(reinterpret_cast<const char*>(data.data()), data.size()));

    // A forward slash separates directories as well as a backslash does.
    h = dos().open("samples/New Recording.smp", dos::O_READ);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos().file_length(h), 70000);
    std::vector<uint8_t> back(70000);
    EXPECT_EQ(dos().read(h, back.data(), 44), 44);
    // get_byte() continues where read() stopped, so the two share one position in the file.
    for (std::size_t i = 44; i < back.size(); ++i) back[i] = static_cast<uint8_t>(dos().get_byte(h));
    EXPECT_EQ(back, data);
    EXPECT_EQ(dos().get_byte(h), -1);   // end of file
    // At the end of the file read() returns 0, which is no error, while get_byte() returns -1.
    EXPECT_EQ(dos().read(h, back.data(), 10), 0);
    EXPECT_EQ(dos().write(h, back.data(), 1), -1);   // not open for writing
    EXPECT_EQ(dos().close(h), 0);
    EXPECT_EQ(dos().get_byte(h), -1);   // a closed handle
}

TEST_F(FileTree, BytesOfALongNameReadWhole)
{
    ASSERT_EQ(dos().ch_dir("samples"), 0);
    dos::FindData f;
    // The pattern matches without regard to case, but the name comes back as the host spells it
    // and at full length, so it can be handed straight to open().
    ASSERT_EQ(dos().find_first("*.smp", f, 0), 0);
    int h = dos().open(f.name, dos::O_READ);
    ASSERT_GE(h, 0);
    // The byte 0xFF must come back as 255; returned as a signed char it would be -1 and look like
    // the end of the file.
    const int want[] = {0x00, 0x80, 0xFF, 0x01, -1};
    for (int w : want) EXPECT_EQ(dos().get_byte(h), w);
    dos().close(h);
    // The same name in other case is another file on the host.
    EXPECT_EQ(dos().open("TAKE 1 - A LONG NAME.SMP", dos::O_READ), -1);
}

TEST_F(FileTree, CreatingTruncates)
{
    write_file(root / "old.smp", "a much longer old content");
    int h = dos().open("old.smp", dos::O_WRITE);
    ASSERT_GE(h, 0);
    // The three bytes are shorter than the old content, so a file opened without truncation would
    // keep the old tail.
    dos().write(h, "new", 3);
    dos().close(h);
    EXPECT_EQ(read_file(root / "old.smp"), "new");
}

TEST_F(FileTree, WhatCannotBeOpened)
{
    ::mkfifo((root / "pipe.smp").c_str(), 0644);
    const fs::path target = root / "samples" / "Take 1 - a long name.SMP";
    fs::create_symlink(target, root / "link.smp");
    // This link points at a file that doesn't exist. An ordinary create would follow it and make
    // made.smp, which is checked for at the end.
    fs::create_symlink(root / "made.smp", root / "dead.smp");
    auto t0 = std::chrono::steady_clock::now();
    // The mode 7 case names a file that exists, so there the mode is what makes the call fail.
    struct Case {
        const char* path;
        int mode;
    } cases[] = {
        {"missing.smp", dos::O_READ}, {"samples", dos::O_READ},
        {"samples", dos::O_WRITE},    {"pipe.smp", dos::O_READ},
        {"pipe.smp", dos::O_WRITE},   {"nowhere\\x.smp", dos::O_WRITE},
        {"\\", dos::O_READ},          {"samples\\Take 1 - a long name.SMP", 7},
        {"link.smp", dos::O_WRITE},   {"dead.smp", dos::O_WRITE},   // never written through a link
    };
    for (const Case& c : cases) EXPECT_EQ(dos().open(c.path, c.mode), -1) << c.path << " " << c.mode;
    // A pipe neither blocks the call nor is written into.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(fs::is_fifo(root / "pipe.smp"));
    // The refused write through link.smp must not have truncated the file behind it either.
    EXPECT_EQ(read_file(target), std::string("\x00\x80\xff\x01", 4));
    EXPECT_FALSE(fs::exists(root / "made.smp"));
    // A handle that was never given out and a negative one fail as a closed handle does; with a
    // count of 0 the null buffer plays no part.
    EXPECT_EQ(dos().read(99, nullptr, 0), -1);
    EXPECT_EQ(dos().file_length(-1), -1);
}

TEST_F(FileTree, RenameReplacesTheTargetAndRemoveDeletes)
{
    write_file(root / "samples" / "song.smp", "old song");
    int h = dos().open("samples\\song.tmp", dos::O_WRITE);
    ASSERT_GE(h, 0);
    dos().write(h, "new song", 8);
    ASSERT_EQ(dos().close(h), 0);
    // This is the way a save is finished: written and closed under another name, then renamed over
    // the old file, which keeps its old content until that moment.
    ASSERT_EQ(dos().rename("samples\\song.tmp", "samples\\song.smp"), 0);
    EXPECT_EQ(read_file(root / "samples" / "song.smp"), "new song");
    EXPECT_FALSE(fs::exists(root / "samples" / "song.tmp"));

    EXPECT_EQ(dos().rename("samples\\none.tmp", "samples\\x.smp"), -1);
    EXPECT_EQ(dos().remove("samples\\song.smp"), 0);
    EXPECT_FALSE(fs::exists(root / "samples" / "song.smp"));
    EXPECT_EQ(dos().remove("samples\\song.smp"), -1);
    EXPECT_EQ(dos().remove("samples"), -1);   // not a file
    EXPECT_TRUE(fs::is_directory(root / "samples"));
}

TEST_F(FileTree, HandlesAreReusedAfterClose)
{
    int a = dos().open("samples\\Take 1 - a long name.SMP", dos::O_READ);
    int b = dos().open("samples\\Take 1 - a long name.SMP", dos::O_READ);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    dos().close(a);
    int c = dos().open("samples\\Take 1 - a long name.SMP", dos::O_READ);
    // The number given back by close() is handed out again at the next open.
    EXPECT_EQ(c, a);
    // Both reads get the first byte, 0x00: the reused handle starts at the beginning, and its
    // reopening has not moved `b`.
    EXPECT_EQ(dos().get_byte(b), 0x00);
    EXPECT_EQ(dos().get_byte(c), 0x00);
    dos().close(b);
    dos().close(c);
}

TEST_F(FileTree, TemporaryFileIsNewPrivateAndNeverReachedThroughALink)
{
    const fs::path dir = root / "samples", victim = root / "victim.smp", nowhere = root / "made.smp";
    using Step = std::function<void(const fs::path&)>;
    // `plant` puts something under the name that will be drawn first, and `check` proves
    // afterwards that it was left as it was.
    struct Case {
        const char* what;   // what already stands under the first name drawn
        Step plant, check;
    };
    const Case cases[] = {
        {"a link to another file", [&](const fs::path& p) { fs::create_symlink(victim, p); },
         [&](const fs::path& p) { EXPECT_EQ(fs::read_symlink(p), victim); }},
        {"a link to nothing yet", [&](const fs::path& p) { fs::create_symlink(nowhere, p); },
         [&](const fs::path&) { EXPECT_FALSE(fs::exists(nowhere)); }},
        {"a file of the user's", [](const fs::path& p) { write_file(p, "mine"); },
         [](const fs::path& p) { EXPECT_EQ(read_file(p), "mine"); }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { EXPECT_TRUE(fs::is_directory(p)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(victim, "victim");
        // The same seed draws the same names: learn the first, then take it.
        dos().seed_temp_names(7);
        // create_temp() takes the directory and puts the full name in its place, so the string
        // names the file afterwards.
        std::string first = "samples\\";
        int h = dos().create_temp(first);
        ASSERT_GE(h, 0);
        ASSERT_EQ(dos().close(h), 0);
        ASSERT_EQ(dos().remove(first), 0);
        // "samples\" has 8 characters; what follows is the bare file name.
        const fs::path taken = dir / first.substr(8);
        c.plant(taken);
        // Taken after planting, so the planted entry counts as something that must still be there.
        const std::set<std::string> before = names_in(dir);

        dos().seed_temp_names(7);
        std::string path = "samples\\";
        h = dos().create_temp(path);
        ASSERT_GE(h, 0);
        // The first name drawn is taken, so create_temp() must go on to another one instead of
        // opening or replacing what stands there.
        EXPECT_NE(path, first);
        ASSERT_EQ(path.rfind("samples\\.", 0), 0u) << path;   // a dot-name: never listed
        const fs::path made = dir / path.substr(8);
        // symlink_status() looks at the entry itself; a plain status would follow a link and
        // report its target as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(made)));
        EXPECT_EQ(mode_of(made), 0600u);   // no one else reads it half-written
        EXPECT_EQ(dos().write(h, "new", 3), 3);
        EXPECT_EQ(dos().close(h), 0);
        EXPECT_EQ(read_file(made), "new");
        EXPECT_EQ(read_file(victim), "victim");
        c.check(taken);
        std::set<std::string> after = names_in(dir);
        // With the new file's name taken out, the directory must match the earlier listing, so no
        // other file was left on the way.
        after.erase(made.filename().string());
        EXPECT_EQ(after, before);
        EXPECT_EQ(dos().remove(path), 0);
        // Removes a planted directory as well as a file, and takes away a link without touching
        // what it points to.
        fs::remove_all(taken);
    }
}

TEST_F(FileTree, TemporaryNameIsAddedToTheDirectoryAsGiven)
{
    struct Case {
        std::string dir;
        fs::path host;
    };
    // The last case creates its file in the host's root directory and removes it again, so the
    // user running the test needs write permission there.
    const Case cases[] = {
        {"", root},
        {"samples", root / "samples"},
        {"samples\\", root / "samples"},
        {"C:\\" + dos_dir(root / "samples") + "\\", root / "samples"},
        {"C:\\", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        std::string path = c.dir;
        int h = dos().create_temp(path);
        ASSERT_GE(h, 0);
        dos().close(h);
        // Without a backslash find_last_of() gives npos, and adding 1 wraps it to 0, so the whole
        // path is the name. This is the case of an empty directory.
        const std::string name = path.substr(path.find_last_of('\\') + 1);
        // A backslash is added only where one is missing: "samples" gives "samples\" and the name,
        // "samples\" gets no second one, and an empty directory gives the bare name.
        EXPECT_EQ(path, c.dir.empty() ? name : c.dir + (c.dir.back() == '\\' ? "" : "\\") + name);
        EXPECT_TRUE(fs::is_regular_file(c.host / name));
        EXPECT_EQ(dos().remove(path), 0);
        EXPECT_FALSE(fs::exists(c.host / name));
    }
}

TEST_F(FileTree, TwoWritersInOneDirectoryKeepTheirOwnBytes)
{
    // A second editor on the same directory, drawing the same names.
    DosFiles other(config);
    struct Case {
        const char* to_a;
        const char* to_b;
    };
    // In the first case both save to the same name, so the later rename wins. In the second the
    // names differ and both files must survive.
    for (Case c : {Case{"take.smp", "take.smp"}, Case{"a.smp", "b.smp"}}) {
        SCOPED_TRACE(std::string(c.to_a) + " " + c.to_b);
        dos().seed_temp_names(11);
        other.seed_temp_names(11);
        std::string a = "samples\\", b = "samples\\";
        int ha = dos().create_temp(a);
        int hb = other.create_temp(b);
        ASSERT_GE(ha, 0);
        ASSERT_GE(hb, 0);
        // With equal seeds both draw the same first name. The second to ask finds it taken and has
        // to draw again, even though the file belongs to another object.
        EXPECT_NE(a, b);
        EXPECT_EQ(dos().write(ha, "from A", 6), 6);
        EXPECT_EQ(other.write(hb, "from B", 6), 6);
        ASSERT_EQ(dos().close(ha), 0);
        ASSERT_EQ(other.close(hb), 0);
        // The second one renames first.
        ASSERT_EQ(other.rename(b, std::string("samples\\") + c.to_b), 0);
        EXPECT_EQ(read_file(root / "samples" / c.to_b), "from B");
        ASSERT_EQ(dos().rename(a, std::string("samples\\") + c.to_a), 0);
        EXPECT_EQ(read_file(root / "samples" / c.to_a), "from A");
        // A renames last: when the names are equal its bytes replace B's, otherwise B's file is
        // unchanged.
        EXPECT_EQ(read_file(root / "samples" / c.to_b), std::string(c.to_a) == c.to_b ? "from A" : "from B");
        EXPECT_EQ(names_in(root / "samples"),
                  (std::set<std::string>{"Take 1 - a long name.SMP", c.to_a, c.to_b}));   // no temporary file left
        fs::remove(root / "samples" / c.to_a);
        fs::remove(root / "samples" / c.to_b);
    }
}

TEST_F(FileTree, RenameOverAFileKeepsItsModeAndANewFileGetsTheUsualOne)
{
    // The mode an ordinary new file would get; with a mask of 022 it is 0644.
    const unsigned fresh = 0666 & ~umask_now();
    // Giving a file to another owner needs root, so that case is skipped for other users.
    const bool root_user = ::geteuid() == 0;
    const fs::path target = root / "samples" / "target.smp";
    struct Case {
        const char* what;
        int old_mode;     // -1: no file under the new name
        bool temporary;   // the file renamed comes from create_temp
        unsigned mode;    // under the new name afterwards
        int result;
        bool other_owner = false;
    };
    // A temporary file starts at 0600, so any other mode found afterwards was set by rename(). The
    // set-id case goes from 04755 to 0755. The host's own rename asks for no write permission on
    // the target, so refusing one of mode 0444 is the work of dos().rename(), even for root.
    const Case cases[] = {
        {"a temporary file over one of mode 0600", 0600, true, 0600, 0},
        {"a temporary file over one of mode 0640", 0640, true, 0640, 0},
        {"a temporary file over one of mode 0755", 0755, true, 0755, 0},
        {"a temporary file over a set-id one: no set-id bit", 04755, true, 0755, 0},
        {"a temporary file to a new name", -1, true, fresh, 0},
        {"a plain file to a new name keeps its own", -1, false, 0600, 0},
        {"a plain file over one of mode 0640", 0640, false, 0640, 0},
        {"over a read-only file", 0444, true, 0444, -1},
        {"over a file of another owner and group", 0640, true, 0640, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.other_owner && !root_user) continue;
        // A target left from the case before would lend its mode and owner to this one.
        fs::remove(target);
        if (c.old_mode >= 0) {
            write_file(target, "old");
            // The owner is set before the mode because chown can clear set-id bits.
            if (c.other_owner) {
                ASSERT_EQ(::chown(target.c_str(), 1234, 4321), 0);
            }
            ::chmod(target.c_str(), static_cast<mode_t>(c.old_mode));
        }
        std::string from = "samples\\";
        if (c.temporary) {
            int h = dos().create_temp(from);
            ASSERT_GE(h, 0);
            dos().write(h, "new", 3);
            ASSERT_EQ(dos().close(h), 0);
        } else {
            write_file(root / "samples" / "plain.tmp", "new");
            ::chmod((root / "samples" / "plain.tmp").c_str(), 0600);
            from += "plain.tmp";
        }
        EXPECT_EQ(dos().rename(from, "samples\\target.smp"), c.result);
        EXPECT_EQ(mode_of(target), c.mode);
        // A refused rename must leave the old content and mode as they were.
        EXPECT_EQ(read_file(target), c.result == 0 ? "new" : "old");
        if (c.result != 0) {
            EXPECT_EQ(dos().last_error(), dos::ERR_ACCESS_DENIED);
            // last_error() is read before this call, which could change it. The removal also
            // proves that the failed rename kept its source.
            EXPECT_EQ(dos().remove(from), 0);   // still there, for its maker to remove
        }
        if (c.other_owner) {
            struct stat st {};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 1234u);
            EXPECT_EQ(st.st_gid, 4321u);
        }
        // Whichever way the case went, no second name is left beside the target.
        EXPECT_EQ(names_in(root / "samples"), (std::set<std::string>{"Take 1 - a long name.SMP", "target.smp"}));
    }
}

TEST_F(FileTree, LastErrorSaysWhyACallFailed)
{
    ::mkfifo((root / "pipe.smp").c_str(), 0644);
    write_file(root / "new.smp", "new");
    // `error` is what last_error() must give right after `call` has returned -1.
    struct Case {
        const char* what;
        std::function<int()> call;
        int error;
    };
    // A missing last name gives "file not found", a missing directory on the way gives "path not
    // found". ch_dir() reports the second for its last name too, as that name is itself a
    // directory.
    const Case cases[] = {
        {"a file that is not there", [&] { return dos().open("samples\\none.smp", dos::O_READ); },
         dos::ERR_FILE_NOT_FOUND},
        {"a directory that is not there", [&] { return dos().open("nowhere\\x.smp", dos::O_WRITE); },
         dos::ERR_PATH_NOT_FOUND},
        {"a temporary file in a directory that is not there",
         [&] {
             // The name is written back into the argument, so a variable is needed and a literal
             // won't do.
             std::string d = "nowhere\\";
             return dos().create_temp(d);
         },
         dos::ERR_PATH_NOT_FOUND},
        {"entering a directory that is not there", [&] { return dos().ch_dir("nowhere"); }, dos::ERR_PATH_NOT_FOUND},
        {"above the root", [&] { return dos().ch_dir("\\.."); }, dos::ERR_PATH_NOT_FOUND},
        {"a directory opened as a file", [&] { return dos().open("samples", dos::O_READ); }, dos::ERR_ACCESS_DENIED},
        {"renaming over a pipe", [&] { return dos().rename("new.smp", "pipe.smp"); }, dos::ERR_ACCESS_DENIED},
        {"renaming what is not there", [&] { return dos().rename("samples\\none.smp", "samples\\x.smp"); },
         dos::ERR_FILE_NOT_FOUND},
        {"a floppy drive without a disk", [&] { return dos().open("a:x.smp", dos::O_READ); }, dos::ERR_NOT_READY},
        {"a drive that is not there", [&] { return dos().open("d:x.smp", dos::O_READ); }, dos::ERR_INVALID_DRIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), -1);
        EXPECT_EQ(dos().last_error(), c.error);
    }
    // The refused rename must have harmed neither side: the pipe is still a pipe and new.smp still
    // has its bytes.
    EXPECT_TRUE(fs::is_fifo(root / "pipe.smp"));
    EXPECT_EQ(read_file(root / "new.smp"), "new");
}

TEST_F(DosTree, StartDirectoryThatIsGoneIsNoDirectoryAtAll)
{
    const fs::path was_current = fs::current_path();
    const fs::path gone = root / "gone";
    // Two ways to lose the start directory: one is named in the configuration and removed, the
    // other is the process's own working directory, removed while the process stands in it with no
    // directory named.
    for (bool own_working_directory : {false, true}) {
        SCOPED_TRACE(own_working_directory ? "the working directory" : "named at start");
        fs::create_directory(gone);
        MachineConfig c = config;
        c.start_dir = gone.string();
        if (own_working_directory) {
            ASSERT_EQ(::chdir(gone.c_str()), 0);
            c.start_dir.clear();
        }
        // Removed before DosFiles is built, so the object never sees the directory exist.
        fs::remove(gone);
        const auto root_before = file_scan::editors_names_in("/"), tree_before = names_in(root);
        DosFiles d(c);
        // Back to a directory that exists before the checks. The object must still have no current
        // directory, so it may not fall back on where the process now stands.
        ASSERT_EQ(::chdir(was_current.c_str()), 0);

        EXPECT_EQ(d.ch_dir("."), -1);
        EXPECT_EQ(d.last_error(), dos::ERR_PATH_NOT_FOUND);
        // An empty string asks for a temporary file in the current directory, which is missing
        // here.
        std::string temp;
        int made = d.create_temp(temp);
        EXPECT_EQ(made, -1);
        EXPECT_EQ(d.last_error(), dos::ERR_PATH_NOT_FOUND);
        // The result is kept so that the cleanup below can close and remove a file that should not
        // have been made.
        int written = d.open("zeb.cfg", dos::O_WRITE);
        EXPECT_EQ(written, -1);
        EXPECT_EQ(d.open("zeb.cfg", dos::O_READ), -1);
        EXPECT_EQ(d.last_error(), dos::ERR_PATH_NOT_FOUND);
        // Should it have gone wrong, what was made is taken away again.
        if (made >= 0 && d.close(made) == 0) d.remove(temp);
        if (written >= 0 && d.close(written) == 0) d.remove("zeb.cfg");
        // Compares the host's root as well as the test tree, in case a relative name was resolved
        // against "/" for want of a current directory.
        EXPECT_EQ(file_scan::editors_names_in("/"), root_before);
        EXPECT_EQ(names_in(root), tree_before);
        // A whole path still leads somewhere, and from there relative ones do too.
        ASSERT_EQ(d.ch_dir("\\" + dos_dir(root)), 0);
        // The current directory is given without drive or leading backslash, although ch_dir() was
        // called with one.
        EXPECT_EQ(d.get_cur_dir(0), dos_dir(root));
        EXPECT_EQ(d.ch_dir("."), 0);
    }
}

TEST_F(FileTree, AForcedEndRemovesTheTemporaryFilesOfSavesUnderWayOnly)
{
    // One save renamed into place, one under way, one given up.
    std::string done = "samples\\", open = "samples\\", dropped = "samples\\";
    int h = dos().create_temp(done);
    ASSERT_GE(h, 0);
    ASSERT_EQ(dos().close(h), 0);
    // After this rename the temporary name is gone and the file is a finished save, which the
    // forced end must keep.
    ASSERT_EQ(dos().rename(done, "samples\\done.smp"), 0);
    const int writing = dos().create_temp(open);
    ASSERT_GE(writing, 0);
    // Closed only after the forced end, so the file is half-written and its handle still open when
    // it is removed.
    EXPECT_EQ(dos().write(writing, "half", 4), 4);
    h = dos().create_temp(dropped);
    ASSERT_GE(h, 0);
    ASSERT_EQ(dos().close(h), 0);
    // Already removed by its maker, so remove_unfinished() has nothing to do for this one.
    ASSERT_EQ(dos().remove(dropped), 0);

    dos().remove_unfinished();
    EXPECT_EQ(names_in(root / "samples"), (std::set<std::string>{"Take 1 - a long name.SMP", "done.smp"}));
    // The handle outlives the file's name and still has to be given back.
    dos().close(writing);
}
