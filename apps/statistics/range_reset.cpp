/*
 * Empties the daily totals between two dates, again and again until the user leaves. After the
 * common start, the file opening and the manager key, the dialog moves a step number through day
 * and month of both ends and then the confirmation; Esc moves it one step back. The typed numbers
 * wait in an array indexed by step, and reset turns them into day slots and writes these in one
 * transaction. Nothing is written before the answer 1, and after a reset the dialog starts over at
 * the first day.
 */
#include "statistics/range_reset.h"

#include <optional>
#include <string>

#include "console/common_start.h"
#include "console/dates.h"
#include "console/error_handler.h"
#include "console/form_screen.h"
#include "console/key_field.h"
#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/statistics_records.h"
#include "records/transaction.h"
#include "statistics/statistics_files.h"

namespace zevra {

namespace {

// The form, in drawing order after the frame, the header and the shaded work area.
constexpr const char* SYSTEM_TITLE = "INTERFASE ZEVRA";
constexpr const char* PROGRAM_TITLE = "Inicializa Vtas Anuales";
constexpr ScreenText COLUMN_HEADS[] = {{6, 9, "DIA"}, {6, 13, "MES"}};  // 14 on 4
constexpr ScreenText RANGE_LABELS[] = {{7, 3, "DESDE"}, {8, 3, "HASTA"}};  // 15 on 7

// The warning stays up for the whole dialog; its first line is then repeated in white on blue.
constexpr int WARNING_COL = 24;
constexpr ScreenText WARNING_BOX[] = {
    {7, WARNING_COL, "┌────────────────────────────────────────┐"},
    {8, WARNING_COL, "│ CUIDADO!!!.. Este proceso es delicado. │"},
    {9, WARNING_COL, "│ Usted puede destruir información.      │"},
    {10, WARNING_COL, "│ Se recomienda obtener un respaldo.     │"},
    {11, WARNING_COL, "│ Este proceso inicializa el archivo de  │"},
    {12, WARNING_COL, "│ ventas anuales TOLZVR.                 │"},
    {13, WARNING_COL, "└────────────────────────────────────────┘"},
};
// Column 26 is the box column 24 plus the border and one blank, so this text falls exactly on the
// first line of the warning.
constexpr ScreenText WARNING_HIGHLIGHT = {8, 26, "CUIDADO!!!.. Este proceso es delicado."};

constexpr const char* CONFIRM_PROMPT = " <1> iniciar   <ESC> regresar   <C> cancelar";
// The prompt has 44 characters from column 2 and ends at column 45, so the answer is typed right
// after it.
constexpr int CONFIRM_COL = 46;
// The month box takes columns 14 and 15; after a gap the name's three places are 17 to 19, short
// of the warning at column 24.
constexpr int MONTH_NAME_COL = 17;

// The four entry steps, in the order the dialog goes through them.
struct EntryStep {
    int row;
    int col;
    const char* help;
    int maximum;
    bool is_month;
};
// The first four values index STEPS and the array of typed numbers, so all three must keep the
// same order. CONFIRMATION is 4, one past both, and must be handled before either is indexed.
enum Step { FROM_DAY, FROM_MONTH, TO_DAY, TO_MONTH, CONFIRMATION };
constexpr EntryStep STEPS[] = {
    {7, 10, " Inicia desde: Dia del mes.  De 01 a 31. ", 31, false},
    {7, 14, " Inicia desde: Mes.  01=Ene, 02=Feb, 03=Mar,...12=Dic.  ESC=regresar. ", 12, true},
    {8, 10, " Inicia hasta: Dia del mes.  De 01 a 31. ", 31, false},
    {8, 14, " Inicia hasta: Mes.  01=Ene, 02=Feb, 03=Mar,...12=Dic.  ESC=regresar. ", 12, true},
};

const Key ESC_KEY = Key::character(keys::ESC);

void normal_then_white(ConsoleState& s) {
    set_color_preset(s, 7, 0);
    set_color_white(s);
}

class RangeReset {
public:
    explicit RangeReset(ProgramContext& ctx) : s_(ctx), files_(ctx) {}

    void run() {
        run_common_start(s_, StartVariant::full, range_reset_error_handler(s_));
        files_.open_all();
        // The program has to end here on a refused key, as the form is drawn in the next step.
        if (!manager_key_accepted(s_)) s_.ctx.end_program(0);
        draw_screen();
        dialog();
        s_.ctx.end_program(0);
    }

private:
    void draw_screen() {
        draw_form_screen(s_, SYSTEM_TITLE, PROGRAM_TITLE);
        set_color_preset(s_, 14, 4);
        for (const auto& t : COLUMN_HEADS) write_at(s_, t);
        set_color_preset(s_, 15, 7);
        for (const auto& t : RANGE_LABELS) write_at(s_, t);
        for (const auto& step : STEPS) draw_date_box(step);
    }

    void draw_date_box(const EntryStep& step) {
        set_color_preset(s_, 14, 1);
        write_line_at(s_, step.row, step.col, "  ");
        // Only the months have a name beside the box; until one is entered, three shaded
        // characters hold its place.
        if (step.is_month) {
            set_color_preset(s_, 7, 0);
            write_line_at(s_, step.row, MONTH_NAME_COL, utf8_to_cp437("░░░"));
        }
    }

