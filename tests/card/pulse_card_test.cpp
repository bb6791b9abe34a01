// The sound card as the sound server's own stream, through a PulseAudio of
// the test's own with a null sink: it is heard from (the ring drained on a
// thread named zeb:card), asks for the larger buffer while sound plays and
// the quick one after silence, no callback runs after stop() and the next
// start() is heard from again; with no server, open() says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_tree.h"
#include "machine/card/pulse_card.h"
#include "machine/devices/audio_ring.h"

extern char** environ;

namespace {

// Waits up to 10 s of host time for `done` (a server, a callback).
bool within_a_while(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// PulseAudio with a null sink in a directory of its own; PULSE_SERVER
// points this process's clients at it.
class PulseServer {
public:
    explicit PulseServer(const TempTree& tree) : socket_(tree.path() / "pulse" / "native")
    {
        const std::string runtime = "XDG_RUNTIME_DIR=" + tree.path().string();
        const std::string home = "HOME=" + tree.path().string();
        std::vector<std::string> env{runtime, home, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args{"pulseaudio",
                                      "--daemonize=no",
                                      "--exit-idle-time=-1",
                                      "--use-pid-file=no",
                                      "-n",
                                      "--load=module-null-sink sink_name=zeb rate=48000",
                                      "--load=module-native-protocol-unix"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (tree.path() / "server.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        setenv("PULSE_SERVER", ("unix:" + socket_.string()).c_str(), 1);
    }
    ~PulseServer()
    {
        unsetenv("PULSE_SERVER");
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const
    {
        return pid_ > 0 && within_a_while([&] { return std::filesystem::exists(socket_); });
    }

private:
    std::filesystem::path socket_;
    pid_t pid_ = 0;
};

bool a_thread_named(const std::string& name)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string got;
        std::getline(comm, got);
        if (got == name) return true;
    }
    return false;
}

// A producer's worth of sound: frames of one loud level.
void push_sound(AudioRing& ring, int frames)
{
    std::vector<int16_t> loud(2 * static_cast<size_t>(frames), 8000);
    ring.sound_begins();
    ring.push(loud.data(), loud.size() / 2);
}

}   // namespace

TEST(PulseCard, WithNoServerOpenSaysSo)
{
    TempTree tree("zeb-pulse-none");
    setenv("PULSE_SERVER", ("unix:" + (tree.path() / "nothing").string()).c_str(), 1);
    AudioRing ring;
    PulseCard card(ring);
    EXPECT_FALSE(card.open());
    EXPECT_EQ(card.error().rfind("no sound server (", 0), 0u) << card.error();
    unsetenv("PULSE_SERVER");
}

TEST(PulseCard, PlaysQuickWhileSilentCruisesWhileSoundPlaysAndStopsWhenTold)
{
    TempTree tree("zeb-pulse");
    PulseServer server(tree);
    ASSERT_TRUE(server.ready()) << "no PulseAudio started (scripts/install-deps.sh installs it)";
    AudioRing ring;
    ring.mark_silent();
    PulseCard card(ring);
    ASSERT_TRUE(card.open()) << card.error();
    ASSERT_TRUE(within_a_while([&] { return ring.pulls() > 4; })) << "no callback came";
    EXPECT_TRUE(a_thread_named("zeb:card"));
    EXPECT_NE(card.thread_priority(), "-") << "raised at the first callback";
    EXPECT_FALSE(card.cruising()) << "silent: the quick buffer";
    EXPECT_EQ(ring.stats().dropouts, 0u);

    // Sound: the larger buffer, and the server is given all of it.
    push_sound(ring, 9600);
    ASSERT_TRUE(within_a_while([&] { return card.cruising(); }));
    ASSERT_TRUE(within_a_while([&] { return ring.consumed() >= 9600; }));
    EXPECT_EQ(ring.stats().dropouts, 0u) << "a short ring is waited for, not bridged";
    EXPECT_EQ(ring.stats().bridged, 0u);

    // Silence again: quick once kQuickAfter of it has gone.
    ring.mark_silent();
    ASSERT_TRUE(within_a_while([&] { return !card.cruising(); }));

    // Stopped: no callback; started: heard from again.
    card.stop();
    const uint64_t pulls = ring.pulls();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ring.pulls(), pulls) << "a callback after stop()";
    ASSERT_TRUE(card.start()) << card.error();
    EXPECT_TRUE(within_a_while([&] { return ring.pulls() > pulls; })) << "no callback after start()";
    card.close();
}
