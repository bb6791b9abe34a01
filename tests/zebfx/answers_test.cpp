// How zebfx answers what a user used to other sound tools types: a value
// as a word of its own, a name that is near one of zebfx's or none, names
// in any case, -V, a patch setting in the wrong place, the answers that
// stand alone. Each row runs the built binary and checks its status and
// both outputs whole.
#include "zebfx_fixture.h"

namespace {

struct Answer {
    std::string label;   // the test's name
    std::vector<std::string> args;
    int status;
    std::string err;   // standard error, whole
    std::string out;   // standard output, whole
    // When given, a run writing "ref" whose bytes this run's "out" must be.
    std::vector<std::string> same_as = {};
};

void PrintTo(const Answer& a, std::ostream* os)
{
    for (const std::string& w : a.args) *os << w << ' ';
}

std::string answer_name(const ::testing::TestParamInfo<Answer>& info)
{
    return "a" + std::to_string(info.index) + "_" + info.param.label;
}

class AnswerTable : public ZebfxTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(AnswerTable, StatusAndOutputs)
{
    const Answer& a = GetParam();
    raw_file("in.SMP", test_wave(3000));
    write_bytes(dir / "one.SMP", Bytes(1, 0x80));
    const ZebfxRun r = zebfx(a.args);
    EXPECT_EQ(r.status, a.status);
    EXPECT_EQ(r.err, a.err);
    EXPECT_EQ(r.out, a.out);
    if (a.status != 0) {
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "nothing written";
    }
    if (!a.same_as.empty()) {
        const ZebfxRun ref = zebfx(a.same_as);
        ASSERT_EQ(ref.status, 0) << ref.err;
        const Bytes got = read_bytes(dir / "out");
        EXPECT_FALSE(got.empty());
        EXPECT_TRUE(got == read_bytes(dir / "ref"));
    }
}

const std::string NO_OUTPUT;
const std::string LIST = " (zebfx --list shows them all)\n";
const std::string PATCH_USAGE = "zebfx --patch [SETTING=VALUE ...] OUT";

Answer unknown_effect(const std::string& word, const std::string& hint)
{
    return {"effect_" + word, {"in.SMP", "o.wav", word}, 2, "zebfx: unknown effect '" + word + "'" + hint + LIST};
}

INSTANTIATE_TEST_SUITE_P(
    Zebfx, AnswerTable,
    ::testing::Values(
        // A value given as the next word.
        Answer{"echo_25", {"in.SMP", "o.wav", "echo", "25"}, 2, "zebfx: unknown effect '25'; did you mean echo=25?\n"},
        Answer{"amplitude_minus_10",
               {"in.SMP", "o.wav", "amplitude", "-10"},
               2,
               "zebfx: unknown effect '-10'; did you mean amplitude=-10?\n"},
        Answer{
            "reverse_3", {"in.SMP", "o.wav", "reverse", "3"}, 2, "zebfx: unknown effect '3'; reverse takes no value\n"},
        Answer{"mix_file",
               {"in.SMP", "o.wav", "mix", "other.wav"},
               2,
               "zebfx: mix needs a file; did you mean mix=other.wav?\n"},
        Answer{"patch_volume_30",
               {"--patch", "volume", "30", "o.SMP"},
               2,
               "zebfx: volume needs a value; did you mean volume=30?\n"},
        // A hint only when a name is near: one beginning with three letters
        // or more, or one edit for every four letters of the longer name.
        unknown_effect("reverb", ""), unknown_effect("vol", ""), unknown_effect("gain", ""), unknown_effect("trim", ""),
        unknown_effect("speed", ""), unknown_effect("norm", ""), unknown_effect("co", ""),
        unknown_effect("ecco", "; the nearest is echo"), unknown_effect("ehco", "; the nearest is echo"),
        unknown_effect("fade", "; the nearest is fadeout"), unknown_effect("flanger", "; the nearest is flange"),
        unknown_effect("Smoth", "; the nearest is smooth"), unknown_effect("distartian", "; the nearest is distortion"),
        Answer{"setting_amp4",
               {"--patch", "amp4=3", "o.SMP"},
               2,
               "zebfx: unknown patch setting 'amp4'; the nearest is amp1" + LIST},
        Answer{"setting_length", {"--patch", "length=3", "o.SMP"}, 2, "zebfx: unknown patch setting 'length'" + LIST},
        Answer{"type_wrap1",
               {"--patch", "type=wrap1", "o.SMP"},
               2,
               "zebfx: type=wrap1: no such patch type; the nearest is warp-1" + LIST},
        Answer{"type_saw", {"--patch", "type=saw", "o.SMP"}, 2, "zebfx: type=saw: no such patch type" + LIST},
        Answer{"option_amigo",
               {"--amigo", "in.SMP", "o.wav"},
               2,
               "zebfx: unknown option '--amigo'; the nearest is --amiga\n"},
        Answer{"option_verbose", {"--verbose", "in.SMP", "o.wav"}, 2, "zebfx: unknown option '--verbose'\n"},
        // One rule for case, and dashes, in every name.
        Answer{"Reverse", {"in.SMP", "out", "Reverse"}, 0, "", NO_OUTPUT, {"in.SMP", "ref", "reverse"}},
        Answer{"Fade_Out", {"in.SMP", "out", "Fade-Out=60"}, 0, "", NO_OUTPUT, {"in.SMP", "ref", "fadeout=60"}},
        Answer{"TYPE_Warp1",
               {"--patch", "TYPE=Warp1", "Volume=30", "out"},
               0,
               "",
               NO_OUTPUT,
               {"--patch", "type=warp-1", "volume=30", "ref"}},
        Answer{"type_WARP_1", {"--patch", "type=WARP-1", "out"}, 0, "", NO_OUTPUT, {"--patch", "type=6", "ref"}},
        // Patch settings and effects in each other's place.
        Answer{"patch_after_out",
               {"--patch", "type=4", "o.SMP", "type=5"},
               2,
               "zebfx: --patch: type=5 comes after OUT o.SMP: " + PATCH_USAGE + "\n"},
        Answer{"patch_without_option",
               {"in.SMP", "o.SMP", "type=4"},
               2,
               "zebfx: unknown effect 'type'; type is a patch setting: " + PATCH_USAGE + "\n"},
        Answer{"patch_with_in",
               {"--patch", "in.SMP", "o.SMP"},
               2,
               "zebfx: --patch: in.SMP is no SETTING=VALUE (OUT is o.SMP, the last word)\n"},
        Answer{"effect_in_patch",
               {"--patch", "echo=25", "o.SMP"},
               2,
               "zebfx: unknown patch setting 'echo'; echo is an effect: zebfx IN OUT [EFFECT[=VALUE] ...]\n"},
        Answer{"effect_as_out",
               {"in.SMP", "echo=25"},
               2,
               "zebfx: missing OUT: echo=25 is an effect: zebfx IN OUT [EFFECT[=VALUE] ...]\n"},
        Answer{
            "empty_to_stdout", {"one.SMP", "-"}, 1, "zebfx: standard output: the sample is empty; nothing is saved\n"},
        // The answers that stand alone.
        Answer{"V", {"-V"}, 0, "", "zebfx 1.0\n"},
        Answer{"help_extra", {"--help", "extra"}, 2, "zebfx: --help takes no other arguments: extra\n"},
        Answer{"list_with_files",
               {"in.SMP", "o.SMP", "--list"},
               2,
               "zebfx: --list takes no other arguments: in.SMP o.SMP\n"},
        Answer{"V_seed", {"-V", "--seed", "3"}, 2, "zebfx: -V takes no other arguments: --seed 3\n"},
        // --seed's range worded as every other.
        Answer{"seed_256",
               {"--seed", "256", "in.SMP", "o.wav", "noise"},
               2,
               "zebfx: --seed 256: out of range (0 to 255)\n"},
        Answer{"seed_minus_1", {"--seed=-1", "in.SMP", "o.wav"}, 2, "zebfx: --seed=-1: out of range (0 to 255)\n"},
        Answer{"seed_x", {"--seed", "x", "in.SMP", "o.wav"}, 2, "zebfx: --seed x: not a number (0 to 255)\n"}),
    answer_name);

}   // namespace
