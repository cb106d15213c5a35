#pragma once
// What one running program holds: the platform it runs on, the error handler it installed and
// the files it has open.
#include <functional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/program_starter.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "platform/text_screen.h"

namespace zevra {

struct Platform {
    TextScreen& screen;
    Keyboard& keyboard;
    Printer& printer;
    Clock& clock;
    ProgramStarter& starter;
    FileSystem& files;
    Paths& paths;
    const Settings& settings;
};

// An open file of the program, so that "close all files" reaches every one of them.
class OpenFile {
public:
    virtual ~OpenFile() = default;
    virtual void close() = 0;
    // Called after a child program ran: it may have changed the file behind our back.
    virtual void forget_cached_data() {}
};

class ProgramContext;

// A handler returns to have the failed statement retried, or ends the program through
// ProgramContext::end_program.
using ErrorHandler = std::function<void(ProgramContext&, const RuntimeError&)>;

class ProgramContext {
public:
    explicit ProgramContext(Platform platform);
    ~ProgramContext();
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    TextScreen& screen() { return platform_.screen; }
    Keyboard& keyboard() { return platform_.keyboard; }
    Printer& printer() { return platform_.printer; }
    Clock& clock() { return platform_.clock; }
    ProgramStarter& starter() { return platform_.starter; }
    FileSystem& files() { return platform_.files; }
    Paths& paths() { return platform_.paths; }
    const Settings& settings() const { return platform_.settings; }

    // The name the program goes by in the installation's event log.
    void set_program_name(std::string name) { program_name_ = std::move(name); }
    const std::string& program_name() const { return program_name_; }
    // The failure the handler was retrying when the program was stopped or its wait broke
    // off (a printer that stayed faulty, a file that stayed in use); empty otherwise.
    const std::string& unresolved_failure() const { return unresolved_failure_; }
    bool unresolved_printer_failure() const { return unresolved_printer_failure_; }

    void install_handler(ErrorHandler handler) { handler_ = std::move(handler); }
    bool has_handler() const { return static_cast<bool>(handler_); }
    // Passes a failure to the installed handler, or rethrows it when there is none.
    void handle(const RuntimeError& error);

    void register_file(OpenFile* file);
    void unregister_file(OpenFile* file);
    void close_all_files();
    std::size_t open_file_count() const { return files_.size(); }
    // Every open file drops what it read ahead, so that its next read comes from the disk.
    void forget_cached_data();

    // The installation locks the program holds. close_all_files releases them too; a handler
    // releases them before it waits for a key, since no lock may be held over a key wait.
    void register_lock(OpenFile* lock);
    void unregister_lock(OpenFile* lock);
    void release_locks();

    // Closes every file and ends the program with the status.
    [[noreturn]] void end_program(int status);
    // Sends what the printer holds, under the handler. Before every wait for a key and every
    // child start, so that what was printed is on paper while the user answers or another
    // program runs; the handler's own wait for a key does not flush again.
    void flush_printer();
    // Starts a child with this program's files still open; flushes the screen first.
    int start_child(const std::string& program, const std::vector<std::string>& args = {});
    int run_command(const std::string& command_line);
    // Closes every file and replaces the program. Raises 53 when the program is not there.
    [[noreturn]] void transfer(const std::string& program);

private:
    void end_print_job();
    // Printer and screen out before a child, the child's leftovers taken in after it.
    template <class Start>
    int around_child(Start start);

    void log_printer_failure(const RuntimeError& error);

    Platform platform_;
    ErrorHandler handler_;
    std::string program_name_;
    std::string unresolved_failure_;
    bool unresolved_printer_failure_ = false;
    std::string last_logged_printer_failure_;
    std::vector<OpenFile*> files_;
    std::vector<OpenFile*> locks_;
    int handling_ = 0;  // handlers running: their own key waits leave the printer alone
};

// Runs one statement of the program under its handler: a failure goes to the handler, which
// retries it (the statement runs again) or ends the program. The error carries the line of
// the guarded statement.
template <class F>
decltype(auto) guard(ProgramContext& ctx, F&& statement,
                     std::source_location where = std::source_location::current()) {
    for (;;) {
        try {
            return statement();
        } catch (const RuntimeError& e) {
            if (!ctx.has_handler()) throw;
            ctx.handle(e.at(where));
        }
    }
}

}  // namespace zevra
