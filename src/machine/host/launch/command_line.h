// The editor's command line as the host's shell gives it: options, and at
// most one FILE or DIR, which the program is given in DOS form on drive C:
// (the host's root), as MachineConfig::arguments. A path that a DOS path
// cannot name (machine/dos/dos_names.h) is refused: the program would
// reach another file through it.
#pragma once
#include <string>
#include <vector>

struct CommandLine {
    enum class Action {
        run,            // start the program with `arguments`
        help,           // show the usage
        version,        // show the version
        usage_error,    // `problem` says what is wrong
        no_directory,   // `problem` is the directory as given, which is not there
        cannot_use,     // `problem` is the FILE or DIR as given, `reason` why a DOS path cannot name it
    };
    Action action = Action::run;
    std::string problem;
    std::string reason;
    std::vector<std::string> arguments;
    // On a run: why the start directory cannot be the program's (a DOS
    // path cannot name it), or "". The program then runs without it, as
    // without a start directory that cannot be found.
    std::string start_directory_problem;
};

// `args` without the program's name; relative paths are taken from
// `start_dir` (empty: the process's current directory).
CommandLine read_command_line(const std::vector<std::string>& args, const std::string& start_dir = "");

// A host path, absolute and normal, as a DOS path of drive C:
// ("/home/me" is "C:\home\me", "/" is "C:\").
std::string dos_form(const std::string& host_path);
