#pragma once
// Byte access to the files of the installation. Record files sit on top of this; tests put a
// fault-injecting layer in its place.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace zevra {

class FileHandle {
public:
    virtual ~FileHandle() = default;
    // Reads up to out.size() bytes at offset; returns how many were there.
    virtual std::size_t read_at(std::uint64_t offset, std::span<std::byte> out) = 0;
    virtual void write_at(std::uint64_t offset, std::span<const std::byte> data) = 0;
    virtual std::uint64_t size() = 0;
    virtual void truncate(std::uint64_t size) = 0;
    // Flushes the written bytes to the disk.
    virtual void sync() = 0;
};

// A lock of the installation held by this program; released when destroyed (and by the
// system when the process dies, whatever way it ends).
class FileLock {
public:
    virtual ~FileLock() = default;
};

enum class LockMode { shared, exclusive };

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens for reading and writing, creating a missing file empty. Errors are RuntimeErrors.
    // A name that leads to no regular file (a device, a pipe) is a bad file name (64): its
    // reads might never end or never come.
    virtual std::unique_ptr<FileHandle> open(const std::filesystem::path& path) = 0;
    // As open, for a file that holds keys: others than its owner and group never read it,
    // whatever the umask, and an existing file of ours that they could read is closed to them.
    virtual std::unique_ptr<FileHandle> open_keys(const std::filesystem::path& path) { return open(path); }
    // A new file of this run alone, in the directory of `near` under a hidden name made from
    // its name that no other file has; never through a link. `created` is set to its path.
    virtual std::unique_ptr<FileHandle> create_unique(const std::filesystem::path& near,
                                                      std::filesystem::path& created);
    // Opens a file of this run's own again (one that create_unique made, renamed or not),
    // never through a link and never creating it.
    virtual std::unique_ptr<FileHandle> open_own(const std::filesystem::path& path);
    virtual bool exists(const std::filesystem::path& path) = 0;
    virtual void remove(const std::filesystem::path& path) = 0;
    // Puts `from` in the place of `to` in one step (the sort kit replaces its input so).
    virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Flushes the directory's entries to the disk, so that a file created or removed in it
    // stays so after a power cut.
    virtual void sync_directory(const std::filesystem::path& dir);
    // A lock on the lock file `path` (created when missing), or nothing when another program
    // holds one that excludes it. Locks of one file conflict between processes and between two
    // calls of one process alike.
    virtual std::unique_ptr<FileLock> try_lock(const std::filesystem::path& path, LockMode mode);
};

// The real files, through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    std::unique_ptr<FileHandle> open(const std::filesystem::path& path) override;
    std::unique_ptr<FileHandle> open_keys(const std::filesystem::path& path) override;
    bool exists(const std::filesystem::path& path) override;
    void remove(const std::filesystem::path& path) override;
};

}  // namespace zevra
