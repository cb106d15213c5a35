#include "operations/day_backup.h"

#include <array>
#include <cmath>

#include "console/number_format.h"
#include "console/screen.h"
#include "platform/event_log.h"
#include "operations/operations_screen.h"
#include "operations/order_files.h"
#include "records/record_file.h"

namespace zevra {

namespace {

constexpr int ACCUMULATION_KEY_LENGTH = 7;
// Days before month m in a year whose February has 30 days: floor(30.55 m - 29.95), exactly.
constexpr std::array<int, 12> DAYS_BEFORE = {0, 31, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336};
const std::array<const char*, 7> ARCHIVES = {"BACK-MO", "BACK-TU", "BACK-WE", "BACK-TH",
                                             "BACK-FR", "BACK-SA", "BACK-SU"};

}  // namespace

std::optional<int> weekday_of(int day, int month, int year) {
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    int k = month > 2 ? 1 : 0;
    int leap = month > 2 && year % 4 == 0 ? 1 : 0;
    // floor(365.25 y - 720272.25) in whole numbers: (1461 y - 2881089) / 4, rounded down.
    long long scaled = 1461LL * year - 2881089LL;
    long long years = scaled >= 0 ? scaled / 4 : -((-scaled + 3) / 4);
    long long n = years + DAYS_BEFORE[static_cast<std::size_t>(month - 1)] - 2 * k + day + leap - 10227;
    int w0 = static_cast<int>(((n % 7) + 7) % 7);
    if (w0 == 0) w0 = 7;
    return w0 == 1 ? 6 : w0 == 2 ? 7 : w0 - 2;
}

std::string weekday_archive_name(int weekday) { return ARCHIVES[static_cast<std::size_t>(weekday - 1)]; }

namespace {

class DayBackup {
public:
    explicit DayBackup(ProgramContext& ctx) : s_(ctx), order1_(ctx) {}

    void run() {
        run_operations_start(s_);
        require_key_setting(s_.ctx.settings().accumulation_key_hash, "accumulation_key_hash");
        order1_.open("ORDER1.QUE", ORDER_RECORD_LENGTH);
        if (key_accepted()) backup_and_accumulate();
        locate(s_, 23, 2);
        if (!failed_step_.empty()) report_failed_backup();
        s_.screen().line_end();
        s_.ctx.end_program(failed_step_.empty() ? 0 : 1);
    }

private:
    bool key_accepted() {
        clear_screen(s_);
        return ask_program_key(s_, 4, 28, ACCUMULATION_KEY_LENGTH, s_.ctx.settings().accumulation_key_hash, true);
    }

    void backup_and_accumulate() {
        auto date = find_business_date(s_, "ORDER1.QUE");
        if (!date) return;
        int month = static_cast<int>(text_to_number(date->mmddyy.substr(0, 2)));
        int day = static_cast<int>(text_to_number(date->mmddyy.substr(2, 2)));
        int year = 2000 + static_cast<int>(text_to_number(date->mmddyy.substr(4, 2)));
        auto weekday = weekday_of(day, month, year);
        if (!weekday) return;
        std::string f = weekday_archive_name(*weekday);
        std::string w = without_sign_position(*weekday);
        // Each step runs whatever became of the one before, as the old batch did: the day must
        // be accumulated even without its backup. But a backup that was not packed or not
        // copied is the installation's only one missing, and must not pass for done.
        struct Step {
            std::string command;
            bool makes_the_backup;
        };
        const Step steps[] = {
            {"DEL " + f + ".ZIP", false},
            {"BOXUP " + f + " ORDER1.QUE SALES SALES.XXX POS-B POS-B.XXX", true},
            {"COPY " + f + ".ZIP \\DDRIVE", true},
            {"DEL " + f + ".ZIP", false},
            {"ACUMFIL2 -F SALES -DW " + w, false},
        };
        for (const Step& step : steps) {
            int status = s_.ctx.run_command(step.command);
            if (status != 0 && step.makes_the_backup && failed_step_.empty()) {
                failed_step_ = step.command;
                failed_status_ = status;
            }
        }
    }

    // On the screen the step's command word, so that the line fits row 23; the log keeps the
    // whole command.
    void report_failed_backup() {
        const std::string status = " (estado " + std::to_string(failed_status_) + ")";
        s_.screen().write("Respaldo no hecho: falló " + failed_step_.substr(0, failed_step_.find(' ')) + status);
        append_event_log(s_.ctx.paths().program_dir(), s_.ctx.clock().now(), "ACCZVR",
                         "respaldo no hecho: falló " + failed_step_ + status);
    }

    std::string failed_step_;
    int failed_status_ = 0;

    ConsoleState s_;
    RecordFile order1_;
};

}  // namespace

void day_backup_main(ProgramContext& ctx) { DayBackup(ctx).run(); }

}  // namespace zevra
