#pragma once
// The POS order files ORDER1.QUE..ORDER9.QUE (128-byte records, written by the POS side) and
// the search for a file's business date: the first order marked "0" among records 100..500,
// then among 2..500, else the header's file date; each date checked as YYMMDD.
#include <optional>
#include <string>

#include "console/console_state.h"

namespace zevra {

constexpr int ORDER_RECORD_LENGTH = 128;

struct BusinessDate {
    std::string mmddyy;  // as the order file holds it
    std::string yymmdd;
    std::string year, month, day;  // two digits each
};

// Opens the file (a missing one is created empty), searches, closes it again. Uses the date
// check of the console state, whose date fields it overwrites.
std::optional<BusinessDate> find_business_date(ConsoleState& s, const std::string& file_name);

// "DD-MM-YYYY" (year widened with the pivot 80), or "No válido" (CP437) without a date.
std::string format_order_date(const std::optional<BusinessDate>& date);

}  // namespace zevra
