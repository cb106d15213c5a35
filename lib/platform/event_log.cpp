#include "platform/event_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/fd_io.h"

namespace zevra {

namespace {

std::string event_log_line(const DateTime& when, std::string_view program, std::string_view text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", when.year, when.month,
                  when.day, when.hour, when.minute, when.second);
    std::string line = stamp;
    line += program;
    line += ' ';
    // A text of several lines (an error output) stays one line of the log.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    return line;
}

}  // namespace

bool append_event_log(const std::filesystem::path& program_dir, const DateTime& when,
                      std::string_view program, std::string_view text) {
    const std::string line = event_log_line(when, program, text);
    const std::string path = (program_dir / EVENT_LOG_FILE).string();
    // A pipe with no reader or a device in its place is no log: the line is not written, and
    // the program does not wait for it.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0640);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const bool written = write_all(fd, line.data(), line.size());
    ::close(fd);
    return written;
}

}  // namespace zevra
