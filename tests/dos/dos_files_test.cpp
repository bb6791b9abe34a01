// File handles: open, read, write, length, close, rename, remove.
#include <chrono>
#include <cstdint>
#include <vector>

#include "dos_fixture.h"

struct FileTree : DosTree {
    FileTree()
    {
        fs::create_directory(root / "samples");
        write_file(root / "samples" / "Take 1 - a long name.SMP", std::string("\x00\x80\xff\x01", 4));
    }
};

TEST_F(FileTree, WriteThenReadBack)
{
    std::vector<uint8_t> data(70000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    int h = dos().open("samples\\New Recording.smp", dos::O_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos().write(h, data.data(), 44), 44);
    EXPECT_EQ(dos().write(h, data.data() + 44, static_cast<long>(data.size() - 44)), static_cast<long>(data.size() - 44));
    EXPECT_EQ(dos().file_length(h), static_cast<long>(data.size()));
    EXPECT_EQ(dos().read(h, data.data(), 1), -1);   // not open for reading
    EXPECT_EQ(dos().close(h), 0);
    EXPECT_EQ(dos().close(h), -1);                  // already closed
    EXPECT_EQ(read_file(root / "samples" / "New Recording.smp"),
              std::string(reinterpret_cast<const char*>(data.data()), data.size()));

    h = dos().open("samples/New Recording.smp", dos::O_READ);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos().file_length(h), 70000);
    std::vector<uint8_t> back(70000);
    EXPECT_EQ(dos().read(h, back.data(), 44), 44);
    for (std::size_t i = 44; i < back.size(); ++i) back[i] = static_cast<uint8_t>(dos().get_byte(h));
    EXPECT_EQ(back, data);
    EXPECT_EQ(dos().get_byte(h), -1);               // end of file
    EXPECT_EQ(dos().read(h, back.data(), 10), 0);
    EXPECT_EQ(dos().write(h, back.data(), 1), -1);  // not open for writing
    EXPECT_EQ(dos().close(h), 0);
    EXPECT_EQ(dos().get_byte(h), -1);               // a closed handle
}

TEST_F(FileTree, BytesOfALongNameReadWhole)
{
    ASSERT_EQ(dos().ch_dir("samples"), 0);
    dos::FindData f;
    ASSERT_EQ(dos().find_first("*.smp", f, 0), 0);
    int h = dos().open(f.name, dos::O_READ);
    ASSERT_GE(h, 0);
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
    dos().write(h, "new", 3);
    dos().close(h);
    EXPECT_EQ(read_file(root / "old.smp"), "new");
}

TEST_F(FileTree, WhatCannotBeOpened)
{
    ::mkfifo((root / "pipe.smp").c_str(), 0644);
    auto t0 = std::chrono::steady_clock::now();
    struct Case {
        const char* path;
        int mode;
    } cases[] = {
        {"missing.smp", dos::O_READ}, {"samples", dos::O_READ},   {"samples", dos::O_WRITE},
        {"pipe.smp", dos::O_READ},    {"pipe.smp", dos::O_WRITE}, {"nowhere\\x.smp", dos::O_WRITE},
        {"\\", dos::O_READ},          {"samples\\Take 1 - a long name.SMP", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(dos().open(c.path, c.mode), -1) << c.path << " " << c.mode;
    // A pipe neither blocks the call nor is written into.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(fs::is_fifo(root / "pipe.smp"));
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
    ASSERT_EQ(dos().rename("samples\\song.tmp", "samples\\song.smp"), 0);
    EXPECT_EQ(read_file(root / "samples" / "song.smp"), "new song");
    EXPECT_FALSE(fs::exists(root / "samples" / "song.tmp"));

    EXPECT_EQ(dos().rename("samples\\none.tmp", "samples\\x.smp"), -1);
    EXPECT_EQ(dos().remove("samples\\song.smp"), 0);
    EXPECT_FALSE(fs::exists(root / "samples" / "song.smp"));
    EXPECT_EQ(dos().remove("samples\\song.smp"), -1);
    EXPECT_EQ(dos().remove("samples"), -1);         // not a file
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
    EXPECT_EQ(c, a);
    EXPECT_EQ(dos().get_byte(b), 0x00);
    EXPECT_EQ(dos().get_byte(c), 0x00);
    dos().close(b);
    dos().close(c);
}
