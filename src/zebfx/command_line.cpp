/*
 * Turns the arguments into a Job, or throws through usage_error() at the first thing found wrong.
 * read_command_line() first sorts the arguments into options, which set fields of the Job, and
 * plain words. Only then are the words read: as settings and OUT by read_patch_words() when
 * --patch was given, otherwise as IN, OUT and one effect_step() for each word after them. So an
 * option may stand before, between or after the words. Much of the code picks a message that
 * suggests what to write instead.
 */
#include "zebfx/command_line.h"

#include "zebfx/fx_error.h"
#include "zebfx/nearest_name.h"

namespace {

constexpr int SEED_MAX = 255;   // a tick byte
const std::string EFFECTS_USAGE = "zebfx IN OUT [EFFECT[=VALUE] ...]";
const std::string PATCH_USAGE = "zebfx --patch [SETTING=VALUE ...] OUT";
const std::string SEE_LIST = " (zebfx --list shows them all)";

std::string name_of(const std::string& word) { return word.substr(0, word.find('=')); }
bool has_value(const std::string& word) { return word.find('=') != std::string::npos; }
bool is_number(const std::string& word)
{
    int value = 0;
    return parse_number(word, value);
}

std::vector<std::string> effect_names()
{
    std::vector<std::string> names;
    for (const Effect* e : effect_table()) names.push_back(e->name);
    return names;
}

// A word that is no effect. A sox user writes the value as a word of its
// own, after the effect's name; a patch setting belongs to --patch.
[[noreturn]] void unknown_effect(const std::string& word, const std::string& before)
{
    const std::string name = name_of(word);
    // A word before that has its own value is not waiting for one: in NAME=5 7 the 7 brings no
    // hint to write NAME=7.
    const Effect* previous = has_value(before) ? nullptr : find_effect(before);
    if (previous != nullptr && is_number(word)) {
        if (!previous->asks()) usage_error("unknown effect '" + word + "'; " + before + " takes no value");
        usage_error("unknown effect '" + word + "'; did you mean " + before + "=" + word + "?");
    }
    if (is_patch_setting(name))
        usage_error("unknown effect '" + name + "'; " + name + " is a patch setting: " + PATCH_USAGE);
    usage_error("unknown effect '" + name + "'" + nearest_hint(name, effect_names()) + SEE_LIST);
}

EffectStep effect_step(const std::vector<std::string>& words, std::size_t k)
{
    const std::string& word = words[k];
    const std::size_t eq = word.find('=');
    const std::string name = name_of(word);
    const Effect* e = find_effect(name);
    if (e == nullptr) unknown_effect(word, words[k - 1]);
    EffectStep step;
    step.effect = e;
    if (e->takes_file) {
        if (eq != std::string::npos && eq + 1 < word.size()) {
            step.file = word.substr(eq + 1);
            return step;
        }
        // Guesses that the next word was meant as the file, but only after a bare name and when
        // that word is no effect and has no '='; NAME= gets the general message below.
        const bool next_is_file = eq == std::string::npos && k + 1 < words.size() && !has_value(words[k + 1]) &&
                                  find_effect(words[k + 1]) == nullptr;
        if (next_is_file) usage_error(name + " needs a file; did you mean " + name + "=" + words[k + 1] + "?");
        usage_error(name + " needs a file: " + name + "=FILE");
    }
    if (eq == std::string::npos) return step;
    const std::string text = word.substr(eq + 1);
    const EffectDialog& d = e->dialog;
    // Tested after the bare name has returned: NAME alone is accepted for an effect that asks for
    // nothing, NAME= or NAME=3 is not.
    if (!e->asks()) usage_error(name + " takes no value");
    step.value = number_in(word, text, d.lower, d.upper);
    step.has_value = true;
    return step;
}

// IN or OUT written as an effect or a patch setting: the file is missing.
void check_file_word(const std::string& word, const std::string& missing)
{
    // A bare word passes even if it equals an effect's name, and so does a=b.wav unless a is an
    // effect or a setting.
    if (!has_value(word)) return;
    if (find_effect(name_of(word)) != nullptr) usage_error(missing + ": " + word + " is an effect: " + EFFECTS_USAGE);
    if (is_patch_setting(name_of(word))) usage_error(word + " is a patch setting: " + PATCH_USAGE);
}

void read_patch_words(Job& job, const std::vector<std::string>& words)
{
    job.patch = default_patch();
    // OUT is the last word; a setting after it was put in the wrong place.
    if (words.empty() || is_patch_assignment(words.back())) {
        // Searches from the end for the last word that could be OUT; the word after it is the
        // misplaced one. With settings S and T, S=1 x.raw T=2 skips T=2, stops at x.raw and
        // reports T=2. If no such word is found, OUT is missing altogether.
        for (std::size_t k = words.size(); k-- > 0;) {
            const std::string& w = words[k];
            if (has_value(w) || is_patch_setting(w) || find_effect(w) != nullptr) continue;
            usage_error("--patch: " + words[k + 1] + " comes after OUT " + w + ": " + PATCH_USAGE);
        }
        usage_error("--patch needs OUT: " + PATCH_USAGE);
    }
    job.out = words.back();
    for (std::size_t k = 0; k + 1 < words.size(); ++k) {
        const std::string& w = words[k];
        const std::string name = name_of(w);
        if (is_patch_setting(name)) {
            // This may be OUT itself, so as the last word it is taken for a value only if it is a
            // number. For a setting S, both S 40 x.raw and S sine x.raw bring the hint; S x.raw
            // does not and goes on to set_patch_value().
            const std::string& next = words[k + 1];
            if (!has_value(w) && !has_value(next) && (is_number(next) || k + 2 < words.size()))
                usage_error(name + " needs a value; did you mean " + name + "=" + next + "?");
        } else if (find_effect(name) != nullptr) {
            usage_error("unknown patch setting '" + name + "'; " + name + " is an effect: " + EFFECTS_USAGE);
        } else if (!has_value(w) && nearest_name(name, patch_setting_names()).empty()) {
            usage_error("--patch: " + w + " is no SETTING=VALUE (OUT is " + job.out + ", the last word)");
        }
        set_patch_value(job.patch, w);
    }
    check_patch(job.patch);
}

unsigned seed_of(const std::string& word, const std::string& text)
{
    return static_cast<unsigned>(number_in(word, text, 0, SEED_MAX));
}

// --help, --version and --list answer alone.
Job::Mode answer_of(const std::string& option)
{
    if (option == "--help" || option == "-h") return Job::help;
    if (option == "--version" || option == "-V") return Job::version;
    if (option == "--list") return Job::list;
    // Job::effects stands for "none of these" here, which is what read_command_line() tests for.
    return Job::effects;
}

}   // namespace

