#pragma once
// Run-time errors carry the old machine's error numbers, because the programs' handlers decide
// by number (70 retried, 24/25/27 printer, everything else ends the program with its number).
#include <source_location>
#include <stdexcept>
#include <string>

namespace zevra {

namespace errors {
constexpr int ILLEGAL_FUNCTION_CALL = 5;
constexpr int OVERFLOW = 6;
constexpr int DEVICE_TIMEOUT = 24;
constexpr int DEVICE_FAULT = 25;
constexpr int OUT_OF_PAPER = 27;
constexpr int BAD_FILE_NUMBER = 52;
constexpr int FILE_NOT_FOUND = 53;
constexpr int DEVICE_IO_ERROR = 57;
constexpr int DISK_FULL = 61;
constexpr int BAD_RECORD_NUMBER = 63;
constexpr int BAD_FILE_NAME = 64;
constexpr int DEVICE_UNAVAILABLE = 68;
constexpr int PERMISSION_DENIED = 70;
// The old machine's path/file access error: a refusal that no retry cures (no permission to
// write the file, a read-only disk), so that it ends the program instead of being retried as
// a file in use for ever.
constexpr int FILE_ACCESS_ERROR = 75;
constexpr int PATH_NOT_FOUND = 76;
// The printer's errors, which the handlers show as "Verifique el impresor..." and retry.
constexpr bool is_printer(int number) {
    return number == DEVICE_TIMEOUT || number == DEVICE_FAULT || number == OUT_OF_PAPER;
}
}  // namespace errors

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& detail = {},
                 std::source_location where = std::source_location::current());
    int number() const { return number_; }
    // Source line of the statement that failed; the handlers show it as the "Linea".
    int line() const { return line_; }
    const std::string& detail() const { return detail_; }
    // The same error, attributed to another statement (the guarded call of the program).
    RuntimeError at(std::source_location where) const;

private:
    int number_;
    int line_;
    std::string detail_;
};

[[noreturn]] void raise_error(int number, const std::string& detail = {},
                              std::source_location where = std::source_location::current());

// What the failing call was doing decides how some errno values read: ENOSPC is "disk full"
// for a file but "out of paper" for the printer; EACCES from opening a file is its permissions,
// while on the reads and writes of an open file (file_io) it is a lock another holder has.
enum class ErrnoUse { file, file_io, printer, program };
int error_number_for_errno(int errno_value, ErrnoUse use = ErrnoUse::file);

// Raises the mapped error for the current errno.
[[noreturn]] void raise_errno(const std::string& detail, ErrnoUse use = ErrnoUse::file,
                              std::source_location where = std::source_location::current());

// Thrown to end a program: by a handler after its message, by a transfer in tests, by a
// program's own end. main() turns it into the exit status. Not an std::exception on purpose,
// so that no catch of ordinary errors swallows it.
struct ProgramExit {
    int status = 0;
    std::string transferred_to;  // set when the program ended by a transfer (tests' starter)
};

// Thrown when the user stops the program from the keyboard (Ctrl-C) at a wait: it ends as a
// fatal error does, files closed and terminal restored, with STOPPED_STATUS. Not an
// std::exception either, and not a RuntimeError, so that no handler retries it.
struct ProgramStop {
    std::string how;
};
constexpr int STOPPED_STATUS = 130;

}  // namespace zevra
