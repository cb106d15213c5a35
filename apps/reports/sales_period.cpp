/*
 * Finds the first and last day slots with sales by scanning the daily totals from both ends, and
 * prints the information line from a slot and a days count that the caller supplies.
 */
#include "reports/sales_period.h"

#include "console/dates.h"
#include "console/number_format.h"
#include "platform/cp437.h"
#include "records/statistics_records.h"

namespace zevra {

namespace {

constexpr int INFORMATION_COLUMN = 13;
const std::string INFORMATION_SINCE = utf8_to_cp437("Información desde el ");
const char* const SALE_DAYS_TEMPLATE = "### Dias de venta registrados.";

}  // namespace

SalesPeriod find_sales_period(RecordFile& totals) {
    SalesPeriod p;
    for (int slot = DAY_SLOTS; slot >= 1; --slot) {
        totals.read(slot);
        if (totals.real(1) != 0) {
            p.last_slot = slot;
            break;
        }
    }
    for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
        totals.read(slot);
        if (totals.real(1) != 0) {
            p.first_slot = slot;
            break;
        }
    }
    // Without sales both scans leave 0 and these two are still worked out from slot 0, so callers
    // test last_slot before using them.
    p.last_month = slot_month(p.last_slot);
    p.last_day = slot_day(p.last_slot);
    return p;
}

std::string month_name(int month) {
    if (month < 1 || month > 12) return {};
    // Month 3 takes three characters from offset 6. Without the range check, month 0 would give a
    // huge offset and substr would throw.
    return std::string(MONTH_NAMES).substr(static_cast<std::size_t>(3 * (month - 1)), 3);
}

void print_information_line(PrinterLine& line, int first_slot, int sale_days, const std::string& today_year) {
    line.move_to(INFORMATION_COLUMN);
    line.text(INFORMATION_SINCE + number_to_text(slot_day(first_slot)) + "-" + month_name(slot_month(first_slot)) +
              "-" + today_year + ".  ");
    line.number(SALE_DAYS_TEMPLATE, {static_cast<double>(sale_days)});
    line.end_line();
}

}  // namespace zevra
