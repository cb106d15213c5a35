#pragma once
// The common error handler and its program variants. A file in use (70) shows "pd..." and is
// retried after a short pause; printer errors (24, 25, 27) show "Verifique el impresor..." and
// are retried after a key; any other error shows "Error en los datos  N  Linea  L . Llame a
// TOLVAN." on row 23, closes all files and ends the program. The variants of ANUZVR, YRIZVR,
// YRCZVR, OPSZVR and ACCZVR differ from it in small, named ways (ErrorHandlerOptions).
#include <functional>

#include "console/console_state.h"

namespace zevra {

struct ErrorHandlerOptions {
    // Filled in by the library helper with the variants' differences; the default is the
    // common handler.
    bool key_before_end = false;  // wait for one key after the error line before ending
    // Errors that end the program silently (no error line), e.g. 53 on a transfer.
    std::function<bool(const RuntimeError&)> silent_end;
};

ErrorHandler make_error_handler(ConsoleState& s, ErrorHandlerOptions options = {});
// The handler of the programs that install the common one.
inline ErrorHandler common_error_handler(ConsoleState& s) { return make_error_handler(s); }

}  // namespace zevra
