#pragma once
// The steps most programs begin with, always in this order:
//   1. install the program's error handler, so that every later step is covered;
//   2. open COLORS.ZVR (40-byte records) and read record 1, the colour record;
//   3. open PRMPLU.QUE (128-byte records) and read record 1, the parameter record;
//   4. the company name without its trailing blanks;
//   5. today's date as YYMMDD from the clock, copied into check_date;
//   6. the check of that date (split_and_check_date);
//   7. the header date: day, month name and year, or the fallback date when today failed.
// Each program names its variant; the variants differ only in which steps they run.
#include <string_view>

#include "console/console_state.h"
#include "records/parameter_record.h"

namespace zevra {

enum class StartVariant {
    // All seven steps, with the handler given (the common one, or the program's own variant):
    // PLUZVR, WTRZVR, DRPZVR, SETZVR, DLGZVR, KEYZVR, ANUZVR, YRIZVR, YRCZVR.
    full,
    // Steps 2 to 7, no handler: MNUZVR.
    menu,
    // Clears the screen, then steps 2 and 3 only: TOLZVR.
    gate,
    // The handler given, then steps 5 and 6 and the month name without the fallback date:
    // OPSZVR, ACCZVR.
    operations,
    // Steps 5 and 6 with its own fallback date, then the month name; no handler: BKWZVR.
    backup_warning,
    // Step 3 only: PWDZVR.
    access_prompt,
};

// `handler` is installed first when the variant installs one (ignored otherwise; an empty
// handler installs none).
void run_common_start(ConsoleState& s, StartVariant variant, ErrorHandler handler = {});

// The company name of the headers: the name without its trailing blanks, but a name of blanks
// only stays as it is. Zero bytes are not blanks.
std::string trim_company_name(std::string_view company_name);

// The parameter record's field as text, from the open PRMPLU.QUE buffer.
std::string parameter_text(const ConsoleState& s, int pos, int width);
std::string parameter_text(const ConsoleState& s, FieldPos field);

}  // namespace zevra
