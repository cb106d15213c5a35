#include "waiters/drop_waiter.h"

#include <algorithm>
#include <cmath>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/field_editor.h"
#include "console/form_screen.h"
#include "console/key_box.h"
#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/installation_lock.h"
#include "records/parameter_record.h"
#include "records/record_file.h"
#include "records/statistics_records.h"
#include "records/transaction.h"
#include "waiters/drop_log.h"

namespace zevra {

namespace {

constexpr const char* MAIN_MENU = "\\TOLZVR\\MNUZVR";
constexpr const char* NO_NUMBER = "    ";
constexpr int EMITTER_ROW = 8;
constexpr int RECEPTOR_ROW = 9;
constexpr int NUMBER_COL = 19;
constexpr int DAYS_CAP = 365;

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
    std::string image;  // the record as the screen showed it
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
    std::string emitter_image;
    int receptor_slot = 0;
    std::string receptor_image;
};

// The shade of the work area, "░".
std::string shade(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += utf8_to_cp437("░");
    return out;
}

[[noreturn]] void leave(DropWaiterProgram& p) { p.s.ctx.transfer(MAIN_MENU); }

void draw_entry_row(DropWaiterProgram& p, int row) {
    set_color_pair(p.s, 3);
    write_text_at(p.s, row, NUMBER_COL, NO_NUMBER);
    set_color_preset(p.s, 7, 0);
    write_text_at(p.s, row, 24, shade(54));
}

void show_number(DropWaiterProgram& p, int row, const std::string& number) {
    set_color_pair(p.s, 3);
    write_text_at(p.s, row, NUMBER_COL, number);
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
    for (const auto& label : LABELS) write_at(s, label);
    blank_both_rows(p);
}

void clear_warning_box(DropWaiterProgram& p) {
    set_color_preset(p.s, 7, 0);
    for (int row = 11; row <= 16; ++row) write_text_at(p.s, row, 18, shade(60));
}

WaiterMatch find_waiter(DropWaiterProgram& p, const std::string& number) {
    WaiterMatch m;
    // What the screen shows comes from the file as it is now, read whole between two writes of
    // other programs.
    InstallationLock lock(p.s.ctx, LockMode::shared);
    p.waiters.forget_cached_data();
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
        m.image = p.waiters.buffer();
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
    write_text_at(s, row, NUMBER_COL, number);
    write_text_at(s, row, 25, m.waiter_name);
    write_text_at(s, row, 51, render_template("#", {static_cast<double>(m.category)}));
    write_text_at(s, row, 54, render_template("###", {std::min<double>(m.annual_work_days, DAYS_CAP)}));
    write_text_at(s, row, 59, render_template("#,###,###.##", {m.annual_sales}));
}

// One number entry on its row; returns the exit key, the text in s.buffer.
double edit_number(DropWaiterProgram& p, int row, const std::string& number, const char* help) {
    ConsoleState& s = p.s;
    s.help_text = utf8_to_cp437(help);
    show_help_line(s);
    s.col = NUMBER_COL;
    s.row = row;
    s.max_len = 4;
    s.field_type = field_types::digits;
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
        p.emitter_image = m.image;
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
        p.receptor_image = m.image;
        return Step::confirmation;
    }
}

std::int16_t add_days(ProgramContext& ctx, std::int16_t a, std::int16_t b) {
    return guard(ctx, [&] { return to_int16(static_cast<double>(a) + static_cast<double>(b)); });
}

// A month without sales is skipped whole: its work days are not moved either.
bool month_moves(const WaiterStatsRecord& emitter, int m) { return emitter.month_sales[m] != 0; }

// The log holds the sales as 12 characters of number text, a negative figure with its sign.
bool fits_the_log(double sales) { return std::isfinite(sales) && sales > -1e11 && sales < 1e12; }

void overflow_unless(ProgramContext& ctx, bool fits, const char* what) {
    guard(ctx, [&] {
        if (!fits) raise_error(errors::OVERFLOW, what);
    });
}

