#include "waiters/drop_waiter.h"

#include <algorithm>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/field_editor.h"
#include "console/form_screen.h"
#include "console/key_box.h"
#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/parameter_record.h"
#include "records/record_file.h"
#include "records/statistics_records.h"
#include "waiters/drop_log.h"
#include "waiters/removal_journal.h"

namespace zevra {

namespace {

constexpr const char* MAIN_MENU = "\\TOLZVR\\MNUZVR";
constexpr const char* NO_NUMBER = "    ";
constexpr int EMITTER_ROW = 8;
constexpr int RECEPTOR_ROW = 9;
constexpr int NUMBER_COL = 19;
constexpr int DAYS_CAP = 365;

struct ScreenText {
    int row;
    int col;
    const char* text;  // UTF-8
};

// The removal screen's labels, in colour pair 2.
constexpr ScreenText LABELS[] = {
    {8, 2, "MESERO EMISOR   "},
    {9, 2, "MESERO RECEPTOR "},
    {7, 25, "   NOMBRE DEL MESERO    "},
    {7, 51, "C"},
    {7, 54, " DT"},
    {7, 59, "VTAS ANUALES"},
};

// The warning before the confirmation, yellow on red.
constexpr ScreenText WARNING_BOX[] = {
    {12, 18, "┌─────────────────────────────────────────────┐"},
    {13, 18, "│ CUIDADO: El sistema acumulará la venta del  │"},
    {14, 18, "│          mesero emisor en la del mesero     │"},
    {15, 18, "│          receptor, y dará de baja al emisor.│"},
    {16, 18, "└─────────────────────────────────────────────┘"},
};

constexpr const char* EMITTER_HELP = " Número de mesero que transferirá sus ventas y se dará de baja.";
constexpr const char* RECEPTOR_HELP = " Mesero que recibirá las ventas.  Se acumularán a las que tiene.";

struct WaiterMatch {
    bool found = false;
    int slot = 0;
    bool free_slot = false;
    std::string waiter_name;
    int category = 0;
    double annual_work_days = 0;
    double annual_sales = 0;
};

enum class Step { emitter, receptor, confirmation };

struct DropWaiterProgram {
    explicit DropWaiterProgram(ProgramContext& ctx) : s(ctx), waiters(ctx), day_totals(ctx) {}

