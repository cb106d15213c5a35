#include "platform/process_spawn.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zevra {

namespace {

class SpawnSetup {
public:
    SpawnSetup() {
        ok_ = posix_spawn_file_actions_init(&actions_) == 0;
        if (ok_ && posix_spawnattr_init(&attr_) != 0) {
            posix_spawn_file_actions_destroy(&actions_);
            ok_ = false;
        }
    }
    ~SpawnSetup() {
        if (!ok_) return;
        posix_spawnattr_destroy(&attr_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* actions() { return &actions_; }
    posix_spawnattr_t* attr() { return &attr_; }

private:
    bool ok_ = false;
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

// Started with SIGCHLD ignored (a supervisor may pass it on so), the system would reap our
// children itself and wait_process would find no exit status: a printer command that went well
// would read as a failed job. Children are only ever waited for here, so the default is safe.
void keep_child_status() {
    struct sigaction current {};
    if (::sigaction(SIGCHLD, nullptr, &current) != 0) return;
    if (current.sa_handler != SIG_IGN && !(current.sa_flags & SA_NOCLDWAIT)) return;
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    ::sigaction(SIGCHLD, &by_default, nullptr);
}

}  // namespace

int spawn_process(const std::string& file, const std::vector<std::string>& argv,
                  const SpawnOptions& options, pid_t& pid) {
    keep_child_status();
    SpawnSetup setup;
    if (!setup.ok()) return ENOMEM;

    int targets[3] = {options.stdin_fd, options.stdout_fd, options.stderr_fd};
    for (int fd = 0; fd < 3; ++fd)
        if (targets[fd] >= 0)
            if (int e = posix_spawn_file_actions_adddup2(setup.actions(), targets[fd], fd)) return e;
    // Our files are opened close-on-exec, but a descriptor opened by a library without it must
    // not reach a POS program either.
    if (int e = posix_spawn_file_actions_addclosefrom_np(setup.actions(), 3)) return e;

    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
        sigaddset(&defaults, s);
    sigset_t empty;
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(setup.attr(), &defaults);
    posix_spawnattr_setsigmask(setup.attr(), &empty);
    posix_spawnattr_setflags(setup.attr(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    return options.search_path
               ? posix_spawnp(&pid, file.c_str(), setup.actions(), setup.attr(), args.data(), environ)
               : posix_spawn(&pid, file.c_str(), setup.actions(), setup.attr(), args.data(), environ);
}

int wait_process(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 128;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 128;
}

bool is_executable_file(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

InteractiveSignalsIgnored::InteractiveSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
}

InteractiveSignalsIgnored::~InteractiveSignalsIgnored() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
}

}  // namespace zevra
