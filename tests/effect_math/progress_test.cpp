// When the long effects redraw their progress bars: the bar's row, the
// running count and the total, at the steps each effect has.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "effects/math/sample_effects.h"

namespace {
struct Report {
    int row;
    long count, total;
    // Comparing two vectors of reports needs this; row, count and total must all agree.
    bool operator==(const Report&) const = default;
};
// Shared by all cases, since record is a plain function with no state of its own. It has to be
// cleared before each run.
std::vector<Report> reports;
void record(int row, long count, long total) { reports.push_back({row, count, total}); }

// Lets a failed comparison print the reports readably. It must stand in the namespace of Report
// for GoogleTest to find it.
std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << "{" << r.row << ", " << r.count << ", " << r.total << "}";
}
}   // namespace

TEST(Progress, EachEffectReportsAtItsOwnSteps)
{
    struct Case {
        const char* name;
        // Takes the wave and a second block; effects that work in place ignore the latter.
        std::function<void(uint8_t*, uint8_t*)> run;
        std::vector<Report> expected;
    };
    // Totals are not always the input length: expand counts over the doubled 500, and flange at 25
    // drops samples 1, 76 and 151 of 200, leaving 197. The fade starts at 150, so 200 is the only
    // multiple of 100 it meets.
    const Case cases[] = {
        {"echo, step 50",
         [](uint8_t* w, uint8_t* c) { echo_samples(w, c, 120, 120, record); },
         {{0, 0, 120}, {0, 50, 120}, {0, 100, 120}}},
        {"amplitude, step 100",
         [](uint8_t* w, uint8_t*) { amplify_samples(w, 250, 10, record); },
         {{0, 0, 250}, {0, 100, 250}, {0, 200, 250}}},
        {"compress, counted after the step of 2",
         [](uint8_t* w, uint8_t*) { compress_samples(w, 1400, record); },
         {{0, 198, 1400},
          {0, 396, 1400},
          {0, 594, 1400},
          {0, 792, 1400},
          {0, 990, 1400},
          {0, 1188, 1400},
          {0, 1386, 1400}}},
        {"expand, counted downward",
         [](uint8_t* w, uint8_t*) { expand_samples(w, 250, record); },
         {{0, 300, 500}, {0, 400, 500}, {0, 500, 500}}},
        {"chorus, five rows",
         [](uint8_t* w, uint8_t* c) { chorus_samples(w, c, 120, 25, record); },
         {{0, 0, 120},
          {0, 100, 120},
          {1, 50, 120},
          {1, 100, 120},
          {2, 50, 120},
          {2, 100, 120},
          {3, 0, 120},
          {3, 50, 120},
          {3, 100, 120},
          {4, 0, 120},
          {4, 50, 120},
          {4, 100, 120}}},
        {"flange, over the new length",
         [](uint8_t* w, uint8_t* c) { flange_samples(w, c, 200, 25, record); },
         {{0, 0, 197}, {0, 100, 197}}},
        {"limiter", [](uint8_t* w, uint8_t*) { limit_samples(w, 150, 15, record); }, {{0, 0, 150}, {0, 100, 150}}},
        {"fade out, from the start of the fade",
         [](uint8_t* w, uint8_t*) { fade_samples(w, 300, 50, record); },
         {{0, 200, 300}}},
        {"slewer",
         [](uint8_t* w, uint8_t*) { slew_samples(w, 250, record); },
         {{0, 0, 250}, {0, 100, 250}, {0, 200, 250}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> wave(65535, 200);
        std::vector<uint8_t> scratch(65535, 200);
        reports.clear();
        c.run(wave.data(), scratch.data());
        // The whole lists are compared, so a missing, extra or misplaced report fails too.
        EXPECT_EQ(reports, c.expected) << c.name;
    }
}
