#include "console/message_line.h"

#include <chrono>
#include <string>

#include "console/key_field.h"
#include "console/screen.h"

namespace zevra {

namespace messages {
const char* const CHECK_PRINTER = "Verifique el impresor...";
const char* const NOT_FOUND = "No existe...";
const char* const INVALID = "Invalido...";
const char* const NO_SALES = "No tiene ventas...            ";
const char* const PRINTING = "Est\xA0 imprimiendo, Favor de esperar...      ";
const char* const PRINT_CANCELLED = "La impresi\xA2n fu\x82 cancelada...              ";

const char* const NO_SPACE = "No hay espacio";
const char* const ALREADY_EXISTS = "Ya existe...";
const char* const INVOICE_CANCELLED = "Factura cancelada...";
const char* const INVOICE_WITHDRAWN = "Factura dada de baja...";
const char* const OUT_OF_STOCK = "No hay en existencia...";
const char* const RECORD_TRANSMITTED = "Registro transmitido...";
const char* const PRICE_NOT_AUTHORISED = "Precio no autorizado...";
const char* const DATE_OUT_OF_PERIOD = "Fecha fuera de periodo...";
const char* const MOVEMENTS_IN_YEAR = "Tiene movimientos en el a\xA4o...";

const char* const PLEASE_WAIT = "Favor de esperar...";
const char* const INITIALISING = "Est\xA0 inicializando, Favor de esperar...    ";
const char* const CREATING_EBARRA = "Est\xA0 creando archivo EBARRA.ING, Favor de esperar...    ";
const char* const CALCULATING = "Est\xA0 calculando, Favor de esperar...       ";
const char* const CALCULATING_STATS = "Calculando estad\xA1stica, Favor de esperar...";
const char* const SORTING = "Est\xA0 ordenando, Favor de esperar...        ";

const char* const PRINTING_DONE = "La impresi\xA2n termin\xA2, Gracias...           ";
const char* const PROCESS_DONE = "El proceso termin\xA2, Gracias...             ";
}  // namespace messages

namespace {

constexpr int MESSAGE_ROW = 23;
constexpr int MESSAGE_COL = 2;
constexpr int MESSAGE_WIDTH = 78;

constexpr const char* PAUSE_PROMPT = "<CR> para continuar    <C > para cancelar ";
constexpr int PAUSE_KEY_COL = 44;
constexpr const char* CANCEL_ONLY_PROMPT = "<C> para cancelar ";
constexpr const char* CONTINUE_CANCEL_PROMPT = " <CR> para continuar   <C> cancelar";
constexpr int CONTINUE_CANCEL_KEY_COL = 39;
constexpr const char* CONTINUE_CANCEL_BACK_PROMPT = "<CR> continuar   <C> cancelar   <ESC> regresar";
constexpr int CONTINUE_CANCEL_BACK_KEY_COL = 50;
constexpr const char* TRANSMIT_PROMPT = " <1> para transmitir ";
constexpr int TRANSMIT_KEY_COL = 23;

// The timed pause keeps its 4000 dots but lasts about 1.5 s in all, paced in small steps so
// that the message can be read on a terminal of today.
constexpr int TIMED_DOTS = 4000;
constexpr int DOTS_PER_PAUSE = 100;
constexpr int TIMED_PAUSE_MS = 1500;
constexpr int TIMED_DOT_COL = 70;

void normal_colours(ConsoleState& s) { set_color_preset(s, 7, 0); }

// The one-key fields of the prompts are on row 23.
void read_one_key(ConsoleState& s, int col) { read_one_key(s, MESSAGE_ROW, col); }

// After a clear in the colours in force, the prompt at row 23, column 2 in its own colours,
// then its one-key field echoing in 7 on 0.
void prompt_and_read_key(ConsoleState& s, int fg, int bg, const char* prompt, int key_col) {
    clear_message_line_in_force(s);
    set_color_preset(s, fg, bg);
    locate(s, MESSAGE_ROW, MESSAGE_COL);
    write_text(s, prompt);
    normal_colours(s);
    read_one_key(s, key_col);
}

// The pauses look only whether a "P" waits; any other key is taken and dropped.
bool pause_requested(ConsoleState& s) {
    auto key = s.keyboard().poll();
    if (key && *key == Key::character('P')) return true;
    s.pause_status = 3;
    return false;
}

// The answer to a pause: "C" cancels; any other key goes on, on a new line.
void settle_pause(ConsoleState& s, bool end_line) {
    if (s.answer_key == Key::character('C')) {
        s.pause_status = 1;
        return;
    }
    if (end_line) s.screen().line_end();
    s.pause_status = 2;
}

void ask_one_key_prompt(ConsoleState& s, const char* prompt, int key_col) {
    prompt_and_read_key(s, 14, 4, prompt, key_col);
    set_color_white(s);
    clear_message_line_in_force(s);
}

}  // namespace

void clear_message_line_in_force(ConsoleState& s) {
    write_line_at(s, MESSAGE_ROW, MESSAGE_COL, std::string(MESSAGE_WIDTH, ' '));
}

void show_error_message(ConsoleState& s) {
    clear_message_line_in_force(s);
    beep(s);
    set_color_preset(s, 30, 4);
    locate(s, MESSAGE_ROW, MESSAGE_COL);
    write_text(s, s.message_text + " ");
    // Any key ends the wait, an extended one included.
    s.answer_key = s.keyboard().wait();
    normal_colours(s);
    clear_message_line_in_force(s);
}

void msg_check_printer(ConsoleState& s) {
    // Cleared once in the colours in force and once more in red by show_error_message, so the
    // whole line is red while the message waits.
    clear_message_line_in_force(s);
    set_color_preset(s, 30, 4);
    s.message_text = messages::CHECK_PRINTER;
    show_error_message(s);
}

void show_error_entry(ConsoleState& s, std::string_view text) {
    s.message_text = text;
    show_error_message(s);
}

void msg_not_found(ConsoleState& s) { show_error_entry(s, messages::NOT_FOUND); }
void msg_invalid(ConsoleState& s) { show_error_entry(s, messages::INVALID); }
void msg_no_sales(ConsoleState& s) { show_error_entry(s, messages::NO_SALES); }

void show_status_message(ConsoleState& s) {
    clear_message_line_in_force(s);
    set_color_preset(s, 30, 4);
    write_line_at(s, MESSAGE_ROW, MESSAGE_COL, s.message_text);
    normal_colours(s);
}

void show_status_entry(ConsoleState& s, std::string_view text) {
    s.message_text = text;
    show_status_message(s);
}

void msg_printing(ConsoleState& s) { show_status_entry(s, messages::PRINTING); }

void show_timed_message(ConsoleState& s) {
    write_line_at(s, MESSAGE_ROW, MESSAGE_COL, s.message_text);
    int paused_ms = 0;
    for (int dot = 1; dot <= TIMED_DOTS; ++dot) {
        write_line_at(s, MESSAGE_ROW, TIMED_DOT_COL, ".");
        if (dot % DOTS_PER_PAUSE == 0) {
            // Each step sleeps up to its share of the whole pause, so the steps add up exactly.
            const int due_ms = TIMED_PAUSE_MS * dot / TIMED_DOTS;
            s.screen().flush();
            s.ctx.clock().sleep(std::chrono::milliseconds(due_ms - paused_ms));
            paused_ms = due_ms;
        }
    }
    clear_message_line_in_force(s);
    normal_colours(s);
}

void show_timed_entry(ConsoleState& s, std::string_view text) {
    s.message_text = text;
    beep(s);
    show_timed_message(s);
}

void msg_print_cancelled(ConsoleState& s) { show_timed_entry(s, messages::PRINT_CANCELLED); }

void show_plain_message(ConsoleState& s) {
    write_line_at(s, MESSAGE_ROW, MESSAGE_COL, s.message_text);
    normal_colours(s);
}

void show_plain_entry(ConsoleState& s, std::string_view text) {
    s.message_text = text;
    set_color_preset(s, 30, 4);
    show_plain_message(s);
}

void show_help_line(ConsoleState& s) {
    set_color_preset(s, 14, 4);
    clear_message_line_in_force(s);
    write_line_at(s, MESSAGE_ROW, MESSAGE_COL, s.help_text);
    normal_colours(s);
    set_color_white(s);
}

void check_print_pause(ConsoleState& s) {
    // Called once per record: it only looks whether a key waits, and drops any other key.
    if (!pause_requested(s)) return;
    set_color_preset(s, 14, 4);
    clear_message_line_in_force(s);
    write_line_at(s, MESSAGE_ROW, MESSAGE_COL, PAUSE_PROMPT);
    read_one_key(s, PAUSE_KEY_COL);
    clear_message_line_in_force(s);
    normal_colours(s);
    if (s.answer_key == Key::character('C')) {
        s.pause_status = 1;
        msg_print_cancelled(s);
    } else {
        s.pause_status = 2;
        msg_printing(s);
    }
}

void ask_transmit_key(ConsoleState& s) {
    prompt_and_read_key(s, 14, 4, TRANSMIT_PROMPT, TRANSMIT_KEY_COL);
    clear_message_line_in_force(s);
}

void clear_message_line(ConsoleState& s) {
    s.message_text = std::string(MESSAGE_WIDTH, ' ');
    show_plain_message(s);
}

void msg_error_entry_with_bell(ConsoleState& s) {
    beep(s);
    set_foreground_color(s, 30);
    locate(s, MESSAGE_ROW, MESSAGE_COL);
    write_text(s, s.message_text + " ");
    s.answer_key = s.keyboard().wait();
    normal_colours(s);
    clear_message_line_in_force(s);
    msg_printing(s);
}

void ask_continue_cancel_pause(ConsoleState& s) {
    if (!pause_requested(s)) return;
    s.screen().line_end();
    set_color_preset(s, 14, 1);
    write_text(s, CANCEL_ONLY_PROMPT);
    s.answer_key = s.keyboard().wait();
    normal_colours(s);
    settle_pause(s, true);
}

void ask_continue_cancel_pause_blue(ConsoleState& s) {
    if (!pause_requested(s)) return;
    prompt_and_read_key(s, 14, 1, PAUSE_PROMPT, PAUSE_KEY_COL);
    set_color_white(s);
    // The clear has ended the line already; a second line end on row 24 would scroll the
    // whole screen up.
    clear_message_line_in_force(s);
    settle_pause(s, false);
}

void ask_continue_cancel(ConsoleState& s) { ask_one_key_prompt(s, CONTINUE_CANCEL_PROMPT, CONTINUE_CANCEL_KEY_COL); }

void ask_continue_cancel_back(ConsoleState& s) {
    ask_one_key_prompt(s, CONTINUE_CANCEL_BACK_PROMPT, CONTINUE_CANCEL_BACK_KEY_COL);
}

}  // namespace zevra
