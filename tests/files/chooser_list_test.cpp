// The chooser's list rules and sort, and the thumb arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_fit.h"
#include "files/chooser_list.h"
#include "files/scroll_thumb.h"

namespace {
// Sorts its own copy in place and gives "name/kind" for each entry, so a comparison also shows
// whether the kind moved along with its name.
std::vector<std::string> sorted_names(std::vector<FileEntry> entries)
{
    sort_entries(entries.data(), static_cast<int>(entries.size()));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + "/" + std::to_string(e.kind));
    return names;
}
}   // namespace

// Case does not count between different names, so abc comes before Bass and DRUMS stands among the
// files. '[' lies above 'Z' but below 'a' in ASCII: compared in upper case the drives fall behind
// zap.smp, compared in lower case they would come before the letters.
TEST(ChooserSort, DotsFirstDrivesLastKindsFollowNames)
{
    std::vector<FileEntry> list = {{"[A:]", 65}, {"zap.smp", 0x20},  {"..", 0x10}, {"DRUMS", 0x10},
                                   {"[C:]", 67}, {"Bass.SMP", 0x21}, {".", 0x10},  {"9LIVES.SMP", 0x20},
                                   {"[B:]", 66}, {"abc.smp", 0x20}};
    EXPECT_EQ(sorted_names(list),
              (std::vector<std::string>{"./16", "../16", "9LIVES.SMP/32", "abc.smp/32", "Bass.SMP/33", "DRUMS/16",
                                        "zap.smp/32", "[A:]/65", "[B:]/66", "[C:]/67"}));
}

// Names that differ in case alone follow their byte values, 'K' before 'k', whatever their order
// in the input. A name that is the start of another goes first: kick, kick.sm, kick.smp.
TEST(ChooserSort, NamesEqualButForCaseAndPrefixes)
{
    std::vector<FileEntry> list = {
        {"kick.smp", 0x20}, {"KICK.SMP", 0x20}, {"kick", 0x10}, {"kick.sm", 0x20}, {"Kick.smp", 0x20}};
    EXPECT_EQ(sorted_names(list),
              (std::vector<std::string>{"kick/16", "kick.sm/32", "KICK.SMP/32", "Kick.smp/32", "kick.smp/32"}));
}

TEST(ChooserSort, EdgeCounts)
{
    EXPECT_TRUE(sorted_names({}).empty());
    EXPECT_EQ(sorted_names({{"one", 0}}), (std::vector<std::string>{"one/0"}));
    // A full list in reverse order comes out in order.
    std::vector<FileEntry> full(LIST_MAX);
    // Entry i gets number 1000 + LIST_MAX - i and kind i, so the numbers fall from 1000 + LIST_MAX
    // to 1001. Once sorted, place 0 holds F1001 with kind LIST_MAX - 1.
    for (int i = 0; i < LIST_MAX; ++i) full[i] = {"F" + std::to_string(1000 + LIST_MAX - i), i};
    auto names = sorted_names(full);
    for (int i = 0; i < LIST_MAX; ++i)
        EXPECT_EQ(names[i], "F" + std::to_string(1001 + i) + "/" + std::to_string(LIST_MAX - 1 - i));
}

TEST(ChooserList, AddingStopsAtTheLimitAndAtTheListSize)
{
    std::vector<FileEntry> list(LIST_MAX);
    int count = 0;
    // The last five calls find count at the limit and must leave it there.
    for (int i = 0; i < FILE_PASS_MAX + 5; ++i) add_entry(list.data(), count, FILE_PASS_MAX, "f", 0);
    EXPECT_EQ(count, FILE_PASS_MAX);
    for (int i = 0; i < 20; ++i) add_entry(list.data(), count, LIST_MAX, "d", KIND_DIR);
    EXPECT_EQ(count, LIST_MAX);
    // A limit above the array's size does not widen it: the full list refuses the entry, returns
    // false and keeps its count.
    EXPECT_FALSE(add_entry(list.data(), count, 1000, "x", 0));
    EXPECT_EQ(count, LIST_MAX);
}

