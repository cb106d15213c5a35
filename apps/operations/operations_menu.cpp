#include "operations/operations_menu.h"

#include <array>
#include <string>
#include <vector>

#include "console/dates.h"
#include "console/field_editor.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "console/screen_buffer.h"
#include "operations/operations_screen.h"
#include "operations/order_files.h"
#include "platform/cp437.h"

namespace zevra {

namespace {

enum class Action { f1_command, f1_f2_report, install_day, accumulate };

struct Entry {
    const char* label;  // UTF-8
    int row;
    const char* prompt;  // UTF-8, exact
    Action action;
    std::vector<const char*> f1;  // commands of F1 (or of the entry's own key)
    std::vector<const char*> f2;  // commands of F2
    int order_file_shown_after = 0;  // the order file whose date is shown again afterwards
};

// The entries in screen order. Command texts are exact, trailing blanks included.
const std::array<Entry, 14> ENTRIES = {{
    {"RESPALDAR  ", 7, " Presionar F1 para copiar ORDER1.QUE a ORDER9.QUE. ", Action::f1_command,
     {"COPY ORDER1.QUE ORDER9.QUE"}, {}, 9},
    {"INST VENTA ", 7, " Instalar venta del día  MMDD  MM=mes  DD=día. F1 para instalar en ORDER1.QUE. ",
     Action::install_day, {}, {}, 1},
    {"TERMINAR   ", 8, " Presionar F1 para copiar ORDER9.QUE a ORDER1.QUE. ", Action::f1_command,
     {"COPY ORDER9.QUE ORDER1.QUE"}, {}, 1},
    {"VTAS X EMP ", 9, " Ventas por empresa.  F1=imprimir  F2=consultar. ", Action::f1_f2_report,
     {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 01         "},
     {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 01 -P RPT01", "EDIT RPT01"}},
    {"VTAS X LOC ", 10, " Ventas por localización.  F1=imprimir  F2=consultar. ", Action::f1_f2_report,
     {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 02         "},
     {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 02 -P RPT02", "EDIT RPT02"}},
    {"ACUM ESTAD ", 11, " Acumula estadística de ventas.  ORDER1.QUE --> SALES.  Indicar día 1 a 7. ",
     Action::accumulate, {}, {}},
    {"VTAS X SUP ", 12, " Estadística de ventas por supercategoría.  F1=imprimir  F2=consultar. ",
     Action::f1_f2_report, {"ORDLST2 -F SALES -RPT 30         "}, {"ORDLST2 -F SALES -RPT 30 -P RPT30", "EDIT RPT30"}},
    {"VTAS X CAT ", 13, " Estadística de ventas por categoría.  F1=imprimir  F2=consultar. ",
     Action::f1_f2_report, {"ORDLST2 -F SALES -RPT 41         "}, {"ORDLST2 -F SALES -RPT 41 -P RPT41", "EDIT RPT41"}},
    {"AUDIT CTAS ", 14, " Imprime auditoría de cuentas.  F1 para imprimir. ", Action::f1_command, {"CHKCTA"}, {}},
    {"AUDIT CAJE ", 15, " Imprime auditoría de cajeros.  F1 para imprimir. ", Action::f1_command, {"CHKCAJ"}, {}},
    {"AUDIT CANC ", 16, " Imprime auditoría de cancelaciones.  F1 para imprimir. ", Action::f1_command, {"CHKCAN"}, {}},
    {"AUDIT E/S  ", 17, " Imprime auditoría de entradas y salidas.  F1 para imprimir. ", Action::f1_command,
     {"CHKENS"}, {}},
    {"ACUM TOLZVR", 18, " Acumula estadística Anual, mesero y plu. ORDER1.QUE--->TOLZVR. F1=acumular. ",
     Action::f1_command, {"STACUM"}, {}},
    {"SIST TOLZVR", 19, " Sistema de estadística TOLZVR.  F1=para iniciar. ", Action::f1_command, {"TOLZVR"}, {}},
}};

constexpr int INSTALL_DAY = 1;  // index of INST VENTA

constexpr int KEY_FG = 16, KEY_BG = 15;  // the fields and row 23 of this screen
constexpr int OPERATIONS_KEY_LENGTH = 6;

// A text of the screen, drawn on each row from `row` to `last_row`.
struct FrameText {
    int row;
    int last_row;
    int col;
    int fg;
    int bg;
    const char* text;  // UTF-8
};

// The single-line box over rows 1-22 with its separator on row 4, and the blue band of the
// header on rows 2-3.
constexpr FrameText FRAME[] = {
    {1, 1, 1, 15, 7, "┌──────────────────────────────────────────────────────────────────────────────┐"},
    {2, 21, 1, 15, 7, "│"},
    {2, 21, 80, 15, 7, "│"},
    {22, 22, 1, 15, 7, "└──────────────────────────────────────────────────────────────────────────────┘"},
    {4, 4, 1, 15, 7, "├──────────────────────────────────────────────────────────────────────────────┤"},
    {2, 3, 2, 1, 1, "██████████████████████████████████████████████████████████████████████████████"},
};

// After the header: the work area of white blocks and the ORDERS box, whose rows 7-15 take
// the business date of each order file.
constexpr FrameText WORK_AREA[] = {
    {5, 21, 2, 7, 0, "██████████████████████████████████████████████████████████████████████████████"},
    {5, 5, 66, 15, 7, "┌────────────┐"},
    {6, 6, 66, 15, 7, "│    ORDERS  │"},
    {7, 7, 66, 15, 7, "│1           │"},
    {8, 8, 66, 15, 7, "│2           │"},
    {9, 9, 66, 15, 7, "│3           │"},
    {10, 10, 66, 15, 7, "│4           │"},
    {11, 11, 66, 15, 7, "│5           │"},
    {12, 12, 66, 15, 7, "│6           │"},
    {13, 13, 66, 15, 7, "│7           │"},
    {14, 14, 66, 15, 7, "│8           │"},
    {15, 15, 66, 15, 7, "│9           │"},
    {16, 16, 66, 15, 7, "└────────────┘"},
};

// After the labels: the boxes of the entry column and of the day to install, then their
// empty fields.
constexpr FrameText FIELD_BOXES[] = {
    {6, 6, 15, 15, 7, "┌───┐"},
    {7, 19, 15, 15, 7, "│   │"},
    {20, 20, 15, 15, 7, "└───┘"},
    {6, 6, 33, 15, 7, "┌──────┐"},
    {7, 7, 33, 15, 7, "│      │"},
    {8, 8, 33, 15, 7, "└──────┘"},
    {7, 19, 16, KEY_FG, KEY_BG, "   "},
    {7, 7, 34, KEY_FG, KEY_BG, "      "},
};

template <std::size_t N>
void draw(ConsoleState& s, const FrameText (&texts)[N]) {
    for (const FrameText& t : texts)
        for (int r = t.row; r <= t.last_row; ++r) put_at(s, r, t.col, t.fg, t.bg, utf8_to_cp437(t.text));
}

class OperationsMenu {
public:
    explicit OperationsMenu(ProgramContext& ctx) : s_(ctx) {}

    void run() {
        run_operations_start(s_);
        draw_screen();
        // Over the drawn menu, so that the message stands below it; but before the key box, so
        // that nobody types a key that cannot be checked.
        require_key_setting(s_.ctx.settings().operations_key_hash, "operations_key_hash");
        if (!operations_key_accepted()) end();
        entry_loop();
    }

private:
    [[noreturn]] void end() {
        locate(s_, 23, 2);
        s_.screen().line_end();
        s_.ctx.end_program(0);
    }

    void draw_screen() {
        TextScreen& sc = s_.screen();
        clear_screen(s_);
        draw(s_, FRAME);
        sc.set_foreground(15);
        // Header: today's date and the fixed title, yellow on blue.
        put_at(s_, 2, 3, 14, 1, s_.date_day + "-" + s_.date_month + "-" + s_.date_year);
        s_.center_text = "Tolvan";
        s_.center_width = 79;
        center_column(s_);
        put_at(s_, 3, static_cast<int>(s_.center_col), 14, 1, s_.center_text);
        draw(s_, WORK_AREA);
        // All nine cells are blanked before the first search, so that a search that fails
        // leaves no cell of the column showing what lay there before.
        for (int n = 1; n <= 9; ++n) blank_order_date(n);
        for (int n = 1; n <= 9; ++n) write_order_date(n);
        // Labels, then the field boxes.
        for (std::size_t i = 0; i < ENTRIES.size(); ++i)
            put_at(s_, ENTRIES[i].row, i == INSTALL_DAY ? 22 : 3, 0, 7, ENTRIES[i].label);
        draw(s_, FIELD_BOXES);
    }

    void blank_order_date(int n) { put_at(s_, 6 + n, 69, KEY_FG, KEY_BG, std::string(10, ' ')); }

    void write_order_date(int n) {
        std::string name = "ORDER" + std::to_string(n) + ".QUE";
        put_at(s_, 6 + n, 69, KEY_FG, KEY_BG, format_order_date(find_business_date(s_, name)));
    }

    void show_order_date(int n) {
        blank_order_date(n);
        write_order_date(n);
    }

    bool operations_key_accepted() {
        return ask_program_key(s_, 9, 29, OPERATIONS_KEY_LENGTH, s_.ctx.settings().operations_key_hash);
    }

    void show_prompt(const Entry& e) {
        put_at(s_, 23, 1, KEY_FG, KEY_BG, std::string(80, ' '));
        put_at(s_, 23, 2, KEY_FG, KEY_BG, utf8_to_cp437(e.prompt));
        s_.screen().set_colors(KEY_FG, KEY_BG);
    }

    void erase_field(std::size_t i) {
        if (i == INSTALL_DAY) put_at(s_, 7, 34, KEY_FG, KEY_BG, "      ");
        else put_at(s_, ENTRIES[i].row, 16, KEY_FG, KEY_BG, "   ");
    }

    void show_invalid() {
        put_at(s_, 23, 1, s_.screen().foreground(), s_.screen().background(), std::string(80, ' '));
        put_at(s_, 23, 1, 15, 4, " Invalido..." + std::string(68, ' '));
        s_.answer_key = s_.keyboard().wait();
        put_at(s_, 23, 1, 7, 0, std::string(80, ' '));
    }

    // Commands between one save and one restore of the text screen: one command as a rule,
    // the three steps of a day's installation together.
    void run_commands(const std::vector<std::string>& commands) {
        TextScreenBuffer saved;
        save_text_screen(s_.screen(), COPY_WITHOUT_RETRACE_WAIT, saved);
        for (auto& c : commands) s_.ctx.run_command(c);
        restore_text_screen(s_.screen(), COPY_WITHOUT_RETRACE_WAIT, saved);
    }

    static std::vector<std::string> texts(const std::vector<const char*>& v) { return {v.begin(), v.end()}; }

    // Four digits, a month 1-12 and a day 1-31. The text goes into command lines and a file
    // name, so nothing but digits is taken.
    static bool valid_day_entry(const std::string& t) {
        if (t.size() != 4) return false;
        for (char c : t)
            if (c < '0' || c > '9') return false;
        double month = text_to_number(t.substr(0, 2)), day = text_to_number(t.substr(2, 2));
        return month >= 1 && month <= 12 && day >= 1 && day <= 31;
    }

    void act(std::size_t i, double key, const std::string& typed) {
        const Entry& e = ENTRIES[i];
        switch (e.action) {
        case Action::f1_command:
            if (key != 59) return show_invalid();
            run_commands(texts(e.f1));
            break;
        case Action::f1_f2_report:
            if (key == 59) {
                run_commands(texts(e.f1));
            } else if (key == 60) {
                // The report and then the editor on it: each child gets the screen lent on its
                // own, so the report program's output is gone before the editor starts.
                for (const char* c : e.f2) run_commands({c});
            } else {
                return show_invalid();
            }
            break;
        case Action::install_day:
            if (!valid_day_entry(typed)) return show_invalid();
            run_commands({"UNBOX -O \\ORDERS\\ORDE" + typed + " ORDE" + typed + ".QUE",
                          "COPY ORDE" + typed + ".QUE ORDER1.QUE", "DEL ORDE" + typed + ".QUE"});
            break;
        case Action::accumulate: {
            double day = text_to_number(typed);
            if (day < 1 || day > 7) return show_invalid();
            run_commands({"ACUMFIL2 -F SALES -DW " + typed});
            break;
        }
        }
        if (e.order_file_shown_after) show_order_date(e.order_file_shown_after);
    }

    void entry_loop() {
        std::size_t i = 0;
        for (;;) {
            const Entry& e = ENTRIES[i];
            show_prompt(e);
            TextScreenBuffer warning_saved;
            if (e.action == Action::accumulate) {
                save_text_screen(s_.screen(), COPY_WITHOUT_RETRACE_WAIT, warning_saved);
                draw_accumulation_warning(s_);
                s_.screen().set_colors(KEY_FG, KEY_BG);
            }
            s_.col = i == INSTALL_DAY ? 35 : 17;
            s_.row = e.row;
            s_.max_len = i == INSTALL_DAY ? 4 : 1;
            s_.field_type = field_types::digits;
            s_.buffer.clear();
            double key = 0;
            edit_field(s_, s_.col, s_.row, s_.max_len, s_.buffer, key);
            s_.exit_code = key;
            if (e.action == Action::accumulate)
                restore_text_screen(s_.screen(), COPY_WITHOUT_RETRACE_WAIT, warning_saved);
            if (key == 27 || key == 72) {
                erase_field(i);
                if (i == 0) end();
                --i;
                continue;
            }
            if (key == 80) {
                erase_field(i);
                if (i + 1 == ENTRIES.size()) end();
                ++i;
                continue;
            }
            act(i, key, s_.buffer);
        }
    }

    ConsoleState s_;
};

}  // namespace

void operations_menu_main(ProgramContext& ctx) { OperationsMenu(ctx).run(); }

}  // namespace zevra
