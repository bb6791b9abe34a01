/*
 * Turns argv into a Job in two stages. One pass over the arguments sets the options and gathers
 * the other words in order; since --patch may stand anywhere, those words get their meaning only
 * afterwards, as settings and OUT or as IN, OUT and effects. Errors found here leave through
 * usage_error, which throws, so no half-read Job is returned.
 */
#include "zebfx/command_line.h"

#include "zebfx/fx_error.h"
#include "zebfx/nearest_name.h"

namespace {

constexpr int SEED_MAX = 255;   // a tick byte

// Only the first '=' splits the word, so mix=a=b.wav gives the file a=b.wav. Without '=',
// substr(0, npos) takes the whole word as the name.
EffectStep effect_step(const std::string& word)
{
    const std::size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    const FxEffect* e = find_effect(name);
    if (e == nullptr) {
        std::vector<std::string> names;
        for (const FxEffect& f : fx_effects()) names.push_back(f.name);
        usage_error("unknown effect '" + name + "'; the nearest is " + nearest_name(name, names) +
                    " (zebfx --list shows them all)");
    }
    EffectStep step;
    step.effect = e;
    if (e->takes_file) {
        if (eq == std::string::npos || eq + 1 == word.size()) usage_error(name + " needs a file: " + name + "=FILE");
        step.file = word.substr(eq + 1);
        return step;
    }
    if (eq == std::string::npos) return step;
    const std::string text = word.substr(eq + 1);
    const EffectDialog& d = e->description->dialog;
    if (!e->description->asks) usage_error(name + " takes no value");
    step.value = number_in(word, text, d.lower, d.upper);
    step.has_value = true;
    return step;
}

unsigned seed_of(const std::string& text)
{
    int value = 0;
    // parse_number clamps numbers too big for int instead of failing, so the upper bound here is
    // what refuses them.
    if (!parse_number(text, value) || value < 0 || value > SEED_MAX)
        usage_error("--seed " + text + ": a tick byte " + range_text(0, SEED_MAX));
    return static_cast<unsigned>(value);
}

}   // namespace

Job read_command_line(int argc, char** argv)
{
    Job job;
    std::vector<std::string> words;   // IN, OUT, effects or settings
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone - is a word because it stands for standard input or output; after -- every
        // argument is a word, even one that begins with a dash.
        if (!options || a == "-" || a.rfind("-", 0) != 0) {
            words.push_back(a);
        } else if (a == "--") {
            options = false;
        } else if (a == "--help" || a == "-h") {
            job.mode = Job::help;
            return job;
        } else if (a == "--version") {
            job.mode = Job::version;
            return job;
        } else if (a == "--list") {
            job.mode = Job::list;
            return job;
        } else if (a == "--patch") {
            job.mode = Job::make_patch;
        } else if (a == "--amiga") {
            job.amiga = true;
        } else if (a == "--seed" || a.rfind("--seed=", 0) == 0) {
            if (a == "--seed" && i + 1 == argc) usage_error("--seed needs a number " + range_text(0, SEED_MAX));
            // The next argument is taken whatever it looks like, so --seed --list fails as a bad
            // number; substr(7) drops --seed= itself.
            job.seed = seed_of(a == "--seed" ? argv[++i] : a.substr(7));
            job.seeded = true;
        } else {
            const std::vector<std::string> known = {"--amiga", "--seed", "--patch", "--list", "--help", "--version"};
            usage_error("unknown option '" + a + "'; the nearest is " + nearest_name(a, known));
        }
    }

    if (job.mode == Job::make_patch) {
        job.patch = default_patch();
        // A last word such as type=3 counts as a setting, not a file name, so a forgotten OUT is
        // reported.
        if (words.empty() || is_patch_assignment(words.back()))
            usage_error("--patch needs OUT: zebfx --patch [SETTING=VALUE ...] OUT");
        job.out = words.back();
        words.pop_back();
        for (const std::string& w : words) set_patch_value(job.patch, w);
        // Checked only once all settings are in, so user= and envelope= may come in either order.
        check_patch(job.patch);
        return job;
    }
    if (words.size() < 2)
        usage_error(words.empty() ? "missing IN and OUT: zebfx IN OUT [EFFECT[=VALUE] ...]"
                                  : "missing OUT: zebfx IN OUT [EFFECT[=VALUE] ...]");
    job.in = words[0];
    job.out = words[1];
    for (std::size_t k = 2; k < words.size(); ++k) {
        job.steps.push_back(effect_step(words[k]));
        if (job.in == "-" && job.steps.back().file == "-") usage_error("mix=-: standard input is IN already");
    }
    return job;
}