Job read_command_line(int argc, char** argv)
{
    Job job;
    std::vector<std::string> words;   // IN, OUT, effects or settings
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A number is a word (a value of -10), never an option.
        if (!options || a == "-" || a.rfind("-", 0) != 0 || is_number(a)) {
            words.push_back(a);
        } else if (a == "--") {
            // Each later argument is now a plain word, so a file called --list can be named after
            // this.
            options = false;
        } else if (answer_of(a) != Job::effects) {
            if (argc > 2) {
                std::string others;
                for (int k = 1; k < argc; ++k)
                    if (k != i) others += (others.empty() ? "" : " ") + std::string(argv[k]);
                usage_error(a + " takes no other arguments: " + others);
            }
            job.mode = answer_of(a);
            return job;
        } else if (a == "--patch") {
            job.mode = Job::make_patch;
        } else if (a == "--amiga") {
            job.amiga = true;
        } else if (a == "--seed" || a.rfind("--seed=", 0) == 0) {
            if (a == "--seed" && i + 1 == argc) usage_error("--seed needs a number " + range_text(0, SEED_MAX));
            if (a == "--seed") {
                // The next argument is taken whatever it looks like: after --seed even --amiga is
                // read as the number's text.
                ++i;
                job.seed = seed_of(a + " " + argv[i], argv[i]);
            } else {
                job.seed = seed_of(a, a.substr(7));
            }
            job.seeded = true;
        } else {
            const std::vector<std::string> known = {"--amiga", "--seed", "--patch", "--list", "--help", "--version"};
            usage_error("unknown option '" + a + "'" + nearest_hint(a, known));
        }
    }

    if (job.mode == Job::make_patch) {
        read_patch_words(job, words);
        return job;
    }
    // Comes before the count: a.wav NAME=3 makes two words, and without these checks NAME=3 would
    // become OUT.
    if (!words.empty()) check_file_word(words[0], "missing IN and OUT");
    if (words.size() > 1) check_file_word(words[1], "missing OUT");
    if (words.size() < 2)
        usage_error(words.empty() ? "missing IN and OUT: " + EFFECTS_USAGE : "missing OUT: " + EFFECTS_USAGE);
    job.in = words[0];
    job.out = words[1];
    for (std::size_t k = 2; k < words.size(); ++k) {
        job.steps.push_back(effect_step(words, k));
        // A reference into job.steps holds only until the next push_back() may move the elements,
        // so each round takes it anew.
        const EffectStep& step = job.steps.back();
        if (job.in == "-" && step.file == "-")
            usage_error(std::string(step.effect->name) + "=-: standard input is IN already");
    }
    return job;
}
