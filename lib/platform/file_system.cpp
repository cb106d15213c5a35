#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime_error.h"

namespace zevra {

namespace {

class PosixFile : public FileHandle {
public:
    PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~PosixFile() override { ::close(fd_); }

    std::size_t read_at(std::uint64_t offset, std::span<std::byte> out) override {
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                                static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                raise_errno("lectura de " + name_, ErrnoUse::file_io);
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    void write_at(std::uint64_t offset, std::span<const std::byte> data) override {
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done,
                                 static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                raise_errno("escritura de " + name_, ErrnoUse::file_io);
            }
            done += static_cast<std::size_t>(n);
        }
    }

    std::uint64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) raise_errno("tamaño de " + name_, ErrnoUse::file_io);
        return static_cast<std::uint64_t>(st.st_size);
    }

    void truncate(std::uint64_t size) override {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) raise_errno("recorte de " + name_, ErrnoUse::file_io);
    }

    void sync() override {
        if (::fsync(fd_) != 0) raise_errno("sincronización de " + name_, ErrnoUse::file_io);
    }

private:
    int fd_;
    std::string name_;
};

// Opens without waiting on a device or a pipe, and takes only a regular file: POS-B made a
// device that never ends or a pipe nobody writes would hang the program that reads it.
int open_regular(const std::filesystem::path& path, int flags, mode_t mode) {
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EISDIR) raise_error(errors::BAD_FILE_NAME, path.string());
        if (errno == ELOOP) raise_error(errors::BAD_FILE_NAME, path.string() + " es un enlace");
        raise_errno("apertura de " + path.string());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        raise_errno("apertura de " + path.string());
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        raise_error(errors::BAD_FILE_NAME, path.string() + " no es un archivo de datos");
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

class FlockLock : public FileLock {
public:
    explicit FlockLock(int fd) : fd_(fd) {}
    ~FlockLock() override { ::close(fd_); }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<FileHandle> PosixFileSystem::open(const std::filesystem::path& path) {
    int fd = open_regular(path, O_RDWR | O_CREAT, 0666);
    return std::make_unique<PosixFile>(fd, path.string());
}

std::unique_ptr<FileHandle> PosixFileSystem::open_keys(const std::filesystem::path& path) {
    int fd = open_regular(path, O_RDWR | O_CREAT, 0660);
    // A file copied from the old machine, or made by hand, may be open to everyone.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & S_IRWXO) && st.st_uid == ::geteuid())
        ::fchmod(fd, st.st_mode & 07770);
    return std::make_unique<PosixFile>(fd, path.string());
}

std::unique_ptr<FileHandle> FileSystem::create_unique(const std::filesystem::path& near,
                                                      std::filesystem::path& created) {
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // A name already taken (by another run, or by a link planted there) is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + near.filename().string() + ".";
        for (int i = 0; i < 6; ++i) name += LETTERS[random() % (sizeof LETTERS - 1)];
        std::filesystem::path candidate = near.parent_path() / name;
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            created = candidate;
            return std::make_unique<PosixFile>(fd, candidate.string());
        }
        if (errno != EEXIST) raise_errno("creación de " + candidate.string());
    }
    raise_error(errors::DEVICE_IO_ERROR, "no queda nombre libre junto a " + near.string());
}

std::unique_ptr<FileHandle> FileSystem::open_own(const std::filesystem::path& path) {
    int fd = open_regular(path, O_RDWR | O_NOFOLLOW, 0);
    return std::make_unique<PosixFile>(fd, path.string());
}

bool PosixFileSystem::exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void PosixFileSystem::remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) raise_errno("borrado de " + path.string());
}

void FileSystem::sync_directory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raise_errno("apertura del directorio " + dir.string());
    int rc = ::fsync(fd);
    int saved = errno;
    ::close(fd);
    errno = saved;
    // Some file systems cannot flush a directory; the files' own flushes still hold there.
    if (rc != 0 && errno != EINVAL && errno != ENOTSUP) raise_errno("sincronización de " + dir.string(), ErrnoUse::file_io);
}

// flock: the lock belongs to the open file description, so it is never inherited by a started
// program (close-on-exec) and never merged with another lock of the same process. Read access is
// all a lock needs, so every terminal's user who may read the installation can take it.
std::unique_ptr<FileLock> FileSystem::try_lock(const std::filesystem::path& path, LockMode mode) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) raise_errno("apertura de " + path.string());
    for (;;) {
        if (::flock(fd, (mode == LockMode::shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
            return std::make_unique<FlockLock>(fd);
        if (errno == EINTR) continue;
        int saved = errno;
        ::close(fd);
        if (saved == EWOULDBLOCK) return nullptr;
        errno = saved;
        raise_errno("bloqueo de " + path.string(), ErrnoUse::file_io);
    }
}

void FileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) raise_errno("cambio de nombre de " + from.string());
}

}  // namespace zevra
