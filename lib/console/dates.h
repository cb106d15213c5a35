#pragma once
// The library's date routines. As all library routines they work on the ConsoleState fields:
// the caller sets the input field, calls, and reads the results.
#include "console/console_state.h"

namespace zevra {

constexpr const char* MONTH_NAMES = "EneFebMarAbrMayJunJulAgoSepOctNovDic";

// check_date -> date_year, date_month, date_day, date_invalid.
void split_and_check_date(ConsoleState& s);
// check_date (its characters 3-4) -> date_month = the month name; a month outside 1 to 12
// gives the empty text.
void month_abbreviation(ConsoleState& s);
// month_number -> date_month = the month name (empty outside 1 to 12).
void month_abbreviation_of_number(ConsoleState& s);
// A two-character header_year becomes four characters (pivot 80).
void widen_header_year(ConsoleState& s);
// day_number_date -> day_number (1 January 2000 is day 1).
void date_to_day_number(ConsoleState& s);
// day_number_date -> day_number, the year read as 1900 + its two digits (1 January 1972 is day 1).
void date_to_day_number_1972(ConsoleState& s);
// today_yymmdd and check_date, taken as numbers -> whole_years, the whole years from check_date
// to today (negative when check_date lies after today).
void whole_years_between(ConsoleState& s);

// Text comparison of the date checks: byte by byte, a prefix is the smaller.
bool text_below(std::string_view a, std::string_view b);

}  // namespace zevra
