// Work kept for the user when the program is ended with no one to ask (a
// signal, an error it cannot go on after): whole files in the editor's
// state directory on the host ($XDG_STATE_HOME/zeb, as the host found it),
// each named after the program's name for it and the time, and a list of
// those that no start has named yet, which the next start takes, once.
//
// A file is written as saves are: a temporary file of its own (private,
// never through a link), synced, then renamed to a name no other file has;
// the rename is synced too. Only then is it added to the list.
#pragma once
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

class KeptFiles {
public:
    static constexpr const char* LIST = "kept.txt";   // the files not yet named, a name a line
    // `dir` "" keeps nothing. The list of earlier runs is taken here.
    explicit KeptFiles(std::string dir);

    // Program thread. Writes `bytes` as NAME-YYYY-MM-DD-HHMMSS.EXT (from
    // `name`, "NAME.EXT", at the host's local time `when`; -2, -3, ... after
    // the time when the name is taken) in the directory, made (0700) when
    // it is not there. Returns the file's host path, or "" with the reason
    // in `why`.
    std::string keep(const std::string& name, const std::vector<uint8_t>& bytes, std::string& why);
    std::string keep(const std::string& name, const std::vector<uint8_t>& bytes, std::string& why, std::time_t when);
    // What earlier runs kept that no start had named: host paths of the
    // files still there.
    const std::vector<std::string>& earlier() const { return earlier_; }

    // Any thread: removes the temporary file of a keep under way (the
    // host's forced end).
    void remove_unfinished();

    // The file name kept for `name` at `when`, try `n` (1, 2, ...): only
    // letters, digits and "+-._" of it, never a hidden name.
    static std::string file_name(const std::string& name, std::time_t when, int n);

private:
    void take_list();
    std::string dir_;
    std::vector<std::string> earlier_;
    std::mutex mutex_;
    std::string unfinished_;   // the temporary file being written
};
