// Directory search with attribute masks and patterns over a host tree.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <set>
#include <vector>

#include "dos_fixture.h"

namespace {

// Runs DosFiles searches over a host tree of files, directories, links and special files, and
// compares the names and attributes found. search() drives find_first and find_next to the end,
// and names() drops attributes and order where a test does not need them. The last tests change
// the tree or start a second search between those calls, to pin down what a search fixes at its
// start and what it reads on the way.
struct Found {
    std::string name;
    int attrib;
    // Orders by name alone, so a set keeps one entry for a name; equality also compares the
    // attribute, so comparing two sets still catches a wrong one.
    bool operator<(const Found& o) const { return name < o.name; }
    bool operator==(const Found& o) const = default;
};

// Keeps the order of the search. A non-zero result ends it, so a failed find_first gives an empty
// list.
std::vector<Found> search(DosFiles& dos, const std::string& pattern, int mask)
{
    std::vector<Found> out;
    dos::FindData f;
    for (int r = dos.find_first(pattern, f, mask); r == 0; r = dos.find_next(f)) out.push_back({f.name, f.attrib});
    return out;
}

std::set<std::string> names(const std::vector<Found>& found)
{
    std::set<std::string> out;
    for (const auto& f : found) out.insert(f.name);
    return out;
}

}   // namespace

struct SearchTree : DosTree {
    SearchTree()
    {
        for (const char* n : {"Wave.SMP", "drum.smp", "loop.wav", "README", "a very long sample name.smp",
                              "Mixed.Case.Smp", ".hidden.smp", "readonly.smp"})
            write_file(root / n, "data");
        write_file(root / "sized.raw", std::string(1234, 'x'));
        ::chmod((root / "readonly.smp").c_str(), 0444);
        fs::create_directory(root / "sub");
        fs::create_directory(root / "old.d");
        fs::create_directory(root / ".cache");
        // A link is listed as what it leads to, here a normal file; the next one leads nowhere and
        // must not be listed.
        fs::create_symlink(root / "drum.smp", root / "link.smp");
        fs::create_symlink(root / "missing", root / "dead.smp");
        ::mkfifo((root / "pipe.smp").c_str(), 0644);
        // Names a DOS path could not name again.
        write_file(root / "back\\slash.smp", "x");
        // "c:" would read as a drive, as the backslash above would read as a separator.
        write_file(root / "c:colon.smp", "x");
        // A socket is no normal file either.
        int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string sock = (root / "sock.smp").string();
        // sun_path is a short fixed array, and "<" leaves room for the NUL that strcpy adds. With
        // a longer path no socket is made, and the expected lists still hold because they never
        // include it.
        if (s >= 0 && sock.size() < sizeof(addr.sun_path)) {
            std::strcpy(addr.sun_path, sock.c_str());
            ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        }
        // Closing the socket leaves its name in the directory, so the searches still meet it.
        if (s >= 0) ::close(s);
    }
};

TEST_F(SearchTree, EverythingWithItsAttributes)
{
    std::vector<Found> all = search(dos(), "*.*", dos::FA_DIREC | dos::FA_HIDDEN);
    // Must stop the test when it fails: the lines below read two entries and step past them.
    ASSERT_GE(all.size(), 2u);
    // "." and ".." come first in a sub-directory, as plain directories.
    EXPECT_EQ(all[0], (Found{".", 0x10}));
    EXPECT_EQ(all[1], (Found{"..", 0x10}));
    // The attributes add up: ".hidden.smp" is 0x20 + 0x02, "readonly.smp" 0x20 + 0x01 and ".cache"
    // 0x10 + 0x02. The sets must be equal, so a pipe, socket, dead link or unnameable file in the
    // result fails the test.
    std::set<Found> got(all.begin() + 2, all.end());
    // A file without its owner's write right is read-only, for root too.
    std::set<Found> want = {
        {"Wave.SMP", 0x20},
        {"drum.smp", 0x20},
        {"loop.wav", 0x20},
        {"README", 0x20},
        {"a very long sample name.smp", 0x20},
        {"Mixed.Case.Smp", 0x20},
        {".hidden.smp", 0x22},
        {"readonly.smp", 0x21},
        {"sized.raw", 0x20},
        {"sub", 0x10},
        {"old.d", 0x10},
        {".cache", 0x12},
        {"link.smp", 0x20},
    };
    EXPECT_EQ(got, want);

    dos::FindData f;
    // The pattern matches without regard to case, but the name comes back as the host spells it.
    ASSERT_EQ(dos().find_first("SIZED.RAW", f, 0), 0);
    EXPECT_EQ(f.name, "sized.raw");
    EXPECT_EQ(f.size, 1234u);
}

