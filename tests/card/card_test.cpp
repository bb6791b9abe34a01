// The sound card on SDL's disk driver (a file, no server): every thread
// its driver starts for the device runs at the priority the card says the
// system granted, at the first start and at a start after a rest; and a
// thread made real-time that runs on without sleeping is brought back to
// the normal priority.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_tree.h"
#include "machine/card/card_priority.h"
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

// SDL's audio thread raises its own nice where it can, further than the card.
std::string at_least_raised(const std::string& how)
{
    return how.rfind("nice -", 0) == 0 && std::stoi(how.substr(5)) <= -11 ? "nice -11" : how;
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
    // Real-time where the system grants it, unless it was withdrawn in this
    // process (the guard's test) or turned off.
    const bool real_time = granted.real_time && !c.no_real_time && !card_priority::withdrawn();
    const std::string expected = real_time ? "fifo 10" : granted.nice ? "nice -11" : "normal";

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
        for (const pid_t tid : started)
            EXPECT_EQ(at_least_raised(how_it_runs(tid)), expected) << when << ", thread " << tid;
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

TEST(CardPriority, TheThreadsItRaisedAreLoweredAgainAtOnce)
{
    unsetenv("ZEB_NO_RT");
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    pid_t tid = 0;
    std::thread helper([&] {
        std::unique_lock<std::mutex> lock(m);
        tid = gettid();
        cv.notify_all();
        cv.wait(lock, [&] { return done; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return tid != 0; });
    }
    const std::string got = card_priority::raise(tid);
    EXPECT_EQ(how_it_runs(tid), got == card_priority::kTheSystems ? how_it_runs(tid) : got);
    card_priority::lower_all();
    EXPECT_EQ(how_it_runs(tid), "normal");
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    helper.join();
}

// Last in this file: once the guard has found a thread spinning, no thread
// is made real-time again in this process.
TEST(CardPriority, AThreadMadeRealTimeThatNeverSleepsIsBroughtBackToNormal)
{
    unsetenv("ZEB_NO_RT");
    if (!what_the_system_grants().real_time) GTEST_SKIP() << "the system grants no real-time priority here";
    const char* got = nullptr;
    std::string after;
    std::thread([&] {
        got = card_priority::raise(gettid());
        // The guard's signal comes after 200 ms of CPU without a blocking
        // call; the loop only stops the test from running on forever if it
        // never does.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (how_it_runs(gettid()) == "fifo 10" && std::chrono::steady_clock::now() < give_up) {
        }
        after = how_it_runs(gettid());
    }).join();
    EXPECT_STREQ(got, card_priority::kRealTime);
    EXPECT_EQ(after, "normal");
    EXPECT_TRUE(card_priority::withdrawn());
    // From now on a raised thread is only niced.
    std::string later;
    std::thread([&] { later = card_priority::raise(gettid()); }).join();
    EXPECT_EQ(later, card_priority::kRaised);
}

}   // namespace
