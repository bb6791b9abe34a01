// --help is the README's usage block; --version and --list answer too.
#include "effects/math/effect.h"
#include "zebfx_fixture.h"

namespace {

// The first indented block after the README's zebfx heading, unindented.
std::string readme_usage()
{
    // If the README can't be opened, the first getline fails and the function returns an empty
    // string.
    std::ifstream readme(fs::path(ZEB_FIXTURES) / ".." / ".." / "README.md");
    std::string line, block;
    bool in_section = false, in_block = false;
    while (std::getline(readme, line)) {
        if (line.rfind("## zebfx", 0) == 0) in_section = true;
        if (!in_section) continue;
        // Only the first four spaces are taken off, so deeper indentation inside the block
        // survives.
        if (line.rfind("    ", 0) == 0) {
            in_block = true;
            block += line.substr(4) + "\n";
        } else if (in_block && line.empty()) {
            // A blank line may stand inside the block, so it doesn't end it; those gathered after
            // the last indented line are trimmed below, leaving one newline.
            block += "\n";
        } else if (in_block) {
            break;
        }
    }
    while (block.size() > 1 && block[block.size() - 2] == '\n') block.pop_back();
    return block;
}

TEST_F(ZebfxTest, HelpIsTheReadmesUsageBlock)
{
    const ZebfxRun r = zebfx({"--help"});
    EXPECT_EQ(r.status, 0);
    // Without this check, an unreadable README would match a --help that printed nothing.
    ASSERT_FALSE(readme_usage().empty());
    EXPECT_EQ(r.out, readme_usage());
}

TEST_F(ZebfxTest, ListNamesEveryEffectWithItsDialogsRangeDefaultAndUnit)
{
    const ZebfxRun r = zebfx({"--list"});
    EXPECT_EQ(r.status, 0);
    for (const Effect* e : effect_table()) {
        std::string line = "  " + std::string(e->name) + (e->takes_file ? "=FILE" : "");
        // The space added after the name keeps it from matching the start of a longer name.
        const std::size_t at = r.out.find(line + " ");
        ASSERT_NE(at, std::string::npos) << e->name;
        const std::string shown = r.out.substr(at, r.out.find('\n', at) - at);
        if (e->asks()) {
            EXPECT_NE(shown.find(std::to_string(e->dialog.lower) + " to " + std::to_string(e->dialog.upper)),
                      std::string::npos)
                << shown;
            // "default " is 8 characters long, so d + 8 is the number's first digit. In "default
            // 10   delay" the next space is at d + 10 and the unit starts at d + 13; with nothing
            // after the number, both searches give npos.
            const std::size_t d = shown.find("default " + std::to_string(e->dialog.initial));
            ASSERT_NE(d, std::string::npos) << shown;
            // The unit follows the default.
            EXPECT_NE(shown.find_first_not_of(' ', shown.find(' ', d + 8)), std::string::npos) << shown;
        }
    }
    // The newlines at both ends make this match a whole line, column spacing included.
    EXPECT_NE(r.out.find("\n  amplitude   -90 to 90   default 10   level change, % (10: x1.10)\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n  echo          1 to 200  default 10   delay, hundredths of a second\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\n  duration     15 to 200  default 15   length, hundredths of a second\n"),
              std::string::npos);
    for (const char* setting : {"type", "volume", "order1", "order2", "order3", "amp1", "amp2", "amp3", "envelope"}) {
        // The match starts on the newline before the name, so the line's text and the search for
        // its end start at at + 1.
        const std::size_t at = r.out.find("\n  " + std::string(setting) + " ");
        ASSERT_NE(at, std::string::npos) << setting;
        const std::string shown = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
        const std::size_t d = shown.find("default ");
        ASSERT_NE(d, std::string::npos) << shown;
        EXPECT_NE(shown.find_first_not_of(' ', shown.find(' ', d + 8)), std::string::npos) << shown;
    }
    EXPECT_NE(r.out.find("mix=FILE"), std::string::npos);
    EXPECT_EQ(zebfx({"--version"}).out, "zebfx 1.0\n");
}

}   // namespace
