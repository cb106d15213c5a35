// A stand-in program for the starter tests: writes what it was started with into the current
// directory (ARGS.OUT: argv one per line; FDS.OUT: its open descriptors; PID.OUT: its process
// id) and ends with the status given as "EXIT n" in its arguments, 0 otherwise.
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    std::vector<int> fds;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        int own = ::dirfd(d);
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            int fd = std::atoi(e->d_name);
            if (fd != own) fds.push_back(fd);
        }
        ::closedir(d);
    }
    {
        std::ofstream out("FDS.OUT");
        for (int fd : fds) out << fd << "\n";
    }
    {
        std::ofstream out("PID.OUT");
        out << ::getpid() << "\n";
    }
    {
        std::ofstream out("ARGS.OUT");
        for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
    }
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "EXIT") == 0) return std::atoi(argv[i + 1]);
    return 0;
}
