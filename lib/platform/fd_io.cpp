/*
 * Repeats write() until the whole buffer is taken, since one call may accept only part of it.
 */
#include "platform/fd_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace zevra {

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Waits for room, at most 100 ms at a time; the write is then tried again whatever
            // poll returned.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace zevra
