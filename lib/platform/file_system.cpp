#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

}  // namespace

std::unique_ptr<FileHandle> PosixFileSystem::open(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EISDIR) raise_error(errors::BAD_FILE_NAME, path.string());
        raise_errno("apertura de " + path.string());
    }
    return std::make_unique<PosixFile>(fd, path.string());
}

bool PosixFileSystem::exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void PosixFileSystem::remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) raise_errno("borrado de " + path.string());
}

void FileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) raise_errno("cambio de nombre de " + from.string());
}

}  // namespace zevra
