#include "machine/host/launch/command_line.h"

#include <filesystem>
#include <system_error>

#include "machine/dos/dos_names.h"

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

// Why a DOS path cannot name `name` ("" when it can), used alone or as a
// directory inside a whole path.
std::string unsayable(const std::string& name, bool alone)
{
    switch (dos_name(name, alone)) {
    case DosName::fine: break;
    case DosName::backslash: return "a backslash in \"" + name + "\" would be a separator in a DOS path";
    case DosName::drive:
        return "\"" + name.substr(0, 2) + "\" at the start of \"" + name + "\" would be a drive in a DOS path";
    }
    return "";
}

// Why a DOS path cannot name the directory `dir`, absolute ("" when it can).
std::string unsayable_directory(const fs::path& dir)
{
    for (const auto& part : dir) {
        const std::string why = unsayable(part.string(), false);
        if (!why.empty()) return why + " (in " + dir.string() + ")";
    }
    return "";
}

// An existing directory as the machine's DOS service names it: the
// physical path, as the start directory is taken.
fs::path physical(const fs::path& dir)
{
    std::error_code ec;
    fs::path real = fs::canonical(dir, ec);
    return ec ? dir : real;
}

std::string directory_form(const fs::path& dir)
{
    std::string dos = dos_form(dir.string());
    if (dos.back() != '\\') dos += '\\';
    return dos;
}

CommandLine cannot_use(const std::string& arg, std::string why)
{
    CommandLine out = problem(CommandLine::Action::cannot_use, arg);
    out.reason = std::move(why);
    return out;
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
        const fs::path dir = physical(path);
        if (std::string why = unsayable_directory(dir); !why.empty()) return cannot_use(arg, why);
        out.arguments.push_back(directory_form(dir));
        return out;
    }
    if (!fs::exists(st) && arg.back() == '/') return problem(CommandLine::Action::no_directory, arg);
    // The name stays as written: a link is loaded under its own name.
    const fs::path parent = path.parent_path();
    if (!fs::is_directory(parent, ec)) return problem(CommandLine::Action::no_directory, written_parent(arg));
    const fs::path dir = physical(parent);
    const std::string name = path.filename().string();
    // Whether or not the file is there: the program would open another.
    if (std::string why = unsayable(name, true); !why.empty()) return cannot_use(arg, why);
    if (std::string why = unsayable_directory(dir); !why.empty()) return cannot_use(arg, why);
    out.arguments.push_back(directory_form(dir) + name);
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
    std::error_code ec;
    const fs::path base = start_dir.empty() ? fs::current_path(ec) : fs::absolute(start_dir, ec);
    const bool base_found = !ec && fs::is_directory(base, ec);
    CommandLine out;
    if (operands.empty()) {
        out = {};
    } else if (fs::path(operands[0]).is_absolute()) {
        out = operand(operands[0], operands[0]);
    } else if (!base_found) {
        // Relative to a start directory that is gone is nowhere, never the root.
        return problem(CommandLine::Action::no_directory, written_parent(operands[0]));
    } else {
        out = operand(operands[0], base / operands[0]);
    }
    // The start directory as the machine takes it.
    if (out.action == CommandLine::Action::run && base_found)
        out.start_directory_problem = unsayable_directory(base.lexically_normal());
    return out;
}
