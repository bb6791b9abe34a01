#include "machine/host/command_line.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

CommandLine problem(CommandLine::Action action, std::string text)
{
    CommandLine out;
    out.action = action;
    out.problem = std::move(text);
    return out;
}

// The directory part of a path as the user wrote it ("." when there is none).
std::string written_parent(const std::string& arg)
{
    const std::size_t cut = arg.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : arg.substr(0, cut);
}

// An existing directory, named as the machine's DOS service names it: the
// physical path, as the start directory is taken.
std::string directory_form(const fs::path& dir)
{
    std::error_code ec;
    fs::path real = fs::canonical(dir, ec);
    std::string dos = dos_form((ec ? dir : real).string());
    if (dos.back() != '\\') dos += '\\';
    return dos;
}

// FILE or DIR. A path that is not there is a file to be loaded (and fail
// as "Load file" fails) when its directory is there; else, or when it is
// written as a directory ("name/"), it is a directory that is not there.
// The path is looked up as written, as the shell's programs do; only its
// directories are named by their physical path.
CommandLine operand(const std::string& arg, const fs::path& path)
{
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    CommandLine out;
    if (fs::is_directory(st)) {
        out.arguments.push_back(directory_form(path));
        return out;
    }
    if (!fs::exists(st) && arg.back() == '/') return problem(CommandLine::Action::no_directory, arg);
    // The name stays as written: a link is loaded under its own name.
    const fs::path parent = path.parent_path();
    if (!fs::is_directory(parent, ec)) return problem(CommandLine::Action::no_directory, written_parent(arg));
    out.arguments.push_back(directory_form(parent) + path.filename().string());
    return out;
}

}   // namespace

std::string dos_form(const std::string& host_path)
{
    std::string out = "C:";
    for (const auto& part : fs::path(host_path)) {
        const std::string s = part.string();
        if (s.empty() || s == "/") continue;
        out += '\\';
        out += s;
    }
    return out.size() == 2 ? "C:\\" : out;
}

CommandLine read_command_line(const std::vector<std::string>& args, const std::string& start_dir)
{
    std::vector<std::string> operands;
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "-h" || a == "--help")) {
            return problem(CommandLine::Action::help, "");
        } else if (options && (a == "-V" || a == "--version")) {
            return problem(CommandLine::Action::version, "");
        } else if (options && a.size() > 1 && a[0] == '-') {
            return problem(CommandLine::Action::usage_error, "unknown option: " + a);
        } else if (a.empty()) {
            return problem(CommandLine::Action::usage_error, "an empty FILE or DIR");
        } else {
            operands.push_back(a);
        }
    }
    if (operands.size() > 1) return problem(CommandLine::Action::usage_error, "more than one FILE or DIR");
    if (operands.empty()) return {};
    const fs::path arg = operands[0];
    if (arg.is_absolute()) return operand(operands[0], arg);
    // Relative to a start directory that is gone is nowhere, never the root.
    std::error_code ec;
    const fs::path base = start_dir.empty() ? fs::current_path(ec) : fs::absolute(start_dir, ec);
    if (ec || !fs::is_directory(base, ec))
        return problem(CommandLine::Action::no_directory, written_parent(operands[0]));
    return operand(operands[0], base / arg);
}
