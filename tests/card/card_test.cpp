// The sound card on SDL's disk driver (a file, no server): every thread
// its driver starts for the device runs at the priority the card says the
// system granted, at the first start and at a start after a rest.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_tree.h"
#include "machine/card/sdl_audio.h"
#include "machine/devices/audio_ring.h"

namespace {

std::vector<pid_t> threads()
{
    std::vector<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<pid_t> started_since(const std::vector<pid_t>& before)
{
    const std::vector<pid_t> after = threads();
    std::vector<pid_t> started;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(started));
    return started;
}

// What a thread of this process may be given, tried on a thread of its own.
struct Granted {
    bool real_time = false;
    bool nice = false;
};
Granted what_the_system_grants()
{
    Granted g;
    std::thread([&] {
        sched_param param{};
        param.sched_priority = 10;
        g.real_time = sched_setscheduler(0, SCHED_FIFO, &param) == 0;
        g.nice = setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -11) == 0;
    }).join();
    return g;
}

// How a thread runs, in the card's words.
std::string how_it_runs(pid_t tid)
{
    const int policy = sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK;
    sched_param param{};
    sched_getparam(tid, &param);
    if (policy == SCHED_FIFO) return "fifo " + std::to_string(param.sched_priority);
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    return nice == -11 ? "nice -11" : nice == 0 ? "normal" : "nice " + std::to_string(nice);
}

struct Case {
    const char* what;
    bool no_real_time;   // ZEB_NO_RT set
};

class CardThreads : public ::testing::TestWithParam<Case> {};

TEST_P(CardThreads, TheThreadsItsDriverStartsRunAtThePriorityItReports)
{
    const Case& c = GetParam();
    TempTree tree("zeb-card");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (tree.path() / "sound.raw").c_str(), 1);
    if (c.no_real_time)
        setenv("ZEB_NO_RT", "1", 1);
    else
        unsetenv("ZEB_NO_RT");
    const Granted granted = what_the_system_grants();
    const std::string expected = granted.real_time && !c.no_real_time ? "fifo 10"
                                 : granted.nice                       ? "nice -11"
                                                                      : "normal";

    AudioRing ring;
    SdlAudio card(ring);
    std::vector<pid_t> before = threads();
    ASSERT_TRUE(card.open()) << card.error();
    unsigned starts = 0;
    for (const char* when : {"at the first start", "at a start after a rest"}) {
        // The driver's threads are raised at the first callback after a
        // start, once they have set priorities of their own.
        ++starts;
        for (int i = 0; i < 1000 && card.raised_starts() < starts; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(card.raised_starts(), starts) << when << ": no callback came";
        const std::vector<pid_t> started = started_since(before);
        ASSERT_FALSE(started.empty()) << when << ": the disk driver starts a thread of its own";
        for (const pid_t tid : started) EXPECT_EQ(how_it_runs(tid), expected) << when << ", thread " << tid;
        const std::string said = card.thread_priority();
        EXPECT_NE(said.find(", its driver's threads " + std::to_string(started.size()) + " " + expected),
                  std::string::npos)
            << when << ": " << said;
        card.stop();
        before = threads();
        ASSERT_TRUE(card.start()) << card.error();
    }
    card.close();
    unsetenv("ZEB_NO_RT");
}

INSTANTIATE_TEST_SUITE_P(Card, CardThreads,
                         ::testing::Values(Case{"RealTimeWhereGranted", false}, Case{"RaisedWithoutRealTime", true}),
                         [](const auto& info) { return std::string(info.param.what); });

}   // namespace
