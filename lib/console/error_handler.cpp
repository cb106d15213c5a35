#include "console/error_handler.h"

#include <string>

#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"

namespace zevra {

namespace {

constexpr const char* FILE_IN_USE = "pd...";
constexpr const char* CALL_TOLVAN = ".. LLAME A TOLVAN...               ";
constexpr const char* PRINTER_ROW_MESSAGE = " Verifique el impresor...";
constexpr int PRINTER_ROW_MESSAGE_WIDTH = 80;

// The exit status tells a waiting caller which error ended the program.
int end_status(int n) { return n > 0 && n < 256 ? n : 1; }

// Each number as the old console printed it: sign position, digits and one blank.
std::string printed_number(int v) { return number_to_text(v) + " "; }

// Where the screen's cursor stood when the failure came. A retried statement goes on writing
// at the cursor (the log viewer's rows are written one below the other), so it must find the
// cursor where it left it, not under the message on row 23; the colours are another matter and
// stay as the message left them. A cursor pending past column 80 cannot be set again and
// stays where the message left it.
class ScreenCursor {
public:
    explicit ScreenCursor(TextScreen& screen)
        : screen_(screen), row_(screen.cursor_row()), col_(screen.cursor_col()), visible_(screen.cursor_visible()) {}
    void put_back() {
        if (col_ < 1 || col_ > SCREEN_COLS) return;
        screen_.locate(row_, col_);
        screen_.show_cursor(visible_);
    }

private:
    TextScreen& screen_;
    int row_, col_;
    bool visible_;
};

void show_file_in_use(ConsoleState& s) {
    locate(s, 23, 1);
    set_foreground_color(s, 30);
    write_line(s, FILE_IN_USE);
    s.screen().flush();
    s.ctx.clock().sleep(FILE_IN_USE_PAUSE);
    // A file that stays in use would keep the program retrying for ever: Ctrl-C ends it.
    s.keyboard().check_stop();
}

void clear_full_row(ConsoleState& s) { write_line_at(s, 23, 1, std::string(80, ' ')); }

void show_printer_row_message(ConsoleState& s) {
    clear_message_line_in_force(s);
    set_color_preset(s, 30, 4);
    std::string message = PRINTER_ROW_MESSAGE;
    message.resize(PRINTER_ROW_MESSAGE_WIDTH, ' ');
    s.message_text = message;
    clear_full_row(s);
    beep(s);
    // A blank, the message and a blank make 82 characters; only the 80 of row 23 are shown,
    // so that nothing spills onto row 24.
    std::string shown = " " + message + " ";
    shown.resize(80);
    locate(s, 23, 1);
    write_text(s, shown);
    s.answer_key = s.keyboard().wait();
    set_color_preset(s, 7, 0);
    clear_full_row(s);
}

void show_upper_case_error(ConsoleState& s, const RuntimeError& e) {
    beep(s);
    set_foreground_color(s, 30);
    write_line_at(s, 23, 2, "ERROR " + printed_number(e.number()) + "  LINEA" + printed_number(e.line()));
    write_line(s, CALL_TOLVAN);
}

}  // namespace

std::string data_error_line(int number, int line) {
    return "Error en los datos " + printed_number(number) + " Linea " + printed_number(line) +
           ". Llame a TOLVAN.";
}

namespace handler_variants {

ErrorHandlerOptions annual_report() {
    ErrorHandlerOptions o;
    o.upper_case_error_lines = true;
    return o;
}

ErrorHandlerOptions range_reset() {
    ErrorHandlerOptions o;
    o.key_before_end = true;
    return o;
}

ErrorHandlerOptions annual_close() {
    ErrorHandlerOptions o;
    o.key_before_end = true;
    o.silent_end = [](const RuntimeError& e) { return e.number() == errors::FILE_NOT_FOUND; };
    return o;
}

ErrorHandlerOptions operations() {
    ErrorHandlerOptions o;
    o.key_before_end = true;
    o.full_row_printer_message = true;
    return o;
}

}  // namespace handler_variants

ErrorHandler make_error_handler(ConsoleState& s, ErrorHandlerOptions options) {
    return [&s, options = std::move(options)](ProgramContext& ctx, const RuntimeError& e) {
        // The failed statement runs again as if nothing had happened: the position the program
        // had set for its next field survives the message.
        struct KeepPosition {
            ConsoleState& s;
            double row = s.row, col = s.col;
            ~KeepPosition() { s.row = row; s.col = col; }
        } keep{s};
        const int n = e.number();
        if (options.silent_end && options.silent_end(e)) ctx.end_program(end_status(n));
        if (n == errors::PERMISSION_DENIED) {
            // Returning retries the failed statement; every failed retry comes back here.
            ScreenCursor cursor(s.screen());
            show_file_in_use(s);
            cursor.put_back();
            return;
        }
        if (errors::is_printer(n)) {
            ScreenCursor cursor(s.screen());
            if (options.full_row_printer_message)
                show_printer_row_message(s);
            else
                msg_check_printer(s);
            cursor.put_back();
            return;
        }
        // The program ends: no lock of the installation waits with it for the key. A change it
        // left half done stays in its journal for the next start to roll back.
        ctx.release_locks();
        if (options.upper_case_error_lines)
            show_upper_case_error(s, e);
        else
            write_line_at(s, 23, 1, data_error_line(n, e.line()));
        if (options.key_before_end) s.answer_key = s.keyboard().wait();
        ctx.end_program(end_status(n));
    };
}

}  // namespace zevra
