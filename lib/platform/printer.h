#pragma once
// The system printer: bytes go out exactly as the reports produce them. Failures are run-time
// errors 24 (time-out), 25 (device fault) or 27 (out of paper) for the programs' handlers.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zevra {

class Printer {
public:
    virtual ~Printer() = default;
    virtual void write(std::string_view bytes) = 0;
    // Sends what a buffering printer still holds.
    virtual void flush() {}
    // Ends the job (closes the file, waits for the command).
    virtual void close() {}
};

// Holds a job's bytes and hands them to the destination in large writes: when the buffer is
// full, at flush() and at close(). A failure of such a write comes back from the call that
// made it (a write, the flush, the close) and leaves the bytes not yet taken in the buffer,
// so that the handler's retry of that same call sends the whole unwritten part, and no byte
// twice: a write retried after its own failure adds its bytes once.
class BufferedPrinter : public Printer {
public:
    static constexpr std::size_t CAPACITY = 64 * 1024;
    explicit BufferedPrinter(std::unique_ptr<Printer> destination) : destination_(std::move(destination)) {}

    void write(std::string_view bytes) override;
    void flush() override;
    void close() override;

private:
    std::unique_ptr<Printer> destination_;
    std::string held_;
    // The write whose bytes were taken into held_ when its flush failed.
    bool taken_before_failure_ = false;
    std::string taken_bytes_;
};

// "file:PATH" (appended), "device:PATH", "command:CMD"; a bare path is a file. The destination
// is opened on the first write, so a report that prints nothing leaves no trace.
std::unique_ptr<Printer> make_printer(const std::string& destination);

}  // namespace zevra
