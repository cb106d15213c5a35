#pragma once
// Row 23, columns 2 to 79: error messages (bell, wait for one key), status messages, timed
// messages, help lines and the two one-key prompts of the reports and forms.
#include "console/console_state.h"

namespace zevra {

// The message texts, exact, trailing blanks included (CP437 bytes).
namespace messages {
extern const char* const CHECK_PRINTER;    // "Verifique el impresor..."
extern const char* const NOT_FOUND;        // "No existe..."
extern const char* const INVALID;          // "Invalido..."
extern const char* const NO_SALES;         // "No tiene ventas...            "
extern const char* const PRINTING;         // "Está imprimiendo, Favor de esperar...      "
extern const char* const PRINT_CANCELLED;  // "La impresión fué cancelada...              "
}  // namespace messages

// Cursor to row 23, column 2, 78 blanks and a line end, in the colours in force.
void clear_message_line_in_force(ConsoleState& s);

void show_error_message(ConsoleState& s);
void msg_check_printer(ConsoleState& s);
void msg_not_found(ConsoleState& s);
void msg_invalid(ConsoleState& s);
void msg_no_sales(ConsoleState& s);
void show_status_message(ConsoleState& s);
void msg_printing(ConsoleState& s);
void show_timed_message(ConsoleState& s);
void msg_print_cancelled(ConsoleState& s);
void show_help_line(ConsoleState& s);
// Polled once per record by the reports; pause_status 1 = cancel, 2 = go on, 3 = no pause.
void check_print_pause(ConsoleState& s);
// " <1> para transmitir "; the key in answer_key.
void ask_transmit_key(ConsoleState& s);

}  // namespace zevra