    void draw_warning() {
        set_color_preset(s_, 14, 4);
        for (const auto& t : WARNING_BOX) write_at(s_, t);
        // Comes after the box because it is written over its second row.
        set_color_preset(s_, 15, 1);
        write_at(s_, WARNING_HIGHLIGHT);
    }

    // The number of one step, shown back in its box; nothing when the user pressed Esc.
    std::optional<int> read_number(const EntryStep& step) {
        for (;;) {
            s_.help_text = step.help;
            show_help_line(s_);
            set_color_preset(s_, 14, 1);
            s_.row = step.row;
            s_.col = step.col;
            s_.max_len = 2;
            s_.field_type = field_types::digits;
            read_key_field(s_);
            normal_then_white(s_);
            // Esc is tested before the number, so leaving works even when the buffer holds
            // something invalid.
            if (s_.typed_key == ESC_KEY) return std::nullopt;
            double n = text_to_number(s_.buffer);
            if (n < 1 || n > step.maximum) {
                msg_invalid(s_);
                continue;
            }
            set_color_preset(s_, 14, 1);
            write_line_at(s_, step.row, step.col, render_template("##", {n}));
            return to_int(n);
        }
    }

    // The month goes in and the name comes out through fields of the console state: month_number
    // must be set before the call, and date_month read after it.
    void show_month_name(const EntryStep& step, int month) {
        s_.month_number = month;
        month_abbreviation_of_number(s_);
        set_color_preset(s_, 14, 1);
        write_line_at(s_, step.row, MONTH_NAME_COL, s_.date_month);
    }

    // Returns the answer: Esc, "1" or anything else.
    Key confirm() {
        normal_then_white(s_);
        clear_message_line_in_force(s_);
        set_color_preset(s_, 14, 4);
        write_line_at(s_, 23, 2, CONFIRM_PROMPT);
        set_color_preset(s_, 7, 0);
        s_.row = 23;
        s_.col = CONFIRM_COL;
        s_.max_len = 1;
        s_.field_type = field_types::any;
        read_key_field(s_);
        // The answer is the key itself, not the buffer, because Esc must be told apart from other
        // keys. It is copied before the message line is restored.
        Key answer = s_.typed_key;
        normal_then_white(s_);
        clear_message_line_in_force(s_);
        return answer;
    }

    // Runs as a small state machine: a valid number adds 1 to step, Esc takes 1 away, and Esc at
    // the first day leaves.
    void dialog() {
        draw_warning();
        int value[4] = {};
        int from = 0;
        int step = FROM_DAY;
        for (;;) {
            if (step == CONFIRMATION) {
                Key answer = confirm();
                // Esc reopens the last month with the other three numbers kept.
                if (answer == ESC_KEY) {
                    step = TO_MONTH;
                    continue;
                }
                // C and any other key but 1 end the dialog, and with it the program, without
                // writing.
                if (answer != Key::character('1')) return;
                // The arguments go month before day, the reverse of the order in which they were
                // typed.
                reset(value[FROM_MONTH], value[FROM_DAY], value[TO_MONTH], value[TO_DAY]);
                step = FROM_DAY;
                continue;
            }
            const EntryStep& entry = STEPS[step];
            std::optional<int> n = read_number(entry);
            if (!n) {
                if (step == FROM_DAY) return;
                --step;
                continue;
            }
            value[step] = *n;
            if (entry.is_month) show_month_name(entry, *n);
            // Month times 100 plus day puts dates in calendar order: 15 March is 315, and 31
            // January (131) comes before 1 February (201). Going back to change the first day
            // still passes through this step again, so from cannot stay outdated.
            if (step == FROM_MONTH) from = value[FROM_MONTH] * 100 + value[FROM_DAY];
            // With from at 315, an end of 10 March (310) is refused and the month asked again; Esc
            // then leads to the day. An equal end passes and means a single day.
            if (step == TO_MONTH && value[TO_MONTH] * 100 + value[TO_DAY] < from) {
                msg_invalid(s_);
                continue;
            }
            ++step;
        }
    }

    // Every slot between the two ends is written, those of days that no month has included;
    // the record is never read, so the bytes after the two totals go out as zeros.
    void reset(int from_month, int from_day, int to_month, int to_day) {
        const int first = day_slot(from_month, from_day);
        const int last = day_slot(to_month, to_day);
        const std::string empty = DayTotalsRecord{}.encode();
        std::string run;
        for (int slot = first; slot <= last; ++slot) run += empty;
        Transaction change(s_.ctx);
        // Both ends count, so slots 40 to 42 make 3 records. The range must be given to the
        // transaction before begin_writes, and it must match the run written below.
        change.keep(DAY_TOTALS_FILE, DAY_TOTALS_RECORD_LENGTH, first, last - first + 1);
        change.begin_writes();
        files_.days.write_run(first, run);
        // The records are forced to the disk before the commit, which closes the change.
        files_.days.sync();
        change.commit();
    }

    ConsoleState s_;
    StatisticsFiles files_;
};

}  // namespace

// Built on the program's console state and handed to the common start, ahead of the opening of the
// files.
ErrorHandler range_reset_error_handler(ConsoleState& s) {
    return make_error_handler(s, handler_variants::range_reset());
}

void range_reset_main(ProgramContext& ctx) {
    RangeReset program(ctx);
    program.run();
}

}  // namespace zevra