TEST(ChooserList, PatternsAndNames)
{
    struct Case {
        const char* ext;
        const char* pattern;
    };
    // A '*' anywhere in the extension gives "*.*", so "WA*" does not become "*.WA*". An empty
    // extension gives "*.", the DOS pattern for names without one.
    for (Case c : {Case{"SMP", "*.SMP"}, Case{"WAV", "*.WAV"}, Case{"*", "*.*"}, Case{"W*", "*.*"}, Case{"WA*", "*.*"},
                   Case{"", "*."}})
        EXPECT_EQ(file_pattern(c.ext), c.pattern) << c.ext;
    EXPECT_EQ(drive_entry_name(0), "[A:]");
    EXPECT_EQ(drive_entry_name(25), "[Z:]");
    EXPECT_FALSE(hidden_name("."));
    EXPECT_FALSE(hidden_name(".."));
    EXPECT_FALSE(hidden_name("a.smp"));
    EXPECT_TRUE(hidden_name(".hidden.smp"));
    // A leading dot hides a name unless the whole name is "." or "..", so three dots count as
    // hidden.
    EXPECT_TRUE(hidden_name("..."));
}

TEST(ScrollThumb, ShortListFillsTheTrack)
{
    // Up to ten entries fit without scrolling, so the thumb fills the track from 307 to 379 and
    // its step is 0. The count of 0 must give the same and not divide by zero.
    for (int count : {0, 1, 10}) {
        ScrollThumb t = thumb_for(count);
        EXPECT_EQ(thumb_top(t), 307);
        EXPECT_EQ(thumb_bottom(t), 379);
        EXPECT_EQ(t.step, 0.0f);
    }
}

TEST(ScrollThumb, TwentyEntriesTakeTenStepsToTheBottom)
{
    ScrollThumb t = thumb_for(20);
    // The thumb takes 10 of 20 parts of the 72 pixel track, which is 36. Ten steps of 3.7 move it
    // 37 pixels, from 307 to 344.
    EXPECT_FLOAT_EQ(t.length, 36.0f);
    EXPECT_FLOAT_EQ(t.step, 3.7f);
    EXPECT_EQ(thumb_bottom(t), 343);
    std::vector<int> tops;
    // The position is kept as a fraction and cut to whole pixels when read: 307 + 3.7 gives 310
    // and 307 + 7.4 gives 314. Adding up cut values would drift from these tops.
    for (int i = 0; i < 10; ++i) {
        thumb_down(t);
        tops.push_back(thumb_top(t));
    }
    EXPECT_EQ(tops, (std::vector<int>{310, 314, 318, 321, 325, 329, 332, 336, 340, 344}));
    EXPECT_EQ(thumb_bottom(t), 380);
    thumb_down(t);   // held against the bottom
    EXPECT_EQ(thumb_bottom(t), 380);
    // Two steps more than the way down took, so the thumb must stop at position 0 and not go above
    // the track.
    for (int i = 0; i < 12; ++i) thumb_up(t);
    EXPECT_EQ(thumb_top(t), 307);
    EXPECT_EQ(t.position, 0.0f);
}

TEST(ScrollThumb, NeverLeavesTheTrackForAnyCount)
{
    // A list of count entries scrolls count - 10 times. The bottom may never pass 380 on the way
    // and must have reached at least 379 after the last step.
    for (int count = 11; count <= LIST_MAX; ++count) {
        ScrollThumb t = thumb_for(count);
        for (int i = 0; i < count - 10; ++i) {
            thumb_down(t);
            ASSERT_LE(thumb_bottom(t), 380) << count;
        }
        EXPECT_GE(thumb_bottom(t), 379) << count;
    }
}

TEST(TextFit, CutsOnlyTheDrawnCopy)
{
    EXPECT_EQ(fit_head("short", 18), "short");
    EXPECT_EQ(fit_head("a-very-long-host-file-name.smp", 12), "a-very-long-");
    EXPECT_EQ(fit_tail("C:\\SMP", 18), "C:\\SMP");
    // The cut text is three dots and the last 15 characters, 18 in all. A width of 2 has no room
    // for the dots, so just the last two characters remain.
    EXPECT_EQ(fit_tail("C:\\home\\someone\\samples\\drums", 18), "...e\\samples\\drums");
    EXPECT_EQ(fit_tail("C:\\home\\someone\\samples\\drums", 18).size(), 18u);
    EXPECT_EQ(fit_tail("abcdef", 2), "ef");
}
