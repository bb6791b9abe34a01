// Drives, current directories, path forms and the critical-error hook.
#include "dos_fixture.h"

// Checks how DosFiles maps DOS paths to host paths, tracks the current drive and directory, and
// reports drives that are not ready. The constructor builds the tree first, and the first dos()
// call then makes a DosFiles that starts in its root. Failed calls are followed by a look at the
// current directory or at the error count, so a refusal that still changed state would show.
struct PathTree : DosTree {
    PathTree()
    {
        fs::create_directories(root / "sub" / "Deep Directory With A Long Name");
        fs::create_directory(root / "other");
        write_file(root / "sub" / "x.smp", "x");
    }
    // The start directory without drive or leading backslash, the form get_cur_dir answers in;
    // get_cwd puts "C:\" before it.
    std::string start() const { return dos_dir(root); }
};

TEST_F(PathTree, StartsOnCInTheStartDirectory)
{
    // Two numberings meet here: get_disk and set_disk count from 0, so C: is 2, while get_cur_dir
    // takes 0 for the current drive and 3 for C:.
    EXPECT_EQ(dos().get_disk(), 2);
    EXPECT_EQ(dos().get_cur_dir(0), start());
    EXPECT_EQ(dos().get_cur_dir(3), start());
    EXPECT_EQ(dos().get_cwd(), "C:\\" + start());
    EXPECT_EQ(dos().set_disk(2), 3);
}

TEST_F(PathTree, PathFormsNameHostPaths)
{
    std::string r = root.string();
    // An empty host means the path is refused.
    struct Case {
        const char* path;
        std::string host;
    } cases[] = {
        {"sub\\x.smp", r + "/sub/x.smp"},
        {"sub/x.smp", r + "/sub/x.smp"},
        {"C:sub\\x.smp", r + "/sub/x.smp"},
        {"c:sub\\x.smp", r + "/sub/x.smp"},
        {"sub\\..\\other\\.\\y", r + "/other/y"},
        {"..", root.parent_path().string()},
        {"\\", "/"},
        {"C:\\", "/"},
        {"\\tmp\\..\\etc", "/etc"},
        {"/usr/lib", "/usr/lib"},
        {"sub\\\\x.smp", r + "/sub/x.smp"},
        {"sub\\Deep Directory With A Long Name", r + "/sub/Deep Directory With A Long Name"},
        {"\\..", ""},   // above the root
        {"D:\\", ""},   // no such drive
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dos().host_path(c.path), c.host) << c.path;
    // The length 8 counts "sub", the NUL and "/etc"; without it the string would end at the NUL
    // and name the valid "sub".
    EXPECT_EQ(dos().host_path(std::string("sub\0/etc", 8)), "");   // an embedded NUL is refused
    // Naming a path touches no disk, so even "D:\" raises no critical error.
    EXPECT_EQ(dos().critical_errors(), 0u);
}

TEST_F(PathTree, ChangeDirectoryKeepsNamesWholeAndPerDrive)
{
    ASSERT_EQ(dos().ch_dir("sub\\Deep Directory With A Long Name"), 0);
    EXPECT_EQ(dos().get_cur_dir(0), start() + "\\sub\\Deep Directory With A Long Name");
    ASSERT_EQ(dos().ch_dir(".."), 0);
    EXPECT_EQ(dos().get_cur_dir(0), start() + "\\sub");

    // The current directory is "sub" here, so "x.smp" does exist but is a file, and "SUB" fails
    // because it differs in case.
    struct Fail {
        const char* path;
    } fails[] = {{"SUB"}, {"x.smp"}, {"missing"}, {"\\.."}, {""}, {"D:\\"}};
    for (const Fail& f : fails) {
        EXPECT_EQ(dos().ch_dir(f.path), -1) << f.path;
        EXPECT_EQ(dos().get_cur_dir(0), start() + "\\sub") << f.path;
    }

    // Root, then back relative to it, as the shut-down restores the start.
    ASSERT_EQ(dos().ch_dir("\\"), 0);
    EXPECT_EQ(dos().get_cur_dir(0), "");
    EXPECT_EQ(dos().get_cwd(), "C:\\");
    // start() has no leading backslash, so it leads back only because the root is current.
    ASSERT_EQ(dos().ch_dir(start()), 0);
    EXPECT_EQ(dos().get_cur_dir(0), start());
    // A drive-qualified change while C: is current.
    ASSERT_EQ(dos().ch_dir("C:other"), 0);
    EXPECT_EQ(dos().get_cur_dir(3), start() + "\\other");
}

TEST_F(PathTree, UnreadableDirectoryIsNotEntered)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    fs::create_directory(root / "locked");
    ::chmod((root / "locked").c_str(), 0);
    EXPECT_EQ(dos().ch_dir("locked"), -1);
    EXPECT_EQ(dos().get_cur_dir(0), start());
}

namespace {
// The hook is a plain function without arguments, so it reaches the DosFiles under test through
// this pointer, which must be set before a call can fail.
DosFiles* handler_dos = nullptr;
int handler_calls = 0;
void error_handler_for_test()
{
    ++handler_calls;
    handler_dos->hardretn(-1);
}
}   // namespace

TEST_F(PathTree, FloppyDrivesAreNotReadyThroughTheCriticalErrorHook)
{
    handler_dos = &dos();
    handler_calls = 0;
    dos().harderr(error_handler_for_test);

    // Making A: current is no disk access; the listing that follows is.
    EXPECT_EQ(dos().set_disk(0), 3);
    EXPECT_EQ(dos().get_disk(), 0);
    EXPECT_EQ(dos().get_cur_dir(0), "");
    dos::FindData f;
    EXPECT_EQ(dos().find_first("*.*", f, dos::FA_DIREC), -1);
    EXPECT_EQ(handler_calls, 1);
    EXPECT_EQ(dos().last_hardretn(), -1);

    // The initialisers make the six calls in order before the loop looks at them. A: is still
    // current, so the relative "sub" goes there too. With the listing above, the handler has then
    // run 1 + 6 = 7 times.
    struct Call {
        const char* what;
        int result;
    } calls[] = {
        {"ch_dir A:\\", dos().ch_dir("A:\\")},
        {"ch_dir relative on A:", dos().ch_dir("sub")},
        {"open B:", dos().open("B:\\X.SMP", dos::O_READ)},
        {"create on A:", dos().open("a:new.smp", dos::O_WRITE)},
        {"find on B:", dos().find_first("B:*.*", f, 0)},
        {"remove on A:", dos().remove("A:\\X.SMP")},
    };
    for (const Call& c : calls) EXPECT_EQ(c.result, -1) << c.what;
    EXPECT_EQ(handler_calls, 7);

    // Back on C: everything works again.
    dos().set_disk(2);
    EXPECT_EQ(dos().find_first("sub\\*.smp", f, 0), 0);
    EXPECT_EQ(f.name, "x.smp");
    EXPECT_EQ(dos().ch_dir("sub"), 0);
    EXPECT_EQ(handler_calls, 7);
    EXPECT_EQ(dos().critical_errors(), 7u);
}

TEST_F(PathTree, WithoutAHandlerTheCallFailsToo)
{
    dos::FindData f;
    EXPECT_EQ(dos().find_first("A:\\*.*", f, dos::FA_DIREC), -1);
    EXPECT_EQ(dos().open("B:\\X.SMP", dos::O_READ), -1);
    // Errors are counted with no handler set as well. The current drive stayed C:, so the next
    // search succeeds.
    EXPECT_EQ(dos().critical_errors(), 2u);
    EXPECT_EQ(dos().find_first("*.*", f, dos::FA_DIREC), 0);
}
