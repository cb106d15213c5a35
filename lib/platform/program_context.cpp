#include "platform/program_context.h"

#include <algorithm>

#include "platform/event_log.h"

namespace zevra {

namespace {

std::string describe_failure(const RuntimeError& error) {
    std::string text = "error " + std::to_string(error.number());
    if (!error.detail().empty()) text += " (" + error.detail() + ")";
    return text;
}

}  // namespace

ProgramContext::ProgramContext(Platform platform) : platform_(platform) {
    keyboard().set_before_wait([this] { flush_printer(); });
}

ProgramContext::~ProgramContext() { keyboard().set_before_wait(nullptr); }

void ProgramContext::flush_printer() {
    // A key wait of the handler that a failed flush called must not flush again.
    if (handling_ > 0) return;
    guard(*this, [&] { printer().flush(); });
}

void ProgramContext::handle(const RuntimeError& error) {
    if (!handler_) throw error;
    const bool printer = errors::is_printer(error.number());
    if (printer) log_printer_failure(error);
    struct Handling {
        int& depth;
        explicit Handling(int& d) : depth(d) { ++depth; }
        ~Handling() { --depth; }
    } handling(handling_);
    try {
        handler_(*this, error);
    } catch (const ProgramExit&) {
        throw;  // the handler ended the program itself, after its own message
    } catch (...) {
        // The user stopped the program while the handler retried, or the terminal went away:
        // what was failing is what he must be told once the screen is gone.
        if (printer || error.number() == errors::PERMISSION_DENIED) {
            unresolved_failure_ = describe_failure(error);
            unresolved_printer_failure_ = printer;
        }
        throw;
    }
}

// Once per cause: a printer that stays faulty fails again at every retry, and the log keeps
// what happened, not how often the user pressed a key.
void ProgramContext::log_printer_failure(const RuntimeError& error) {
    std::string text = "impresor: " + describe_failure(error);
    if (text == last_logged_printer_failure_) return;
    last_logged_printer_failure_ = text;
    append_event_log(paths().program_dir(), clock().now(), program_name_, text);
}

namespace {

void add_once(std::vector<OpenFile*>& list, OpenFile* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void remove_from(std::vector<OpenFile*>& list, OpenFile* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// close() unregisters, so work on a copy.
void close_each(std::vector<OpenFile*>& list) {
    auto open = list;
    for (auto* f : open) f->close();
    list.clear();
}

}  // namespace

void ProgramContext::register_file(OpenFile* file) { add_once(files_, file); }

void ProgramContext::unregister_file(OpenFile* file) { remove_from(files_, file); }

void ProgramContext::close_all_files() {
    close_each(files_);
    release_locks();
}

void ProgramContext::forget_cached_data() {
    for (auto* f : files_) f->forget_cached_data();
}

void ProgramContext::register_lock(OpenFile* lock) { add_once(locks_, lock); }

void ProgramContext::unregister_lock(OpenFile* lock) { remove_from(locks_, lock); }

void ProgramContext::release_locks() { close_each(locks_); }

// The end of the print job is a printer statement like any other: a job that failed there
// goes to the handler ("Verifique el impresor...") and is retried, instead of being lost with a
// line on stderr that the next screen covers.
void ProgramContext::end_print_job() {
    guard(*this, [&] { printer().close(); });
}

void ProgramContext::end_program(int status) {
    close_all_files();
    screen().flush();
    end_print_job();
    throw ProgramExit{status, {}};
}

template <class Start>
int ProgramContext::around_child(Start start) {
    flush_printer();
    screen().flush();
    int status = start();
    screen().adopt_output_cursor();
    forget_cached_data();
    return status;
}

int ProgramContext::start_child(const std::string& program, const std::vector<std::string>& args) {
    return around_child([&] { return starter().start_child(program, args); });
}

int ProgramContext::run_command(const std::string& command_line) {
    return around_child([&] { return starter().run_command(command_line); });
}

void ProgramContext::transfer(const std::string& program) {
    close_all_files();
    screen().flush();
    end_print_job();
    starter().transfer(program);
    // A starter that returns has not replaced the program (tests): the program ends here.
    throw ProgramExit{0, program};
}

}  // namespace zevra
