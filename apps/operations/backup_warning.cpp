/*
 * Compares today's date with the date of the last backup and draws a full-screen notice when the
 * gap is large enough. The control file gives the end of the stamp file's name, and the stamp
 * gives the backup's date and time, so the two are read in that order. The date routines take
 * their input from the shared ConsoleState and leave their results there, so each result is copied
 * out before the next call overwrites it.
 */
#include "operations/backup_warning.h"

#include <array>
#include <string>

#include "console/common_start.h"
#include "console/dates.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/record_file.h"

namespace zevra {

namespace {

constexpr const char* CONTROL_FILE = "TOLVAN.PRU";
constexpr int CONTROL_RECORD_LENGTH = 72;
// Six characters of date and five of time, which run() reads at positions 1 and 7.
constexpr int STAMP_RECORD_LENGTH = 11;
constexpr const char* FALLBACK_DATE = "930101";
constexpr double WARNING_DAYS = 3;

// The notice, rows 7 to 18 from column 5, in drawing order.
const std::array<const char*, 12> NOTICE = {
    "┌───────────────────────────────────────────────────────────────────────┐",
    "│                                                                       │",
    "│                                                                       │",
    "│                                                                       │",
    "│  AVISO IMPORTANTE:                      El último respaldo que usted  │",
    "│  Respalde su información!!!.            realizó fué el:               │",
    "│  La falla de un equipo no es grave      ┌──────────────────────────┐  │",
    "│  si tiene respaldados sus datos.        │     xx-xxx-xx  hh:mm     │  │",
    "│  Evite recapturar meses de trabajo.     └──────────────────────────┘  │",
    "│                                                                       │",
    "│  Comuniquese con nosotros si tiene alguna duda de como respaldar....  │",
    "└───────────────────────────────────────────────────────────────────────┘",
};

// A name built from record bytes: the old system ended a name at its first zero byte and
// ignored trailing blanks, so a control file of zero bytes names plain "FECHA".
std::string file_name_from(const std::string& text) {
    // Without a zero byte, find gives npos and substr keeps the whole text: "FECHA01  " becomes
    // "FECHA01". Cutting comes first, so blanks just before the zero byte go too.
    std::string name = text.substr(0, text.find('\0'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

struct ShownDate {
    std::string yymmdd, day, month, year;
};

class BackupWarning {
public:
    explicit BackupWarning(ProgramContext& ctx) : s_(ctx), control_(ctx), stamp_(ctx) {}

    void run() {
        run_common_start(s_, StartVariant::backup_warning);
        ShownDate today = checked_date(s_.today_yymmdd);
        control_.open(CONTROL_FILE, CONTROL_RECORD_LENGTH);
        control_.read(1);
        // Positions 9 to 12 of the first control record complete the file name.
        stamp_.open(file_name_from("FECHA" + control_.text(9, 4)), STAMP_RECORD_LENGTH);
        stamp_.read(1);
        ShownDate backup = checked_date(stamp_.text(1, 6));
        std::string backup_time = stamp_.text(7, 5);
        // A backup three days old gives 3 and brings the notice, one two days old gives 2 and does
        // not. A stamp later than today gives a negative number, so nothing is shown.
        double days = day_number(today.yymmdd) - day_number(backup.yymmdd);
        if (days >= WARNING_DAYS) show_warning(today, backup, backup_time, days);
        s_.ctx.end_program(0);
    }

private:
    // An invalid date is replaced by FALLBACK_DATE and split again, for today and the backup
    // alike. If both are invalid, the difference is 0 and no notice appears.
    ShownDate checked_date(const std::string& yymmdd) {
        s_.check_date = yymmdd;
        split_and_check_date(s_);
        if (s_.date_invalid != 0) {
            s_.check_date = FALLBACK_DATE;
            split_and_check_date(s_);
        }
        month_abbreviation(s_);
        // The date comes from check_date, not from the argument, so the day count uses the
        // fallback whenever the parts shown do.
        return ShownDate{s_.check_date, s_.date_day, s_.date_month, s_.date_year};
    }

    // Returns a copy of the shared day_number, so two calls can stand in one subtraction.
    double day_number(const std::string& yymmdd) {
        s_.day_number_date = yymmdd;
        date_to_day_number(s_);
        return s_.day_number;
    }

    // The text must already be CP437: accented literals go through utf8_to_cp437 first, plain
    // ASCII ones need no conversion.
    void put(int row, int col, const std::string& cp437_text) { write_line_at(s_, row, col, cp437_text); }

    void show_warning(const ShownDate& today, const ShownDate& backup, const std::string& time, double days) {
        TextScreen& sc = s_.screen();
        clear_screen(s_);
        draw_form_frame(s_);  // lines in 14 on 0, the band of rows 2-3 in 1 on 1
        sc.set_colors(14, 1);
        put(2, 3, today.day + "-" + today.month + "-" + today.year);
        s_.center_text = "SISTEMAS DE OPERACION";
        s_.center_width = 79;
        center_column(s_);
        put(2, static_cast<int>(s_.center_col), s_.center_text);
        put(3, 3, utf8_to_cp437("Fecha de último respaldo"));
        draw_rights_line(s_);
        sc.set_colors(7, 0);
        s_.fill_first_row = 5;
        s_.fill_last_row = 21;
        s_.fill_col = 2;
        s_.fill_width = 78;
        fill_background(s_);
        sc.set_colors(7, 4);
        int row = 7;
        for (const char* line : NOTICE) put(row++, 5, utf8_to_cp437(line));
        sc.set_foreground(1);
        // Paints over the 26 columns inside the small box, which hide the "xx-xxx-xx  hh:mm"
        // pattern before the real date and time are written there.
        put(14, 48, std::string(26, '\xDB'));
        sc.set_colors(30, 1);
        put(14, 53, backup.day + "-" + backup.month + "-" + backup.year);
        put(14, 64, time);
        put(9, 10, render_template(utf8_to_cp437("La última fecha en que respaldó sus archivos fué hace: #### DIAS"), {days}));
        sc.set_colors(14, 1);
        // The same words already stand here as part of NOTICE; writing them again changes only
        // their colours.
        put(11, 8, "AVISO IMPORTANTE:");
        sc.set_colors(14, 4);
        for (int i = 0; i < 3; ++i) sc.bell();
        put(23, 2, "ENTER para continuar ");
        // Holds the notice on the screen until a key comes; which key it was is not tested.
        s_.answer_key = s_.keyboard().wait();
        sc.set_colors(7, 0);
    }

    ConsoleState s_;
    RecordFile control_;
    RecordFile stamp_;
};

}  // namespace

void backup_warning_main(ProgramContext& ctx) { BackupWarning(ctx).run(); }

}  // namespace zevra
