#include "platform/program_main.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/core_dumps.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/posix_starter.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/terminal.h"
#include "platform/terminal_keyboard.h"

namespace zevra {

namespace {

// Where the last-resort message goes: at the cursor when nothing of the program's screen lies
// from there on (a program that wrote lines, like a console), otherwise on lines of its own
// below the screen, so it neither lands inside a frame nor is mixed with the cells it crosses.
std::string message_lead_in(const TextScreen& screen) {
    int row = screen.cursor_row(), col = screen.cursor_col();
    if (col > SCREEN_COLS) {
        ++row;
        col = 1;
    }
    for (int r = row; r <= SCREEN_ROWS; ++r)
        for (int c = r == row ? col : 1; c <= SCREEN_COLS; ++c) {
            std::uint8_t ch = screen.at(r, c).ch;
            if (ch != ' ' && ch != 0) return "\x1b[" + std::to_string(SCREEN_ROWS) + ";1H\r\n";
        }
    return col == 1 ? "" : "\r\n";
}

}  // namespace

int run_program(const char* program_name, const std::function<void(ProgramContext&)>& body) {
    PosixFileSystem files;
    return run_program(program_name, body, files);
}

int run_program(const char* program_name, const std::function<void(ProgramContext&)>& body, FileSystem& files) {
    disable_core_dumps();
    std::filesystem::path root = find_installation_root();
    // The programs this one starts begin in the program directory, where a relative ZEVRA_ROOT
    // would name another place: they are given the root as found here.
    if (const char* r = std::getenv("ZEVRA_ROOT"); r && *r) ::setenv("ZEVRA_ROOT", root.c_str(), 1);
    Settings settings;
    try {
        settings = load_settings(root);
    } catch (const SettingsError& e) {
        std::cerr << program_name << ": " << e.what() << "\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::current_path(root / "TOLZVR", ec);
    if (ec) {
        std::cerr << program_name << ": no se encuentra el directorio de programas "
                  << (root / "TOLZVR").string() << " (" << ec.message() << ")\n";
        return 2;
    }

    std::string size_message;
    if (!Terminal::size_ok(STDOUT_FILENO, size_message)) {
        std::cerr << program_name << ": " << size_message << "\n";
        return 2;
    }

    std::string bad_clock;
    std::unique_ptr<Clock> clock = clock_from_environment(bad_clock);
    if (!clock) {
        std::cerr << program_name << ": ZEVRA_CLOCK no es \"AAAA-MM-DD HH:MM:SS\": " << bad_clock << "\n";
        return 2;
    }

    Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
    TextScreen screen(&terminal);
    TerminalKeyboard keyboard(terminal);
    Paths paths(root, settings.drives);
    std::string destination = settings.printer.empty()
                                  ? "file:" + (root / "TOLZVR" / "IMPRESOR.PRN").string()
                                  : settings.printer;
    auto printer = std::make_unique<BufferedPrinter>(make_printer(destination));
    PosixStarter starter(paths, settings, &terminal);
    ProgramContext ctx(Platform{screen, keyboard, *printer, *clock, starter, files, paths, settings});
    ctx.set_program_name(program_name);

    terminal.enter();
    screen.adopt_output_cursor();
    int status = 0;
    bool printer_failed = false;
    std::string failure;
    try {
        body(ctx);
    } catch (const ProgramExit& e) {
        status = e.status;
    } catch (const ProgramStop& e) {
        status = STOPPED_STATUS;
        failure = "detenido con " + e.how;
    } catch (const RuntimeError& e) {
        status = 1;
        printer_failed = errors::is_printer(e.number());
        failure = "error " + std::to_string(e.number()) + " en la línea " + std::to_string(e.line()) +
                  (e.detail().empty() ? "" : " (" + e.detail() + ")");
    } catch (const std::exception& e) {
        status = 1;
        failure = e.what();
    }
    // Stopped while the handler retried: the user sees why it kept failing.
    if (!ctx.unresolved_failure().empty()) {
        failure += std::string(ctx.unresolved_printer_failure() ? "; el impresor falló: " : "; falló: ") +
                   ctx.unresolved_failure();
        printer_failed = printer_failed || ctx.unresolved_printer_failure();
    }
    ctx.close_all_files();
    // A job that just failed at its end is not sent again unasked; the printer's destructor
    // ends one that is still running.
    if (!printer_failed) {
        try {
            printer->close();
        } catch (const RuntimeError& e) {
            if (failure.empty()) failure = "impresor: " + e.detail();
            status = status ? status : 1;
        }
    }
    screen.flush();
    terminal.leave();
    if (!failure.empty()) {
        if (::isatty(STDERR_FILENO)) std::cerr << message_lead_in(screen);
        std::cerr << program_name << ": " << failure << "\n";
    }
    return status;
}

}  // namespace zevra
