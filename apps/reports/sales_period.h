#pragma once
// What the two ranking reports take from the daily totals: the sales period (the first and the
// last day with sales, and the month and day of the last one) and the information line that
// closes a ranking ("Información desde el ..., ... Dias de venta registrados.").
#include <string>

#include "records/record_file.h"
#include "reports/report_page.h"

namespace zevra {

struct SalesPeriod {
    int first_slot = 0;  // 0 when no day has sales
    int last_slot = 0;
    int last_month = 0;
    int last_day = 0;
};

// Scans the open VTATOT.QUE: slots 372 down to 1 for the last day whose gross sales are not 0,
// then 1 up to 372 for the first.
SalesPeriod find_sales_period(RecordFile& totals);

// The three-letter name of month 1 to 12 ("Ene" ... "Dic"); the empty text outside.
std::string month_name(int month);

// At column 13: the first sales day (without leading zeros, after its sign position), its month
// name, today's two-digit year, then the days count with "### Dias de venta registrados.".
void print_information_line(PrinterLine& line, int first_slot, int sale_days, const std::string& today_year);

}  // namespace zevra
