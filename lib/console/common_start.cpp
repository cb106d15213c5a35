/*
 * Brings a program's shared ConsoleState to its starting point. run_common_start looks up the row
 * of switches for the variant and works through the steps in a fixed order, rolling back an
 * interrupted change for every variant before a record is read. Later steps use what earlier ones
 * left in the state: the company name comes from the parameter record's buffer, the header date
 * from check_date and date_invalid.
 */
#include "console/common_start.h"

#include "console/dates.h"
#include "records/transaction.h"

namespace zevra {

namespace {

// What each variant runs of the seven steps.
struct StartSteps {
    bool install_handler;
    bool clear_screen;
    bool colour_record;     // step 2
    bool parameter_record;  // step 3
    bool company_name;      // step 4
    bool today;             // steps 5 and 6
    enum class HeaderDate { none, with_fallback, as_checked, own_fallback } header_date;  // step 7
};

using HeaderDate = StartSteps::HeaderDate;

// The values in each row follow the field order of StartSteps, so a field added or moved there
// shifts the meaning of all six rows.
StartSteps steps_of(StartVariant variant) {
    switch (variant) {
    case StartVariant::full: return {true, false, true, true, true, true, HeaderDate::with_fallback};
    case StartVariant::menu: return {false, false, true, true, true, true, HeaderDate::with_fallback};
    case StartVariant::gate: return {false, true, true, true, false, false, HeaderDate::none};
    case StartVariant::operations: return {true, false, false, false, false, true, HeaderDate::as_checked};
    case StartVariant::backup_warning: return {false, false, false, false, false, true, HeaderDate::own_fallback};
    case StartVariant::access_prompt: return {false, false, false, true, false, false, HeaderDate::none};
    }
    // A value outside the enumerators gets every switch off and HeaderDate::none, which leaves
    // only the rollback.
    return {};
}

// The second remainder keeps a negative value within 0 to 99 too: 2005 gives "05", -1 gives "99".
std::string two_digits(int value) {
    int v = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// The header shows this when today's date fails its check (a clock never gives such a date).
constexpr const char* FALLBACK_DAY = "01";
constexpr const char* FALLBACK_MONTH = "Jun";
constexpr const char* FALLBACK_YEAR = "93";
// The backup warning takes a failing today as this date instead.
constexpr const char* BACKUP_WARNING_FALLBACK_DATE = "930101";

// month_abbreviation takes the month from check_date and overwrites the digits in date_month with
// letters, so it must run before the copy below.
void header_from_checked_date(ConsoleState& s) {
    month_abbreviation(s);
    s.header_day = s.date_day;
    s.header_month = s.date_month;
    s.header_year = s.date_year;
}

}  // namespace

std::string trim_company_name(std::string_view company_name) {
    for (std::size_t p = company_name.size(); p > 0; --p)
        if (company_name[p - 1] != ' ') return std::string(company_name.substr(0, p));
    return std::string(company_name);
}

void run_common_start(ConsoleState& s, StartVariant variant, ErrorHandler handler) {
    const StartSteps steps = steps_of(variant);
    if (steps.install_handler && handler) s.ctx.install_handler(std::move(handler));
    // Before anything is read: a change that another program left half done must not be seen.
    roll_back_interrupted_change(s.ctx);
    if (steps.clear_screen) s.screen().clear();
    if (steps.colour_record) {
        s.colour_file.open(COLOUR_FILE, COLOUR_RECORD_LENGTH);
        s.colour_file.read(1);
        s.colour_text = s.colour_file.buffer();
    }
    if (steps.parameter_record) {
        // It holds both keys in plain text, as its format demands.
        s.parameter_file.open_keys(PARAMETER_FILE, PARAMETER_RECORD_LENGTH);
        s.parameter_file.read(1);
    }
    if (steps.company_name) s.company = trim_company_name(parameter_text(s, parameter_fields::company_name));
    if (steps.today) {
        DateTime now = s.ctx.clock().now();
        s.today_yymmdd = two_digits(now.year) + two_digits(now.month) + two_digits(now.day);
        s.check_date = s.today_yymmdd;
        split_and_check_date(s);
    }
    switch (steps.header_date) {
    case HeaderDate::none: break;
    case HeaderDate::with_fallback:
        if (s.date_invalid == 1) {
            // Only the header takes this fallback; today_yymmdd and check_date keep the failed
            // date, and date_invalid stays 1.
            s.header_day = FALLBACK_DAY;
            s.header_month = FALLBACK_MONTH;
            s.header_year = FALLBACK_YEAR;
        } else {
            header_from_checked_date(s);
        }
        break;
    // date_invalid is not tested here, so a month outside 1 to 12 leaves header_month empty.
    case HeaderDate::as_checked: header_from_checked_date(s); break;
    case HeaderDate::own_fallback:
        if (s.date_invalid == 1) {
            // Here today itself is replaced. The second check sets date_invalid back to 0 and
            // refills the date parts, so the header becomes 01, Ene, 93.
            s.today_yymmdd = BACKUP_WARNING_FALLBACK_DATE;
            s.check_date = s.today_yymmdd;
            split_and_check_date(s);
        }
        header_from_checked_date(s);
        break;
    }
}

std::string parameter_text(const ConsoleState& s, int pos, int width) { return s.parameter_file.text(pos, width); }

std::string parameter_text(const ConsoleState& s, FieldPos field) { return parameter_text(s, field.pos, field.width); }

}  // namespace zevra
