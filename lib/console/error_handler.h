#pragma once
// The common error handler and its program variants. A file in use (70) shows "pd..." and is
// retried after a short pause; printer errors (24, 25, 27) show "Verifique el impresor..." and
// are retried after a key; any other error shows "Error en los datos  N  Linea  L . Llame a
// TOLVAN." on row 23, closes all files and ends the program with a non-zero status (the error
// number). The variants of ANUZVR, YRIZVR, YRCZVR, OPSZVR and ACCZVR differ from it in small,
// named ways (ErrorHandlerOptions); handler_variants names each program's set.
#include <chrono>
#include <functional>
#include <string>

#include "console/console_state.h"

namespace zevra {

// The pause before a file in use is tried again, so that a locked file does not burn a core.
constexpr std::chrono::milliseconds FILE_IN_USE_PAUSE{200};

struct ErrorHandlerOptions {
    // Any other error: wait for one key after the error line, before the files are closed and
    // the program ends (YRIZVR, YRCZVR, OPSZVR, ACCZVR).
    bool key_before_end = false;
    // Errors that end the program at once, without any message or key (YRCZVR: 53, which only
    // its transfer to a missing main menu can raise). Checked before everything else.
    std::function<bool(const RuntimeError&)> silent_end;
    // Printer errors: the operations programs' own form of the message, a red row 23 holding
    // " Verifique el impresor..." from column 2, in place of msg_check_printer (OPSZVR, ACCZVR).
    bool full_row_printer_message = false;
    // Any other error: the annual report's form, bell, foreground 30, "ERROR  N   LINEA L " at
    // row 23, column 2 and ".. LLAME A TOLVAN..." on the next row (ANUZVR).
    bool upper_case_error_lines = false;
};

namespace handler_variants {
ErrorHandlerOptions annual_report();  // ANUZVR
ErrorHandlerOptions range_reset();    // YRIZVR
ErrorHandlerOptions annual_close();   // YRCZVR
ErrorHandlerOptions operations();     // OPSZVR and ACCZVR
}  // namespace handler_variants

ErrorHandler make_error_handler(ConsoleState& s, ErrorHandlerOptions options = {});
// The handler of the programs that install the common one.
inline ErrorHandler common_error_handler(ConsoleState& s) { return make_error_handler(s); }

// The error line of the common handler: "Error en los datos  53  Linea  120 . Llame a TOLVAN."
std::string data_error_line(int number, int line);

}  // namespace zevra
