#pragma once
// The steps most programs begin with: install the error handler, read the colour record and the
// parameter record, trim the company name, take today's date and prepare the header date. Each
// program names its variant; the variants differ only in which steps they run.
#include "console/console_state.h"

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

// `handler` is installed first when the variant installs one (ignored otherwise).
void run_common_start(ConsoleState& s, StartVariant variant, ErrorHandler handler = {});

// The parameter record's field as text, from the open PRMPLU.QUE buffer.
std::string parameter_text(const ConsoleState& s, int pos, int width);

}  // namespace zevra
