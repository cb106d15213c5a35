#include <gtest/gtest.h>

#include <cerrno>

#include "platform/runtime_error.h"

namespace zevra {
namespace {

TEST(RuntimeError, ErrnoTable) {
    struct Case {
        int errno_value;
        ErrnoUse use;
        int number;
    } cases[] = {
        // Files: the open creates a missing file, so ENOENT means a directory is missing.
        {ENOENT, ErrnoUse::file, errors::PATH_NOT_FOUND},
        {ENOTDIR, ErrnoUse::file, errors::PATH_NOT_FOUND},
        // Only a file held by another is in use (retried); a refusal by the permissions or a
        // read-only disk is final, or the program would retry it for ever.
        {EACCES, ErrnoUse::file, errors::FILE_ACCESS_ERROR},
        {EPERM, ErrnoUse::file, errors::FILE_ACCESS_ERROR},
        {EBUSY, ErrnoUse::file, errors::PERMISSION_DENIED},
        {ETXTBSY, ErrnoUse::file, errors::PERMISSION_DENIED},
        {EAGAIN, ErrnoUse::file, errors::PERMISSION_DENIED},
        {EROFS, ErrnoUse::file, errors::FILE_ACCESS_ERROR},
        // On an open file it is a lock of another holder, which goes away.
        {EACCES, ErrnoUse::file_io, errors::PERMISSION_DENIED},
        {EAGAIN, ErrnoUse::file_io, errors::PERMISSION_DENIED},
        {ENOSPC, ErrnoUse::file_io, errors::DISK_FULL},
        {ENOSPC, ErrnoUse::file, errors::DISK_FULL},
        {EDQUOT, ErrnoUse::file, errors::DISK_FULL},
        {EFBIG, ErrnoUse::file, errors::DISK_FULL},
        {ENAMETOOLONG, ErrnoUse::file, errors::BAD_FILE_NAME},
        {EISDIR, ErrnoUse::file, errors::BAD_FILE_NAME},
        {ENXIO, ErrnoUse::file, errors::DEVICE_UNAVAILABLE},
        {ENODEV, ErrnoUse::file, errors::DEVICE_UNAVAILABLE},
        {EIO, ErrnoUse::file, errors::DEVICE_IO_ERROR},
        // Programs.
        {ENOENT, ErrnoUse::program, errors::FILE_NOT_FOUND},
        {ENOEXEC, ErrnoUse::program, errors::FILE_NOT_FOUND},
        {ENOTDIR, ErrnoUse::program, errors::PATH_NOT_FOUND},
        {EACCES, ErrnoUse::program, errors::FILE_ACCESS_ERROR},
        // The printer: a full disk under a file destination is out of paper.
        {ETIMEDOUT, ErrnoUse::printer, errors::DEVICE_TIMEOUT},
        {EAGAIN, ErrnoUse::printer, errors::DEVICE_TIMEOUT},
        {EBUSY, ErrnoUse::printer, errors::DEVICE_TIMEOUT},
        {ENOSPC, ErrnoUse::printer, errors::OUT_OF_PAPER},
        {EDQUOT, ErrnoUse::printer, errors::OUT_OF_PAPER},
        {EIO, ErrnoUse::printer, errors::DEVICE_FAULT},
        {EPIPE, ErrnoUse::printer, errors::DEVICE_FAULT},
        {ENOENT, ErrnoUse::printer, errors::DEVICE_FAULT},
        {ENODEV, ErrnoUse::printer, errors::DEVICE_FAULT},
        {EACCES, ErrnoUse::printer, errors::DEVICE_FAULT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error_number_for_errno(c.errno_value, c.use), c.number)
            << "errno " << c.errno_value << " use " << static_cast<int>(c.use);
}

TEST(RuntimeError, CarriesNumberDetailAndTheLineOfTheFailedCall) {
    int line = 0;
    try {
        line = __LINE__; raise_error(errors::DISK_FULL, "VTAPLU.QUE");
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(e.line(), line);
        EXPECT_EQ(e.detail(), "VTAPLU.QUE");
        auto moved = e.at(std::source_location::current());
        EXPECT_EQ(moved.line(), __LINE__ - 1);
        EXPECT_EQ(moved.number(), 61);
        EXPECT_EQ(moved.detail(), "VTAPLU.QUE");
    }
    EXPECT_NE(line, 0);
    errno = ENOSPC;
    try {
        raise_errno("escritura", ErrnoUse::printer);
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::OUT_OF_PAPER);
    }
}

}  // namespace
}  // namespace zevra
