#pragma once
// The system printer: bytes go out exactly as the reports produce them. Failures are run-time
// errors 24 (time-out), 25 (device fault) or 27 (out of paper) for the programs' handlers.
#include <memory>
#include <string>
#include <string_view>

namespace zevra {

class Printer {
public:
    virtual ~Printer() = default;
    virtual void write(std::string_view bytes) = 0;
    // Ends the job (closes the file, waits for the command).
    virtual void close() {}
};

// "file:PATH" (appended), "device:PATH", "command:CMD"; a bare path is a file. The destination
// is opened on the first write, so a report that prints nothing leaves no trace.
std::unique_ptr<Printer> make_printer(const std::string& destination);

}  // namespace zevra
