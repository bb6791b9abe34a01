// The desktop's settings directories as the editor's host reads them from
// the environment.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "machine/host/launch/settings_places.h"

namespace {

// Feeds settings_places made-up environments through a lookup function and compares the user
// directory and the ordered list of system directories it returns, both as DOS paths on C: with a
// closing backslash. The real environment is not touched, so the result does not depend on who
// runs the test.
TEST(SettingsPlaces, FromTheEnvironment)
{
    struct Case {
        const char* label;
        std::map<std::string, std::string> env;
        std::string user;
        std::vector<std::string> system;
    };
    // An empty user string means that no user directory can be named. In "/opt/x::rel:/etc/xdg/"
    // the empty second part and the relative "rel" drop out, which leaves two directories in their
    // given order.
    const Case cases[] = {
        {"home only", {{"HOME", "/home/me"}}, "C:\\home\\me\\.config\\zeb\\", {"C:\\etc\\xdg\\zeb\\"}},
        {"config home set",
         {{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/tmp/cfg/"}},
         "C:\\tmp\\cfg\\zeb\\",
         {"C:\\etc\\xdg\\zeb\\"}},
        {"config home empty",
         {{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", ""}},
         "C:\\home\\me\\.config\\zeb\\",
         {"C:\\etc\\xdg\\zeb\\"}},
        {"config home relative: ignored",
         {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "cfg"}},
         "C:\\h\\.config\\zeb\\",
         {"C:\\etc\\xdg\\zeb\\"}},
        {"no home", {}, "", {"C:\\etc\\xdg\\zeb\\"}},
        {"home is the root", {{"HOME", "/"}}, "C:\\.config\\zeb\\", {"C:\\etc\\xdg\\zeb\\"}},
        {"a backslash cannot be named", {{"HOME", "/home/a\\b"}}, "", {"C:\\etc\\xdg\\zeb\\"}},
        {"system dirs in order, empty and relative ones skipped",
         {{"XDG_CONFIG_DIRS", "/opt/x::rel:/etc/xdg/"}},
         "",
         {"C:\\opt\\x\\zeb\\", "C:\\etc\\xdg\\zeb\\"}},
        {"system dirs that name nothing usable", {{"XDG_CONFIG_DIRS", "rel"}}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An unset variable reads as an empty string, so settings_places cannot tell unset from
        // empty.
        const SettingsPlaces p = settings_places([&](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        });
        EXPECT_EQ(p.user, c.user);
        EXPECT_EQ(p.system, c.system);
    }
}

}   // namespace
