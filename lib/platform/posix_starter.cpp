/*
 * Resolves a program name to an executable path, then either runs it as a child and waits, or
 * replaces the current process with it. Both routes go through the same lookup, which raises
 * FILE_NOT_FOUND before the terminal or any signal setting changes. A child and a command line
 * borrow the terminal through a scope object, while a transfer suspends and resumes it by hand,
 * since a successful exec runs no destructors. Command lines go to an interpreter that calls back
 * into the same lookup.
 */
#include "platform/posix_starter.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/command_interpreter.h"
#include "platform/command_words.h"
#include "platform/process_spawn.h"
#include "platform/runtime_error.h"

namespace zevra {

namespace fs = std::filesystem;

namespace {

// Cooked terminal for as long as a child or a built-in command has it, raw again on every way
// out.
class TerminalSuspension {
public:
    explicit TerminalSuspension(TerminalControl* terminal) : terminal_(terminal) {
        if (terminal_) terminal_->suspend();
    }
    ~TerminalSuspension() {
        // Buffered output has to leave while the terminal is still cooked; after resume() it would
        // be written in raw mode.
        std::fflush(stdout);
        std::fflush(stderr);
        if (terminal_) terminal_->resume();
    }
    TerminalSuspension(const TerminalSuspension&) = delete;
    TerminalSuspension& operator=(const TerminalSuspension&) = delete;

private:
    TerminalControl* terminal_;
};

// "C:PROG" counts as having a directory part although it holds no slash; "1:PROG" does not,
// because a drive must be a letter.
bool has_directory_part(const std::string& name) {
    if (name.find_first_of("\\/") != std::string::npos) return true;
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// Files that the caller holds open without close-on-exec must not survive into the program
// that replaces it.
void close_descriptors_on_exec() {
#ifdef SYS_close_range
    // Marks descriptors from 3 up instead of closing them, so they are still usable if execv
    // fails. A kernel that refuses the call leads to the /proc walk below.
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    std::error_code ec;
    // Numbers are collected first because the walk itself holds a descriptor; it is closed by the
    // second loop, where F_GETFD fails on it and it is skipped.
    std::vector<int> fds;
    for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        int fd = std::atoi(it->path().filename().c_str());
        if (fd > 2) fds.push_back(fd);
    }
    for (int fd : fds) {
        int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

}  // namespace

PosixStarter::PosixStarter(const Paths& paths, const Settings& settings, TerminalControl* terminal)
    : paths_(paths), settings_(settings), terminal_(terminal) {}

std::vector<fs::path> PosixStarter::search_dirs() const {
    std::vector<fs::path> dirs;
    for (const std::string& entry : split_dir_list(settings_.path, ":;")) {
        // Tested before is_absolute(), which on Linux sees "\DIR" as a relative path.
        if (entry[0] == '\\') dirs.push_back(paths_.resolve(entry));
        else if (fs::path(entry).is_absolute()) dirs.push_back(entry);
        else dirs.push_back(find_case_insensitive(paths_.root(), entry));
    }
    if (dirs.empty()) dirs.push_back(find_case_insensitive(paths_.root(), "POS"));
    return dirs;
}

std::optional<fs::path> PosixStarter::find_program(const std::string& program) const {
    if (program.empty()) return std::nullopt;
    if (has_directory_part(program)) {
        fs::path p = paths_.resolve(program);
        if (is_executable_file(p)) return p;
        return std::nullopt;
    }
    std::error_code ec;
    // If the current directory can't be read, this entry is an empty path, which the loop skips.
    std::vector<fs::path> dirs{fs::current_path(ec)};
    for (auto& d : search_dirs()) dirs.push_back(d);
    for (const auto& dir : dirs) {
        if (dir.empty()) continue;
        fs::path p = find_case_insensitive(dir, program);
        if (is_executable_file(p)) return p;
    }
    return std::nullopt;
}

int PosixStarter::start_child(const std::string& program, const std::vector<std::string>& args) {
    auto path = find_program(program);
    if (!path) raise_error(errors::FILE_NOT_FOUND, program);
    std::vector<std::string> argv{path->string()};
    argv.insert(argv.end(), args.begin(), args.end());

    // Destroyed in reverse order, on a raised error too: the terminal is resumed first, then the
    // old SIGINT and SIGQUIT actions return.
    InteractiveSignalsIgnored signals;
    TerminalSuspension cooked(terminal_);
    pid_t pid = 0;
    if (int e = spawn_process(path->string(), argv, SpawnOptions{}, pid))
        raise_error(error_number_for_errno(e, ErrnoUse::program), program + ": " + std::strerror(e));
    return wait_process(pid);
}

void PosixStarter::transfer(const std::string& program) {
    // Looked up before the terminal is touched: a missing program leaves the caller's screen as
    // it was for its handler's message.
    auto path = find_program(program);
    if (!path) raise_error(errors::FILE_NOT_FOUND, program);
    std::string file = path->string();
    char* argv[] = {file.data(), nullptr};

    if (terminal_) terminal_->suspend();
    // Exec discards unwritten stdio buffers, so every output stream is flushed first.
    std::fflush(nullptr);
    close_descriptors_on_exec();
    // A blocked-signal mask survives exec, so the new program would inherit ours; it is emptied
    // here and put back if execv returns.
    sigset_t all_open, old_mask;
    sigemptyset(&all_open);
    sigprocmask(SIG_SETMASK, &all_open, &old_mask);
    ::execv(file.c_str(), argv);
    // Saved at once, since the restoring calls may overwrite errno.
    int e = errno;
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    if (terminal_) terminal_->resume();
    raise_error(error_number_for_errno(e, ErrnoUse::program), program + ": " + std::strerror(e));
}

int PosixStarter::run_command(const std::string& command_line) {
    auto words = split_command_words(command_line);
    if (words.empty()) return 0;
    TerminalSuspension cooked(terminal_);
    CommandInterpreter interpreter(paths_, settings_,
                                   [this](const std::string& program) { return find_program(program); });
    return interpreter.run(words);
}

}  // namespace zevra