TEST_F(SearchTree, MasksAndPatterns)
{
    const int D = dos::FA_DIREC, H = dos::FA_HIDDEN;
    struct Case {
        const char* pattern;
        int mask;
        std::set<std::string> want;
    } cases[] = {
        {"*.SMP",
         0,
         {"Wave.SMP", "drum.smp", "a very long sample name.smp", "Mixed.Case.Smp", "readonly.smp", "link.smp"}},
        {"*.smp",
         H,
         {"Wave.SMP", "drum.smp", "a very long sample name.smp", "Mixed.Case.Smp", "readonly.smp", "link.smp",
          ".hidden.smp"}},
        {"*.wav", D, {"loop.wav"}},
        {"*.", 0, {"README"}},
        {"*.", D, {"README", "sub", ".", ".."}},
        {"*.",
         D | H,
         {
             "README",
             "sub",
             ".",
             "..",
         }},
        {"*.D", D, {"old.d"}},
        {"*.*",
         D,
         {"Wave.SMP", "drum.smp", "loop.wav", "README", "a very long sample name.smp", "Mixed.Case.Smp", "readonly.smp",
          "sized.raw", "link.smp", "sub", "old.d", ".", ".."}},
        {"????.smp", 0, {"drum.smp", "Wave.SMP", "link.smp"}},
        {"WAVE.SMP", 0, {"Wave.SMP"}},
        {"A VERY LONG SAMPLE NAME.SMP", 0, {"a very long sample name.smp"}},
        {"*.xyz", D | H, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(search(dos(), c.pattern, c.mask)), c.want) << c.pattern;
}

TEST_F(SearchTree, SearchThroughPathsAndInTheRoot)
{
    fs::create_directory(root / "sub" / "a long directory Name");
    write_file(root / "sub" / "a long directory Name" / "inner take 2.SMP", "x");

    EXPECT_EQ(names(search(dos(), "sub\\a long directory Name\\*.smp", 0)), std::set<std::string>{"inner take 2.SMP"});
    EXPECT_EQ(names(search(dos(), "sub/*.", dos::FA_DIREC)),
              (std::set<std::string>{".", "..", "a long directory Name"}));
    // dos_dir gives no leading backslash, so the drive prefix supplies it.
    std::string absolute = "C:\\" + dos_dir(root) + "\\sub\\a long directory Name\\*.*";
    EXPECT_EQ(names(search(dos(), absolute, 0)), std::set<std::string>{"inner take 2.SMP"});

    // The root of C: has no "." or "..".
    std::set<std::string> top = names(search(dos(), "\\*.*", dos::FA_DIREC));
    EXPECT_EQ(top.count("."), 0u);
    EXPECT_EQ(top.count(".."), 0u);
    // The first part of the tree's own path, such as "tmp" for "/tmp/x", must show up in the root.
    EXPECT_EQ(top.count(root.relative_path().begin()->string()), 1u);

    // Nothing found, and a directory that does not exist.
    dos::FindData f;
    EXPECT_EQ(dos().find_first("nowhere\\*.*", f, dos::FA_DIREC), -1);
    // After a failed find_first there is no search to go on with, so find_next fails too.
    EXPECT_EQ(dos().find_next(f), -1);
    // The directory exists, but nothing follows the separator, so there is no pattern to match.
    EXPECT_EQ(dos().find_first("sub\\", f, dos::FA_DIREC), -1);
}

TEST_F(SearchTree, EachNameIsLookedAtWhenTheSearchComesToIt)
{
    // The names are those find_first saw; what each one is, is read when the
    // search reaches it, as DOS reads a directory while it searches.
    std::vector<Found> got;
    dos::FindData f;
    // Names come in byte order, capitals first, so this call answers "Mixed.Case.Smp" and the
    // names changed below are still to come.
    ASSERT_EQ(dos().find_first("*.smp", f, 0), 0);
    got.push_back({f.name, f.attrib});
    fs::remove(root / "drum.smp");   // link.smp now leads nowhere
    ::chmod((root / "a very long sample name.smp").c_str(), 0444);
    // Would sort before "readonly.smp", so its absence below shows that the list of names was
    // fixed at the start.
    write_file(root / "late.smp", "made after find_first");
    while (dos().find_next(f) == 0) got.push_back({f.name, f.attrib});
    // Compared as a vector, so the order counts too. Both drum.smp and link.smp are passed over
    // without ending the search.
    EXPECT_EQ(got, (std::vector<Found>{{"Mixed.Case.Smp", 0x20},
                                       {"Wave.SMP", 0x20},
                                       {"a very long sample name.smp", 0x21},
                                       {"readonly.smp", 0x21}}));
}

TEST_F(SearchTree, ASearchGoesOnInTheDirectoryItBegan)
{
    // Also when its path comes to name another directory meanwhile: the
    // names and what they are come from the one directory.
    write_file(root / "sub" / "one.smp", "1");
    // Two bytes, against the 12 of the file that later takes this path; the size tells which
    // directory was read.
    write_file(root / "sub" / "two.smp", "22");
    dos::FindData f;
    ASSERT_EQ(dos().find_first("sub\\*.smp", f, 0), 0);
    EXPECT_EQ(f.name, "one.smp");
    // Renaming moves the directory itself, with its files, away from the path the search was
    // given.
    fs::rename(root / "sub", root / "moved");
    fs::create_directory(root / "sub");
    write_file(root / "sub" / "two.smp", "another file");
    ASSERT_EQ(dos().find_next(f), 0);
    EXPECT_EQ(f.name, "two.smp");
    EXPECT_EQ(f.size, 2u);
    EXPECT_EQ(dos().find_next(f), -1);
}

TEST_F(SearchTree, SearchesMayInterleave)
{
    // The file chooser runs one pass after another; a new search must not
    // disturb one that has not ended.
    dos::FindData a, b;
    ASSERT_EQ(dos().find_first("*.smp", a, 0), 0);
    std::set<std::string> first = {a.name};
    // Begun while the search in a is under way and left unfinished; each FindData has to carry on
    // its own search.
    ASSERT_EQ(dos().find_first("*.", b, dos::FA_DIREC), 0);
    while (dos().find_next(a) == 0) first.insert(a.name);
    // A fresh, uninterrupted search serves as the reference.
    EXPECT_EQ(first, names(search(dos(), "*.smp", 0)));
}
