#include "platform/printer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/command_words.h"
#include "platform/process_spawn.h"
#include "platform/runtime_error.h"

namespace zevra {

namespace {

[[noreturn]] void raise_printer_errno(int e, const std::string& what) {
    raise_error(error_number_for_errno(e, ErrnoUse::printer), what + ": " + std::strerror(e));
}

// A write into a pipe whose reader has gone must come back as EPIPE for the handler, not as a
// SIGPIPE that ends the program: the signal is held back for the call and a pending one taken.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        sigpending(&pending_before_);
        pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask_);
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) && !sigismember(&pending_before_, SIGPIPE)) {
            sigset_t pipe_only;
            sigemptyset(&pipe_only);
            sigaddset(&pipe_only, SIGPIPE);
            struct timespec no_wait {0, 0};
            sigtimedwait(&pipe_only, nullptr, &no_wait);
        }
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t old_mask_;
    sigset_t pending_before_;
};

// The writing common to every destination. A write that failed part way remembers how much of
// its bytes went out, so that the handler's retry of the same statement sends only the rest
// and the page gets no line twice.
class FdPrinter : public Printer {
public:
    ~FdPrinter() override {
        if (fd_ >= 0) ::close(fd_);
    }

    void write(std::string_view bytes) override {
        std::size_t done = 0;
        if (failed_ && bytes == failed_bytes_) done = failed_done_;
        failed_ = false;
        failed_bytes_.clear();
        if (done >= bytes.size() && !bytes.empty()) return;
        if (fd_ < 0) {
            open_destination();
            struct stat st {};
            reaches_a_reader_ = ::fstat(fd_, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
        }
        // Only a pipe or a socket can raise SIGPIPE; a plain file or a device is written as is.
        std::optional<PipeSignalHeld> held;
        if (reaches_a_reader_) held.emplace();
        while (done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                int e = errno;
                failed_ = true;
                failed_bytes_.assign(bytes);
                failed_done_ = done;
                after_write_failure(e);
                raise_printer_errno(e, name_);
            }
            done += static_cast<std::size_t>(n);
        }
    }

protected:
    explicit FdPrinter(std::string name) : name_(std::move(name)) {}
    virtual void open_destination() = 0;
    // A device that failed is opened again by the retry (a printer switched off and on).
    virtual void after_write_failure(int) { close_fd(); }
    void close_fd() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::string name_;
    int fd_ = -1;

private:
    bool reaches_a_reader_ = false;
    bool failed_ = false;
    std::string failed_bytes_;
    std::size_t failed_done_ = 0;
};

class FilePrinter : public FdPrinter {
public:
    explicit FilePrinter(std::string path) : FdPrinter(std::move(path)) {}
    void close() override {
        if (fd_ < 0) return;
        int r = ::close(fd_);
        int e = errno;
        fd_ = -1;
        if (r != 0 && e != EINTR) raise_printer_errno(e, name_);
    }

protected:
    void open_destination() override {
        fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0) raise_error(errors::DEVICE_FAULT, name_ + ": " + std::strerror(errno));
    }
};

class DevicePrinter : public FilePrinter {
public:
    explicit DevicePrinter(std::string path) : FilePrinter(std::move(path)) {}

protected:
    // A device is never created: a missing one is a printer that is not there.
    void open_destination() override {
        fd_ = ::open(name_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) raise_error(errors::DEVICE_FAULT, name_ + ": " + std::strerror(errno));
    }
};

// One job per program run: the command starts on the first write and reads the whole run's
// bytes from a pipe; close() ends the job and waits for it. Its own output would land on the
// program's screen, so it goes to /dev/null, and what it says on stderr is kept for the
// message of a failed job.
//
// A job that broke (the command stopped reading, or ended with a non-zero status) is lost as a
// whole: the bytes it took went nowhere. The job's bytes are therefore kept until it ends well,
// and the handler's retry of the failed statement (a write, or the end of the job) starts the
// command again with everything from the start of the job, so the printout comes out whole
// and once.
class CommandPrinter : public FdPrinter {
public:
    explicit CommandPrinter(std::string command)
        : FdPrinter(command), words_(split_command_words(command)) {}
    ~CommandPrinter() override {
        // Only a job still running is ended here; a failed one is not tried again unasked.
        restart_pending_ = false;
        try {
            close();
        } catch (const RuntimeError&) {
        }
    }

