#pragma once
// Starting another process without a shell, for the program starter and the printer command.
// The child gets the default action for the signals a console program ignores or catches,
// an empty signal mask and no descriptor of ours beyond 0, 1 and 2.
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zevra {

struct SpawnOptions {
    bool search_path = false;  // look `file` up in PATH (tools of the system such as lp)
    int stdin_fd = -1;         // put on 0, 1 and 2 of the child when not -1
    int stdout_fd = -1;
    int stderr_fd = -1;
};

// Starts `file` with `argv` (argv[0] included). Returns 0 with the pid set, or the errno of
// the failure (a missing or not executable file included).
int spawn_process(const std::string& file, const std::vector<std::string>& argv,
                  const SpawnOptions& options, pid_t& pid);

// Waits for the child: its exit status, or 128 + the signal that ended it.
int wait_process(pid_t pid);

// A regular file that we may execute.
bool is_executable_file(const std::filesystem::path& p);

// While a child has the terminal, Ctrl-C and Ctrl-\ are meant for it: the waiting program must
// survive them, as it would around system().
class InteractiveSignalsIgnored {
public:
    InteractiveSignalsIgnored();
    ~InteractiveSignalsIgnored();
    InteractiveSignalsIgnored(const InteractiveSignalsIgnored&) = delete;
    InteractiveSignalsIgnored& operator=(const InteractiveSignalsIgnored&) = delete;

private:
    struct sigaction old_int_ {};
    struct sigaction old_quit_ {};
};

}  // namespace zevra