// Sums that no field can hold end the program with error 6 (days past a 2-byte integer,
// sales that are no number or beyond a real, an annual figure the log cannot write). They are
// all worked out before anything is written, so that the error leaves both records, the log
// and the journal as they were instead of a removal half done until the next start rolls it back.
void check_sums(DropWaiterProgram& p, const WaiterStatsRecord& emitter, const WaiterStatsRecord& receptor) {
    ProgramContext& ctx = p.s.ctx;
    for (int m = 0; m < 12; ++m) {
        if (!month_moves(emitter, m)) continue;
        add_days(ctx, receptor.month_work_days[m], emitter.month_work_days[m]);
        overflow_unless(ctx, std::isfinite(receptor.month_sales[m] + emitter.month_sales[m]), "ventas del mes");
    }
    overflow_unless(ctx, std::isfinite(receptor.day_sales + emitter.day_sales), "ventas del día");
    overflow_unless(ctx, fits_the_log(p.emitter_sales), "ventas anuales");
}

enum class Recheck { both_as_shown, emitter_changed, receptor_changed };

// Under the lock, from the file: the two records must still be the ones the user confirmed.
Recheck recheck(DropWaiterProgram& p, WaiterStatsRecord& emitter, WaiterStatsRecord& receptor) {
    RecordFile& f = p.waiters;
    f.read(p.emitter_slot);
    if (f.buffer() != p.emitter_image) return Recheck::emitter_changed;
    emitter = WaiterStatsRecord::decode(f.buffer());
    f.read(p.receptor_slot);
    if (f.buffer() != p.receptor_image) return Recheck::receptor_changed;
    receptor = WaiterStatsRecord::decode(f.buffer());
    return Recheck::both_as_shown;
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

Recheck remove_waiter(DropWaiterProgram& p) {
    Transaction change(p.s.ctx);
    WaiterStatsRecord emitter, receptor;
    Recheck state = recheck(p, emitter, receptor);
    if (state != Recheck::both_as_shown) return state;
    check_sums(p, emitter, receptor);
    change.keep(WAITER_STATS_FILE, WAITER_STATS_RECORD_LENGTH, p.emitter_slot, 1);
    change.keep(WAITER_STATS_FILE, WAITER_STATS_RECORD_LENGTH, p.receptor_slot, 1);
    // The journal covers the very record the entry takes: the lock keeps the log as it is.
    const std::int64_t entry = drop_log_append_position(p.s);
    change.keep(DROP_LOG_FILE, DROP_LOG_RECORD_LENGTH, entry, 1);
    change.begin_writes();
    transfer_sales(p);
    append_drop_entry(p.s, entry, p.emitter_number, p.receptor_number, p.emitter_sales,
                      static_cast<float>(p.emitter_days));
    reset_waiter_slot(p);
    p.waiters.sync();
    change.commit();
    return state;
}

Step confirmation_step(DropWaiterProgram& p) {
    ConsoleState& s = p.s;
    set_color_preset(s, 14, 4);
    for (const auto& line : WARNING_BOX) write_at(s, line);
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
            const Recheck state = remove_waiter(p);
            // Another program changed one of the two since the screen showed them: nothing was
            // written, and the step of the one that changed refuses it as it refuses a free slot.
            if (state == Recheck::receptor_changed) {
                clear_warning_box(p);
                msg_invalid(s);
                return Step::receptor;
            }
            if (state == Recheck::emitter_changed) {
                clear_warning_box(p);
                msg_invalid(s);
                draw_entry_row(p, RECEPTOR_ROW);
                p.receptor_number = NO_NUMBER;
                show_number(p, RECEPTOR_ROW, p.receptor_number);
                return Step::emitter;
            }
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

    const std::string typed = ask_five_character_key(s);
    namespace f = parameter_fields;
    if (!key_matches(typed, parameter_text(s, f::manager_key.pos, f::manager_key.width))) leave(p);
    draw_removal_screen(p);
    run_removal_dialog(p);
}

}  // namespace zevra
