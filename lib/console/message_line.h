#pragma once
// Row 23, columns 2 to 79: error messages (bell, wait for one key), status messages, timed
// messages, help lines and the one-key prompts of the reports and forms. Every operation
// leaves known colours in force (7 on 0, or 15 on 0 after the help line): callers rely on them.
#include <string_view>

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

// The rest of the library's messages, shown through the entry helpers below.
// Errors:
extern const char* const NO_SPACE;              // "No hay espacio"
extern const char* const ALREADY_EXISTS;        // "Ya existe..."
extern const char* const INVOICE_CANCELLED;     // "Factura cancelada..."
extern const char* const INVOICE_WITHDRAWN;     // "Factura dada de baja..."
extern const char* const OUT_OF_STOCK;          // "No hay en existencia..."
extern const char* const RECORD_TRANSMITTED;    // "Registro transmitido..."
extern const char* const PRICE_NOT_AUTHORISED;  // "Precio no autorizado..."
extern const char* const DATE_OUT_OF_PERIOD;    // "Fecha fuera de periodo..."
extern const char* const MOVEMENTS_IN_YEAR;     // "Tiene movimientos en el año..."
// Status:
extern const char* const PLEASE_WAIT;           // "Favor de esperar..." (plain)
extern const char* const INITIALISING;          // "Está inicializando, Favor de esperar...    "
extern const char* const CREATING_EBARRA;       // "Está creando archivo EBARRA.ING, Favor de esperar...    "
extern const char* const CALCULATING;           // "Está calculando, Favor de esperar...       "
extern const char* const CALCULATING_STATS;     // "Calculando estadística, Favor de esperar..."
extern const char* const SORTING;               // "Está ordenando, Favor de esperar...        "
// Timed, with bell:
extern const char* const PRINTING_DONE;         // "La impresión terminó, Gracias...           "
extern const char* const PROCESS_DONE;          // "El proceso terminó, Gracias...             "
}  // namespace messages

// Cursor to row 23, column 2, 78 blanks and a line end, in the colours in force.
void clear_message_line_in_force(ConsoleState& s);

// message_text as an error: bell, blinking yellow on red, waits for one key (answer_key).
void show_error_message(ConsoleState& s);
void msg_check_printer(ConsoleState& s);
void msg_not_found(ConsoleState& s);
void msg_invalid(ConsoleState& s);
void msg_no_sales(ConsoleState& s);
// message_text in blinking yellow on red; returns at once, the message stays.
void show_status_message(ConsoleState& s);
void msg_printing(ConsoleState& s);
// message_text in the colours in force, 4000 dots at row 23, column 70 (about 1.5 s), then
// the line cleared.
void show_timed_message(ConsoleState& s);
void msg_print_cancelled(ConsoleState& s);
// help_text on a yellow-on-red line; leaves 15 on 0.
void show_help_line(ConsoleState& s);
// Polled once per record by the reports; pause_status 1 = cancel, 2 = go on, 3 = no pause.
void check_print_pause(ConsoleState& s);
// " <1> para transmitir "; the key in answer_key.
void ask_transmit_key(ConsoleState& s);

// Entry helpers: set message_text to the text and show it as its kind says.
void show_error_entry(ConsoleState& s, std::string_view text);
void show_status_entry(ConsoleState& s, std::string_view text);
// Bell, then show_timed_message.
void show_timed_entry(ConsoleState& s, std::string_view text);
// Row 23, column 2, message_text and a line end without clearing first, then 7 on 0.
void show_plain_message(ConsoleState& s);
// The plain kind ("Favor de esperar..."): blinking yellow on red, then show_plain_message.
void show_plain_entry(ConsoleState& s, std::string_view text);
// message_text = 78 blanks, then show_plain_message: the line cleared in the colours in force.
void clear_message_line(ConsoleState& s);
// The error entry of a report that goes on printing: bell, message_text and a blank at row 23,
// column 2 in foreground 30 over the line as it is, one key into answer_key, then the line
// cleared in 7 on 0 and msg_printing.
void msg_error_entry_with_bell(ConsoleState& s);

// The continue-or-cancel prompts. The two pauses poll for "P" as check_print_pause does and set
// pause_status (1 "C", 2 any other key, 3 no pause); the other two return the key in answer_key.
// Pause with no field: "<C> para cancelar " on the next line from its start, in 14 on 1.
void ask_continue_cancel_pause(ConsoleState& s);
// Pause with the prompt of check_print_pause in 14 on 1 and its field echoing in 7 on 0;
// leaves 15 on 0 and shows no message after it.
void ask_continue_cancel_pause_blue(ConsoleState& s);
// " <CR> para continuar   <C> cancelar", field at row 23, column 39; leaves 15 on 0.
void ask_continue_cancel(ConsoleState& s);
// "<CR> continuar   <C> cancelar   <ESC> regresar", field at row 23, column 50; leaves 15 on 0.
void ask_continue_cancel_back(ConsoleState& s);

}  // namespace zevra
