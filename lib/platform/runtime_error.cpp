/*
 * Turns failures, whether raised by number or taken from errno, into RuntimeError exceptions that
 * carry a number, a detail text and a source line. The errno path goes through
 * error_number_for_errno, where the same errno value can give different numbers depending on what
 * the failing call was doing.
 */
#include "platform/runtime_error.h"

#include <cerrno>
#include <cstring>

namespace zevra {

RuntimeError::RuntimeError(int number, const std::string& detail, std::source_location where)
    : std::runtime_error("error " + std::to_string(number) + (detail.empty() ? "" : ": " + detail)),
      number_(number), line_(static_cast<int>(where.line())), detail_(detail) {}

// Builds a new error with the same number and detail, so the message text comes out the same and
// just the line differs.
RuntimeError RuntimeError::at(std::source_location where) const {
    return RuntimeError(number_, detail_, where);
}

void raise_error(int number, const std::string& detail, std::source_location where) {
    throw RuntimeError(number, detail, where);
}

int error_number_for_errno(int e, ErrnoUse use) {
    // Each printer case returns here, so a printer's ENOSPC never reaches the disk-full case
    // below.
    if (use == ErrnoUse::printer) {
        switch (e) {
        case ETIMEDOUT: case EAGAIN: case EBUSY: return errors::DEVICE_TIMEOUT;
        case ENOSPC: case EDQUOT: return errors::OUT_OF_PAPER;
        default: return errors::DEVICE_FAULT;
        }
    }
    switch (e) {
    case ENOENT: return use == ErrnoUse::program ? errors::FILE_NOT_FOUND : errors::PATH_NOT_FOUND;
    case ENOTDIR: return errors::PATH_NOT_FOUND;
    // Only another holder of the file makes it "in use", to be retried until it is free. A file
    // refused by its permissions or its disk stays refused: retried, it would never end.
    case EBUSY: case ETXTBSY: case EAGAIN: return errors::PERMISSION_DENIED;
    case EACCES: return use == ErrnoUse::file_io ? errors::PERMISSION_DENIED : errors::FILE_ACCESS_ERROR;
    case EPERM: case EROFS: return errors::FILE_ACCESS_ERROR;
    case ENOSPC: case EDQUOT: case EFBIG: return errors::DISK_FULL;
    case ENAMETOOLONG: case EINVAL: case EISDIR: return errors::BAD_FILE_NAME;
    case ENXIO: case ENODEV: return errors::DEVICE_UNAVAILABLE;
    case ENOEXEC: return errors::FILE_NOT_FOUND;
    case EIO: return errors::DEVICE_IO_ERROR;
    default: return errors::DEVICE_IO_ERROR;
    }
}

void raise_errno(const std::string& detail, ErrnoUse use, std::source_location where) {
    // errno is copied first, because building the message strings may change it.
    int e = errno;
    throw RuntimeError(error_number_for_errno(e, use), detail + ": " + std::strerror(e), where);
}

}  // namespace zevra
