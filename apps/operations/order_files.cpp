/*
 * Finds the business date of a POS order file and formats it for display. find_business_date takes
 * a candidate from a marked order or the header, and checked passes it through the date fields of
 * the shared ConsoleState.
 */
#include "operations/order_files.h"

#include "console/dates.h"
#include "platform/cp437.h"
#include "records/record_file.h"

namespace zevra {

namespace {

std::optional<BusinessDate> checked(ConsoleState& s, const std::string& mmddyy) {
    BusinessDate d;
    d.mmddyy = mmddyy;
    // The six characters are turned from MMDDYY to YYMMDD: "123197" becomes "971231".
    d.yymmdd = mmddyy.substr(4, 2) + mmddyy.substr(0, 2) + mmddyy.substr(2, 2);
    s.check_date = d.yymmdd;
    split_and_check_date(s);
    if (s.date_invalid != 0) return std::nullopt;
    d.year = s.date_year;
    d.month = s.date_month;
    d.day = s.date_day;
    return d;
}

}  // namespace

std::optional<BusinessDate> find_business_date(ConsoleState& s, const std::string& file_name) {
    RecordFile file(s.ctx);
    file.open(file_name, ORDER_RECORD_LENGTH);
    auto marked = [&](int first) -> std::optional<std::string> {
        for (int r = first; r <= 500; ++r) {
            file.read(r);
            if (file.text(9, 1) == "0") return file.text(10, 6);
        }
        return std::nullopt;
    };
    std::optional<BusinessDate> found;
    auto order_date = marked(100);
    if (!order_date) order_date = marked(2);
    if (order_date) found = checked(s, *order_date);
    // The header date serves both when no order is marked and when the marked date fails the
    // check; a failed date does not resume the scan.
    if (!found) {
        file.read(1);
        found = checked(s, file.text(41, 6));
    }
    file.close();
    return found;
}

std::string format_order_date(const std::optional<BusinessDate>& date) {
    if (!date) return utf8_to_cp437("No válido");
    // Year "05" gives 2005 and year "80" gives 1980.
    std::string century = text_below(date->year, "80") ? "20" : "19";
    return date->day + "-" + date->month + "-" + century + date->year;
}

}  // namespace zevra