    ConsoleState s;
    RecordFile waiters;
    RecordFile day_totals;
    std::string emitter_number = NO_NUMBER;
    std::string receptor_number = NO_NUMBER;
    int emitter_slot = 0;
    double emitter_sales = 0;
    double emitter_days = 0;  // capped at 365, as shown and logged
    int receptor_slot = 0;
};

// The shade of the work area, "░".
std::string shade(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += utf8_to_cp437("░");
    return out;
}

void write_at(ConsoleState& s, int row, int col, std::string_view cp437_text) {
    locate(s, row, col);
    write_text(s, cp437_text);
}

[[noreturn]] void leave(DropWaiterProgram& p) { p.s.ctx.transfer(MAIN_MENU); }

void draw_entry_row(DropWaiterProgram& p, int row) {
    set_color_pair(p.s, 3);
    write_at(p.s, row, NUMBER_COL, NO_NUMBER);
    set_color_preset(p.s, 7, 0);
    write_at(p.s, row, 24, shade(54));
}

void show_number(DropWaiterProgram& p, int row, const std::string& number) {
    set_color_pair(p.s, 3);
    write_at(p.s, row, NUMBER_COL, number);
}

void blank_both_rows(DropWaiterProgram& p) {
    draw_entry_row(p, EMITTER_ROW);
    draw_entry_row(p, RECEPTOR_ROW);
    p.emitter_number = NO_NUMBER;
    p.receptor_number = NO_NUMBER;
    show_number(p, EMITTER_ROW, p.emitter_number);
    show_number(p, RECEPTOR_ROW, p.receptor_number);
}

void draw_removal_screen(DropWaiterProgram& p) {
    ConsoleState& s = p.s;
    draw_form_screen(s, "SISTEMA ZEVRA", "Baja de Meseros");
    set_color_pair(s, 2);
    for (const auto& label : LABELS) write_at(s, label.row, label.col, utf8_to_cp437(label.text));
    blank_both_rows(p);
}

void clear_warning_box(DropWaiterProgram& p) {
    set_color_preset(p.s, 7, 0);
    for (int row = 11; row <= 16; ++row) write_at(p.s, row, 18, shade(60));
}

WaiterMatch find_waiter(DropWaiterProgram& p, const std::string& number) {
    WaiterMatch m;
    for (int r = 1; r <= WAITER_SLOTS; ++r) {
        p.waiters.read(r);
        WaiterStatsRecord w = WaiterStatsRecord::decode(p.waiters.buffer());
        // The field always holds 4 characters, so a shorter entry never matches.
        if (w.waiter_number != number) continue;
        m.found = true;
        m.slot = r;
        m.free_slot = !w.in_use();
        m.waiter_name = w.waiter_name;
        m.category = w.category;
        for (int month = 0; month < 12; ++month) {
            m.annual_work_days += w.month_work_days[month];
            m.annual_sales += w.month_sales[month];
        }
        return m;
    }
    return m;
}

void show_match(DropWaiterProgram& p, int row, const std::string& number, const WaiterMatch& m) {
    ConsoleState& s = p.s;
    set_color_pair(s, 3);
    write_at(s, row, NUMBER_COL, number);
    write_at(s, row, 25, m.waiter_name);
    write_at(s, row, 51, render_template("#", {static_cast<double>(m.category)}));
    write_at(s, row, 54, render_template("###", {std::min<double>(m.annual_work_days, DAYS_CAP)}));
    write_at(s, row, 59, render_template("#,###,###.##", {m.annual_sales}));
}

// One number entry on its row; returns the exit key, the text in s.buffer.
double edit_number(DropWaiterProgram& p, int row, const std::string& number, const char* help) {
    ConsoleState& s = p.s;
    s.help_text = utf8_to_cp437(help);
    show_help_line(s);
    s.col = NUMBER_COL;
    s.row = row;
    s.max_len = 4;
    s.field_type = 1;
    s.buffer = blank_field_as_empty(number);
    double key = 0;
    edit_field(s, s.col, s.row, s.max_len, s.buffer, key);
    s.exit_code = key;
    return key;
}

bool leaves_step(double key) { return key == keys::ESC || key == scan::UP; }

Step emitter_step(DropWaiterProgram& p) {
    for (;;) {
        double key = edit_number(p, EMITTER_ROW, p.emitter_number, EMITTER_HELP);
        if (leaves_step(key)) leave(p);
        if (p.s.buffer.empty()) {
            msg_invalid(p.s);
            continue;
        }
        p.emitter_number = p.s.buffer;
        WaiterMatch m = find_waiter(p, p.emitter_number);
        if (!m.found) {
            msg_not_found(p.s);
            continue;
        }
        // A free slot has nothing to hand over and must not be logged as a waiter.
        if (m.free_slot) {
            msg_invalid(p.s);
            continue;
        }
        m.annual_work_days = std::min<double>(m.annual_work_days, DAYS_CAP);
        show_match(p, EMITTER_ROW, p.emitter_number, m);
        p.emitter_slot = m.slot;
        p.emitter_sales = m.annual_sales;
        p.emitter_days = m.annual_work_days;
        return Step::receptor;
    }
}

Step receptor_step(DropWaiterProgram& p) {
    for (;;) {
        double key = edit_number(p, RECEPTOR_ROW, p.receptor_number, RECEPTOR_HELP);
        if (leaves_step(key)) {
            draw_removal_screen(p);
            return Step::emitter;
        }
        if (p.s.buffer.empty()) {
            msg_invalid(p.s);
            continue;
        }
        p.receptor_number = p.s.buffer;
        WaiterMatch m = find_waiter(p, p.receptor_number);
        if (!m.found) {
            msg_not_found(p.s);
            continue;
        }
        // The transfer needs two different records in use: the emitter's own record would be
        // credited and then freed, a free slot would receive sales nobody sees.
        if (m.free_slot || m.slot == p.emitter_slot) {
            msg_invalid(p.s);
            continue;
        }
        show_match(p, RECEPTOR_ROW, p.receptor_number, m);
        p.receptor_slot = m.slot;
        return Step::confirmation;
    }
}

std::int16_t add_days(ProgramContext& ctx, std::int16_t a, std::int16_t b) {
    return guard(ctx, [&] { return to_int16(static_cast<double>(a) + static_cast<double>(b)); });
}

// A month without sales is skipped whole: its work days are not moved either.
bool month_moves(const WaiterStatsRecord& emitter, int m) { return emitter.month_sales[m] != 0; }

// The days of a month that no 2-byte integer can hold end the program with error 6. They are
// added up before anything is written, so that the error leaves both records, the log and the
// journal as they were instead of a removal half done until the next start rolls it back.
void check_day_sums(DropWaiterProgram& p) {
    RecordFile& f = p.waiters;
    f.read(p.emitter_slot);
    const WaiterStatsRecord emitter = WaiterStatsRecord::decode(f.buffer());
    f.read(p.receptor_slot);
    const WaiterStatsRecord receptor = WaiterStatsRecord::decode(f.buffer());
    for (int m = 0; m < 12; ++m)
        if (month_moves(emitter, m)) add_days(p.s.ctx, receptor.month_work_days[m], emitter.month_work_days[m]);
}

void transfer_sales(DropWaiterProgram& p) {
    RecordFile& f = p.waiters;
    for (int m = 0; m < 12; ++m) {
        f.read(p.emitter_slot);
        WaiterStatsRecord emitter = WaiterStatsRecord::decode(f.buffer());
        if (!month_moves(emitter, m)) continue;
        f.read(p.receptor_slot);
        WaiterStatsRecord receptor = WaiterStatsRecord::decode(f.buffer());
        receptor.month_work_days[m] =
            add_days(p.s.ctx, receptor.month_work_days[m], emitter.month_work_days[m]);
        receptor.month_sales[m] += emitter.month_sales[m];
        f.buffer() = receptor.encode();
        f.write(p.receptor_slot);
    }
    f.read(p.emitter_slot);
    double emitter_day_sales = WaiterStatsRecord::decode(f.buffer()).day_sales;
    f.read(p.receptor_slot);
    WaiterStatsRecord receptor = WaiterStatsRecord::decode(f.buffer());
    receptor.day_sales += emitter_day_sales;
    f.buffer() = receptor.encode();
    f.write(p.receptor_slot);
}

void reset_waiter_slot(DropWaiterProgram& p) {
    p.waiters.buffer() = empty_waiter_stats_image();
    p.waiters.write(p.emitter_slot);
}

void remove_waiter(DropWaiterProgram& p) {
    ProgramContext& ctx = p.s.ctx;
    check_day_sums(p);
    begin_removal(ctx, p.waiters, p.emitter_slot, p.receptor_slot);
    transfer_sales(p);
    append_drop_entry(p.s, p.emitter_number, p.receptor_number, p.emitter_sales,
                      static_cast<float>(p.emitter_days));
    reset_waiter_slot(p);
    p.waiters.sync();
    end_removal(ctx);
}

Step confirmation_step(DropWaiterProgram& p) {
    ConsoleState& s = p.s;
    set_color_preset(s, 14, 4);
    for (const auto& line : WARNING_BOX) write_at(s, line.row, line.col, utf8_to_cp437(line.text));
    for (;;) {
        set_color_preset(s, 7, 0);
        ask_transmit_key(s);
        const Key answer = s.answer_key;
        if (answer == Key::character(keys::ESC)) {
            clear_warning_box(p);
            return Step::receptor;
        }
        if (answer == Key::character('C')) {
            clear_warning_box(p);
            blank_both_rows(p);
            return Step::emitter;
        }
        if (answer == Key::character('1')) {
            remove_waiter(p);
            beep(s);
            clear_warning_box(p);
            blank_both_rows(p);
            return Step::emitter;
        }
        msg_invalid(s);
    }
}

[[noreturn]] void run_removal_dialog(DropWaiterProgram& p) {
    Step step = Step::emitter;
    for (;;) {
        switch (step) {
            case Step::emitter: step = emitter_step(p); break;
            case Step::receptor: step = receptor_step(p); break;
            case Step::confirmation: step = confirmation_step(p); break;
        }
    }
}

}  // namespace

void drop_waiter_main(ProgramContext& ctx) {
    DropWaiterProgram p(ctx);
    ConsoleState& s = p.s;
    run_common_start(s, StartVariant::full, common_error_handler(s));
    p.waiters.open(WAITER_STATS_FILE, WAITER_STATS_RECORD_LENGTH);
    // Opened so that a missing file is created empty; the removal does not touch it.
    p.day_totals.open(DAY_TOTALS_FILE, DAY_TOTALS_RECORD_LENGTH);
    // Before anything else: a removal that was cut short must not stay half done.
    roll_back_interrupted_removal(ctx, p.waiters);

    const std::string typed = ask_five_character_key(s);
    namespace f = parameter_fields;
    if (!key_matches(typed, parameter_text(s, f::manager_key.pos, f::manager_key.width))) leave(p);
    draw_removal_screen(p);
    run_removal_dialog(p);
}

}  // namespace zevra
