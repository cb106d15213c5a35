/*
 * Overwrites the waiter, daily and PLU statistics with empty records, after the manager key and a
 * single confirming keystroke. Control runs from the common start through opening the files, the
 * key, the warning screen and the confirmation to three passes, one per file, inside one
 * transaction. A refused key or any answer but 1 skips the passes and leads to the main menu just
 * as a finished close does. The opened files and the console state belong to one object that lives
 * for the whole run.
 */
#include "statistics/annual_close.h"

#include <string>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/form_screen.h"
#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/statistics_records.h"
#include "records/transaction.h"
#include "statistics/statistics_files.h"

namespace zevra {

namespace {

constexpr const char* SYSTEM_TITLE = "SISTEMA ZEVRA";
constexpr const char* PROGRAM_TITLE = "Cierre anual";

// The box only advises: nothing compares today's date with January 1.
constexpr int WARNING_COL = 16;
constexpr ScreenText WARNING_BOX[] = {
    {8, WARNING_COL, "┌─────────────────────────────────────────────┐"},
    {9, WARNING_COL, "│ El cierre anual se debe ejecutar el dia 1   │"},
    {10, WARNING_COL, "│ de enero del año.                           │"},
    {11, WARNING_COL, "│ Este proceso borrará toda la estadística    │"},
    {12, WARNING_COL, "│ de ventas de meseros, plus y anuales.       │"},
    {13, WARNING_COL, "│ Obtenga un respaldo de su información antes │"},
    {14, WARNING_COL, "│ de iniciar este proceso.                    │"},
    {15, WARNING_COL, "└─────────────────────────────────────────────┘"},
};

constexpr const char* CONFIRM_PROMPT = " <1> para iniciar ";
// The longest progress message has 64 characters and starts at column 2, so it ends at column 65
// and leaves the percentage at column 70 untouched.
constexpr int PROGRESS_COL = 70;
constexpr int PROGRESS_PAIR = 3;

// The preset comes first because it sets both colours; white then changes the foreground left by
// it.
void normal_then_white(ConsoleState& s) {
    set_color_preset(s, 7, 0);
    set_color_white(s);
}

class AnnualClose {
public:
    explicit AnnualClose(ProgramContext& ctx) : s_(ctx), files_(ctx) {}

    void run() {
        run_common_start(s_, StartVariant::full, annual_close_error_handler(s_));
        files_.open_all();
        // The key guards the drawing as well as the writing: when it is refused, not even the
        // warning appears.
        if (manager_key_accepted(s_)) {
            draw_screen();
            close_year();
        }
        back_to_main_menu();
    }

private:
    void draw_screen() {
        draw_form_screen(s_, SYSTEM_TITLE, PROGRAM_TITLE);
        set_color_grey(s_);
        draw_warning();
    }

    void draw_warning() {
        set_color_grey(s_);
        set_color_preset(s_, 14, 4);
        for (const auto& t : WARNING_BOX) write_at(s_, t);
        set_color_preset(s_, 7, 0);
    }

    // Takes one keystroke without Enter. Only the character 1 is a yes; Esc, Enter or another key
    // leaves the statistics as they are.
    bool confirmed() {
        normal_then_white(s_);
        clear_message_line_in_force(s_);
        set_color_preset(s_, 14, 4);
        locate(s_, 23, 2);
        write_text(s_, CONFIRM_PROMPT);
        Key key = s_.keyboard().wait();
        normal_then_white(s_);
        return key == Key::character('1');
    }

    void close_year() {
        if (!confirmed()) return;
        // One pass per file, in this order; the record type's defaults are its empty values.
        struct Pass {
            const char* message;  // UTF-8
            RecordFile& file;
            const char* name;
            int slots;
            std::string empty_record;
        };
        Pass passes[] = {
            {"Inicializando archivo estadística de meseros...Favor de esperar.", files_.waiters, WAITER_STATS_FILE,
             WAITER_SLOTS, WaiterStatsRecord{}.encode()},
            {"Inicializando archivo estadística de ventas...Favor de esperar.", files_.days, DAY_TOTALS_FILE,
             DAY_SLOTS, DayTotalsRecord{}.encode()},
            {"Inicializando archivo estadística de plus...Favor de esperar.", files_.plus, PLU_STATS_FILE,
             PLU_SLOTS, PluStatsRecord{}.encode()},
        };
        // The three files are emptied together or not at all.
        Transaction change(s_.ctx);
        // The transaction is told of all three files before begin_writes, and commit follows the
        // last pass. Committing inside the loop would split the close into separate changes.
        for (auto& pass : passes) change.fill(pass.name, 1, pass.slots, pass.empty_record);
        change.begin_writes();
        for (auto& pass : passes) run_pass(pass.message, pass.file, pass.slots, pass.empty_record);
        change.commit();
    }

    // Records past the slot count, if the file has any, are left as they are: nothing is cut.
    void run_pass(const char* message, RecordFile& file, int slots, const std::string& empty_record) {
        normal_then_white(s_);
        clear_message_line_in_force(s_);
        set_color_pair(s_, PROGRESS_PAIR);
        write_line_at(s_, 23, 2, utf8_to_cp437(message));
        std::string run;
        // The final size is known, slots times the record length, so the string is allocated once
        // and not regrown while the records are added.
        run.reserve(static_cast<std::size_t>(slots) * empty_record.size());
        for (int i = 1; i <= slots; ++i) {
            set_color_pair(s_, PROGRESS_PAIR);
            // The factor 100.0 makes the division a floating one: slot 1 of 300 shows 0.33, where
            // whole numbers would give 0. The percentage counts records put together in memory,
            // since the file is written after the loop.
            write_line_at(s_, 23, PROGRESS_COL, render_template("###.##", {i * 100.0 / slots}));
            normal_then_white(s_);
            run += empty_record;
        }
        // Record numbers start at 1, and the whole file goes out in one write.
        file.write_run(1, run);
        // The 100.00 on the screen must mean the records are on the disk.
        file.sync();
    }

    // A missing main menu raises 53 here, which the handler turns into a silent end.
    void back_to_main_menu() {
        guard(s_.ctx, [&] { s_.ctx.transfer(MAIN_MENU_PROGRAM); });
    }

    ConsoleState s_;
    StatisticsFiles files_;
};

}  // namespace

// Handed to the common start before the statistics files are opened, so it is in place when they
// are.
ErrorHandler annual_close_error_handler(ConsoleState& s) {
    return make_error_handler(s, handler_variants::annual_close());
}

void annual_close_main(ProgramContext& ctx) {
    // The object stays alive until run ends, and with it the console state whose reference the
    // handler was made from.
    AnnualClose program(ctx);
    program.run();
}

}  // namespace zevra