    void write(std::string_view bytes) override {
        if (bytes.empty()) return;
        if (fd_ < 0) start_job();
        send(bytes);
        job_.append(bytes);
    }

    void close() override {
        if (pid_ <= 0 && !restart_pending_) return;
        if (pid_ <= 0) start_job();
        close_fd();
        int status = reap();
        if (status != 0) {
            restart_pending_ = true;
            raise_error(errors::DEVICE_FAULT,
                        name_ + ": terminó con estado " + std::to_string(status) + complaint());
        }
        restart_pending_ = false;
        job_.clear();
    }

protected:
    void open_destination() override {
        if (words_.empty()) raise_error(errors::DEVICE_FAULT, "orden de impresión vacía");
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0) raise_printer_errno(errno, name_);
        int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        std::FILE* errors_file = std::tmpfile();
        int err_fd = errors_file ? ::fileno(errors_file) : null_fd;
        if (errors_file) ::fcntl(err_fd, F_SETFD, FD_CLOEXEC);

        SpawnOptions options;
        options.search_path = true;
        options.stdin_fd = pipe_fds[0];
        options.stdout_fd = null_fd;
        options.stderr_fd = err_fd;
        int e = spawn_process(words_[0], words_, options, pid_);
        ::close(pipe_fds[0]);
        if (null_fd >= 0) ::close(null_fd);
        if (e != 0) {
            ::close(pipe_fds[1]);
            if (errors_file) std::fclose(errors_file);
            pid_ = 0;
            raise_error(errors::DEVICE_FAULT, name_ + ": " + std::strerror(e));
        }
        errors_ = errors_file;
        fd_ = pipe_fds[1];
    }

private:
    // A new run of the command, given first what the broken one had taken.
    void start_job() {
        open_destination();
        if (!job_.empty()) send(job_);
        restart_pending_ = false;
    }

    void send(std::string_view bytes) {
        PipeSignalHeld held;
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                int e = errno;
                // The reader is gone (EPIPE) or the pipe broke: this job is over.
                close_fd();
                reap();
                raise_printer_errno(e, name_ + complaint());
            }
            done += static_cast<std::size_t>(n);
        }
    }

    int reap() {
        int status = pid_ > 0 ? wait_process(pid_) : 0;
        pid_ = 0;
        last_complaint_ = read_complaint();
        return status;
    }

    std::string read_complaint() {
        if (!errors_) return {};
        std::string text;
        char buffer[512];
        std::rewind(errors_);
        std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, errors_);
        std::fclose(errors_);
        errors_ = nullptr;
        text.assign(buffer, n);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        // A spooler says why last; earlier lines are its chatter.
        if (auto nl = text.find_last_of('\n'); nl != std::string::npos) text.erase(0, nl + 1);
        return text;
    }

    std::string complaint() const { return last_complaint_.empty() ? "" : " (" + last_complaint_ + ")"; }

    std::vector<std::string> words_;
    pid_t pid_ = 0;
    std::FILE* errors_ = nullptr;
    std::string last_complaint_;
    // Every byte of the job since it started, until it ended well.
    std::string job_;
    // The job ended badly at its close: the next close (the retry) runs it again.
    bool restart_pending_ = false;
};

bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void BufferedPrinter::write(std::string_view bytes) {
    bool retry = taken_before_failure_ && bytes == taken_bytes_;
    taken_before_failure_ = false;
    taken_bytes_.clear();
    if (!retry) held_.append(bytes);
    if (held_.size() < CAPACITY) return;
    try {
        flush();
    } catch (const RuntimeError&) {
        taken_before_failure_ = true;
        taken_bytes_.assign(bytes);
        throw;
    }
}

void BufferedPrinter::flush() {
    taken_before_failure_ = false;
    if (held_.empty()) return;
    // The destination remembers how much of a failed write went out and sends only the rest
    // when it is given the same bytes again, which held_ still is.
    destination_->write(held_);
    held_.clear();
}

void BufferedPrinter::close() {
    flush();
    destination_->close();
}

std::unique_ptr<Printer> make_printer(const std::string& destination) {
    if (starts_with(destination, "file:")) return std::make_unique<FilePrinter>(destination.substr(5));
    if (starts_with(destination, "device:")) return std::make_unique<DevicePrinter>(destination.substr(7));
    if (starts_with(destination, "command:"))
        return std::make_unique<CommandPrinter>(destination.substr(8));
    return std::make_unique<FilePrinter>(destination.empty() ? "IMPRESOR.PRN" : destination);
}

}  // namespace zevra
