/*
 * Adds up a year of daily totals by month and prints them as a day grid followed by monthly
 * summary rows. run loads the daily totals and blanks the results records, then
 * print_annual_report calls accumulate, which must fill the month arrays before the print methods
 * read them. Page headers come from print_annual_header, handed to pages_ as a callback. The
 * average, average variation and courtesy share rows also store their figures in the results file,
 * one record per row.
 */
#include "reports/annual_report.h"

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/installation_lock.h"
#include "records/parameter_record.h"
#include "records/statistics_records.h"

namespace zevra {

namespace {

// The screen text of the program.
const char* const TITLE = "IMPRIMIENDO VENTAS";

// The page header, in printing order.
constexpr int HEADER_RULE_COLUMN = 5;
constexpr int HEADER_RULE_LENGTH = 73;
constexpr int HEADER_DATE_COLUMN = 6;
constexpr int HEADER_PAGE_COLUMN = 69;
const char* const PAGE_TEMPLATE = "HOJA: ###";
constexpr int HEADER_TITLE_COLUMN = 16;
const char* const HEADER_TITLE = "VENTAS ANUALES";
constexpr int HEADER_CENTRE_WIDTH = 73;
constexpr int HEADER_SYSTEM_COLUMN = 6;
const char* const HEADER_SYSTEM = "SISTEMA ZEVRA";
constexpr int HEADER_REPORT_COLUMN = 58;
const char* const HEADER_REPORT = "VENTAS BRUTAS       ";
// Each line is 132 characters wide. The January cell begins at column 13, which is what
// cell_column(1) returns, so a change to the box layout needs the same change there.
const std::string BOX_LINES[3] = {
    utf8_to_cp437("       ╒═══╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╕"),
    utf8_to_cp437("       │DIA│   ENE   │   FEB   │   MAR   │   ABR   │   MAY   │   JUN   │   JUL   │   AGO   │   SEP   │   OCT   │   NOV   │   DIC   │"),
    utf8_to_cp437("       └───┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┘"),
};

// The body.
constexpr int DAY_NUMBER_COLUMN = 9;
const char* const DAY_TEMPLATE = "##";
constexpr int RULE_COLUMN = 11;
// From column 11 this length ends at column 132, under the right edge of the box.
constexpr int RULE_LENGTH = 122;
const std::string RULE_CHAR = utf8_to_cp437("─");

const char* const NET_SALES = "VENTA NETA";
const char* const VAT = "+IVA      ";
const char* const NET_WITH_VAT = "NETA C/IVA";
const char* const COURTESIES = "+CORTESIAS";
const char* const GROSS_SALES = "VENTA BRUT";
const char* const SALE_DAYS = "DIAS/VENTA";
const char* const AVERAGE = "PROMED/MES";
const char* const AVERAGE_VARIATION = "%VAR/MES  ";
const char* const COURTESY_SHARE = "%CORTESIAS";
const char* const COURTESY_VARIATION = "%VAR/CORT ";

// These three templates are nine characters wide, like the month cells of the box, so figures keep
// the same right edge whichever template is chosen.
const char* const PLAIN = "#########";
const char* const GROUPED = "#,###,###";
const char* const PERCENT = " ####.##%";
// A grid value above this no longer fits the grouped template.
constexpr double GRID_LIMIT = 9999999;
// The totals and summary rows change template earlier, so that a total of a million and more
// prints in full digits.
constexpr double TOTALS_LIMIT = 999999.99;

// Month m's cell begins at 10m + 3 (the monthly totals row one column later, after its mode).
int cell_column(int month) { return 10 * month + 3; }

std::string repeated(const std::string& glyph, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += glyph;
    return out;
}

}  // namespace

bool day_exists(int month, int day) {
    if (day < 1 || day > 31 || month < 1 || month > 12) return false;
    if (month == 2) return day <= 29;
    if (month == 4 || month == 6 || month == 9 || month == 11) return day <= 30;
    return true;
}

std::string result_slot_text(double value) {
    std::string text = number_to_text(value, 8);
    // A small fraction with all its digits comes in the exponent form ("3.333333333333333E-02"
    // for a courtesy share of 0.0333 %), and the cut to the slot would drop the exponent and
    // store a value a hundred times too big. It is kept in the plain form, whose cut only loses
    // the last digits.
    const std::size_t e = text.find('E');
    // Character 0 is kept as the sign position and the digits are collected from character 1 on.
    // For " 3.333333333333333E-02" the result starts " .0333".
    if (e != std::string::npos && text[e + 1] == '-') {
        std::string digits;
        for (std::size_t i = 1; i < e; ++i)
            if (text[i] != '.') digits.push_back(text[i]);
        // One zero fewer than the exponent, because the digit that stood before the point now
        // follows it: E-02 needs one zero, E-03 two.
        const int zeros = std::stoi(text.substr(e + 2)) - 1;
        text = text.substr(0, 1) + "." + std::string(static_cast<std::size_t>(zeros), '0') + digits;
    }
    // This both cuts and pads, so the text is exactly one slot wide and store_result can replace a
    // slot without shifting the months after it.
    text.resize(RESULT_SLOT_WIDTH, ' ');
    return text;
}

// The header callback captures this, so it is tied to this one object; the deleted copy operations
// keep it from being carried into another report.
AnnualReport::AnnualReport(ProgramContext& ctx)
    : ctx_(ctx), s_(ctx), totals_(ctx), results_(ctx), line_(ctx),
      pages_{line_, [this](PrinterLine& line, int page) { print_annual_header(line, page); }} {}

void annual_report_main(ProgramContext& ctx) { AnnualReport(ctx).run(); }

void AnnualReport::run() {
    run_common_start(s_, StartVariant::full, make_error_handler(s_, handler_variants::annual_report()));
    line_.set_width(REPORT_LINE_WIDTH);
    vat_percent_ = static_cast<float>(text_to_number(parameter_text(s_, parameter_fields::vat_percent)));
    open_day_totals();
    // This must come before the printing, which reads these records back and fills in single
    // slots.
    reset_result_lines();
    start_annual_report();
    ctx_.end_program(0);
}

void AnnualReport::open_day_totals() {
    read_whole_files(ctx_, {{totals_, DAY_TOTALS_FILE, DAY_TOTALS_RECORD_LENGTH}});
}

// The print methods store a value only for months that have one, so blanking the records first
// keeps figures of an earlier run from staying in the skipped slots.
void AnnualReport::reset_result_lines() {
    results_.open(RESULTS_FILE, RESULTS_RECORD_LENGTH);
    for (int n = 1; n <= RESULTS_RECORDS; ++n) {
        results_.buffer().assign(RESULTS_RECORD_LENGTH, ' ');
        results_.write(n);
    }
    results_.close();
}

// Leaves the file open on purpose: write_result_line with the same record number must follow, as
// it writes the changed line back and closes the file.
void AnnualReport::read_result_line(int record) {
    results_.open(RESULTS_FILE, RESULTS_RECORD_LENGTH);
    results_.read(record);
    result_line_ = results_.buffer();
}

void AnnualReport::write_result_line(int record) {
    results_.buffer() = result_line_;
    results_.write(record);
    results_.close();
}

// Month 1 fills offsets 0 to 14 and month 12 offsets 165 to 179. The line must have been loaded by
// read_result_line before.
void AnnualReport::store_result(int month, double value) {
    result_line_.replace(static_cast<std::size_t>(RESULT_SLOT_WIDTH * (month - 1)), RESULT_SLOT_WIDTH,
                         result_slot_text(value));
}

void AnnualReport::start_annual_report() {
    set_color_preset(s_, 15, 7);
    write_line_at(s_, 20, 3, TITLE);
    set_color_preset(s_, 7, 0);
    print_annual_report();
}

// Clears the paging state and the month arrays, then reads one record per existing day. Days of
// 100, 0 and 250 give a month gross of 350 and two sale days.
void AnnualReport::accumulate() {
    pages_.state = ReportPageState{};
    for (auto& month : day_grid_) month.fill(0);
    month_gross_.fill(0);
    month_courtesies_.fill(0);
    sale_days_.fill(0);
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            // Slots of days that do not exist are never read, so whatever they hold cannot reach a
            // total, and their grid cells stay 0 and print blank.
            if (!day_exists(m, d)) continue;
            totals_.read(day_slot(m, d));
            const double gross = totals_.real(1);
            month_gross_[m] += gross;
            month_courtesies_[m] += totals_.real(9);
            day_grid_[m][d] = gross;
            // A negative gross also counts as a day of sale, since the test is for anything other
            // than 0.
            if (gross != 0) {
                sale_days_[m] += 1;
                day_grid_[m][32] += gross;
            }
        }
    }
}

// The rows after the day grid do not go through next_report_line, so each one adds itself to
// line_count. That count has to be complete before fill_last_page runs.
void AnnualReport::print_annual_report() {
    accumulate();
    print_day_lines();
    print_month_totals();
    print_rule();
    line_.end_line();
    pages_.state.line_count += 1;
    print_summary_rows();
    print_rule();
    line_.mode(print_mode::CONDENSED);
    line_.end_line();
    pages_.state.line_count += 1;
    print_sale_days();
    print_averages();
    print_average_variations();
    print_courtesy_shares();
    print_courtesy_variations();
    line_.mode(print_mode::CONDENSED);
    line_.text(" ");
    line_.end_line();
    pages_.state.line_count += 1;
    fill_last_page(pages_);
}

void AnnualReport::print_annual_header(PrinterLine& line, int page_number) {
    // Mode 8 stays on for the date line.
    line.mode(print_mode::EMPHASIZED);
    line.move_to(HEADER_RULE_COLUMN);
    line.text(std::string(HEADER_RULE_LENGTH, '\xCD'));  // "═"
    line.end_line();

    line.move_to(HEADER_DATE_COLUMN);
    line.text("FECHA: " + s_.header_day + "-" + s_.header_month + "-" + s_.header_year);
    line.move_to(HEADER_PAGE_COLUMN);
    line.number(PAGE_TEMPLATE, {static_cast<double>(page_number)});
    line.end_line();

    line.mode(print_mode::DOUBLE_WIDTH_EMPHASIZED);
    line.move_to(HEADER_TITLE_COLUMN);
    line.text(HEADER_TITLE);
    line.end_line();

    // Centred over the 73 columns of the rule, which begins 4 columns in.
    const int centre = (HEADER_CENTRE_WIDTH - static_cast<int>(s_.company.size())) / 2 + 1;
    line.mode(print_mode::NORMAL);
    // A company name of 20 characters gives a centre of 27 and is printed from column 31, leaving
    // 26 columns of the rule on its left and 27 on its right.
    line.move_to(centre + 4);
    line.text(s_.company);
    line.end_line();

    line.move_to(HEADER_SYSTEM_COLUMN);
    line.text(HEADER_SYSTEM);
    line.move_to(HEADER_REPORT_COLUMN);
    line.text(HEADER_REPORT);
    // Condensed print is switched on before the line ends because the box lines that follow are
    // 132 characters wide.
    line.mode(print_mode::CONDENSED);
    line.text(" ");
    line.end_line();

    line.text(BOX_LINES[0]);
    line.end_line();
    line.text(BOX_LINES[1]);
    line.end_line();
    line.text(BOX_LINES[2]);
    line.mode(print_mode::CONDENSED);
    line.text(" ");
    line.end_line();
}

void AnnualReport::print_grid_cell(int month, double value) {
    if (value == 0) return;
    line_.move_to(cell_column(month));
    // 9,999,999 fills the grouped template exactly; 10,000,000 is printed as plain digits.
    line_.number(value > GRID_LIMIT ? PLAIN : GROUPED, {value});
}

// Takes a column instead of a month because the monthly totals row is shifted by one. A value of
// 1,000,000 prints as 1000000 here, while print_grid_cell would still group it.
void AnnualReport::print_summary_cell(int column, double value) {
    if (value == 0) return;
    line_.move_to(column);
    line_.number(value > TOTALS_LIMIT ? PLAIN : GROUPED, {value});
}

// Unlike the other cell methods this one prints a 0 too, so its callers skip empty months
// themselves.
void AnnualReport::print_percent_cell(int month, double value) {
    line_.move_to(cell_column(month));
    line_.number(PERCENT, {value});
}

// Prints 31 lines whatever the months hold; a day without sales still gets its number.
void AnnualReport::print_day_lines() {
    for (int d = 1; d <= 31; ++d) {
        next_report_line(pages_);
        line_.move_to(DAY_NUMBER_COLUMN);
        line_.number(DAY_TEMPLATE, {static_cast<double>(d)});
        for (int m = 1; m <= 12; ++m) print_grid_cell(m, day_grid_[m][d]);
        line_.text(" ");
        line_.end_line();
    }
}

void AnnualReport::print_month_totals() {
    // The "!" of the mode takes the first column, so each total starts one column further on
    // to sit under its month.
    line_.mode(print_mode::CONDENSED_DOUBLE_STRIKE);
    for (int m = 1; m <= 12; ++m) print_summary_cell(cell_column(m) + 1, day_grid_[m][32]);
    line_.text(" ");
    line_.end_line();
    pages_.state.line_count += 1;
}

// Leaves the line open so that the caller can change the print mode before ending it. The caller
// also counts the line.
void AnnualReport::print_rule() {
    line_.move_to(RULE_COLUMN);
    line_.text(repeated(RULE_CHAR, RULE_LENGTH));
}

void AnnualReport::print_summary_rows() {
    const double v = vat_percent_;
    struct Row {
        const char* label;
        double (*value)(double gross, double courtesies, double vat);
    };
    // The rows add up from top to bottom. With gross 1260, courtesies 100 and VAT 16, they print
    // 1000, 160, 1160, 100 and 1260. The lambdas are held as plain function pointers and cannot
    // capture, which is why the VAT percentage is passed as an argument.
    static const Row rows[] = {
        {NET_SALES, [](double g, double c, double vat) { return (g - c) / (vat / 100 + 1); }},
        {VAT, [](double g, double c, double vat) { return vat * ((g - c) / (vat / 100 + 1)) / 100; }},
        {NET_WITH_VAT, [](double g, double c, double) { return g - c; }},
        {COURTESIES, [](double, double c, double) { return c; }},
        {GROSS_SALES, [](double g, double, double) { return g; }},
    };
    for (const Row& row : rows) {
        line_.text(row.label);
        for (int m = 1; m <= 12; ++m)
            print_summary_cell(cell_column(m), row.value(month_gross_[m], month_courtesies_[m], v));
        line_.text(" ");
        line_.end_line();
        pages_.state.line_count += 1;
    }
}

void AnnualReport::print_sale_days() {
    line_.text(SALE_DAYS);
    for (int m = 1; m <= 12; ++m) {
        if (sale_days_[m] == 0) continue;
        line_.move_to(cell_column(m));
        line_.number(PLAIN, {static_cast<double>(sale_days_[m])});
    }
    line_.end_line();
    pages_.state.line_count += 1;
}

// The 0 for a month without sale days avoids a division by zero and tells print_average_variations
// that there is nothing to compare.
double AnnualReport::average(int month) const {
    return sale_days_[month] == 0 ? 0 : month_gross_[month] / sale_days_[month];
}

void AnnualReport::print_averages() {
    read_result_line(1);
    line_.text(AVERAGE);
    // A month with days of sale shows its average even when it comes to 0.
    for (int m = 1; m <= 12; ++m) {
        if (sale_days_[m] == 0) continue;
        const double a = average(m);
        line_.move_to(cell_column(m));
        line_.number(GROUPED, {a});
        store_result(m, a);
    }
    write_result_line(1);
    line_.end_line();
    pages_.state.line_count += 1;
}

// Starts at February because January has no earlier month in the data. Averages of 200 and then
// 250 print 25.00% under the later month.
void AnnualReport::print_average_variations() {
    read_result_line(2);
    line_.text(AVERAGE_VARIATION);
    for (int m = 2; m <= 12; ++m) {
        const double before = average(m - 1);
        const double now = average(m);
        // A month without an average blanks its own cell and the next month's; the comparison does
        // not reach back to an earlier month.
        if (before == 0 || now == 0) continue;
        const double r = (now - before) / before;
        // Equal averages leave both the printed cell and the stored slot blank.
        if (r == 0) continue;
        print_percent_cell(m, r * 100);
        store_result(m, r * 100);
    }
    write_result_line(2);
    line_.end_line();
    pages_.state.line_count += 1;
}

void AnnualReport::print_courtesy_shares() {
    read_result_line(3);
    line_.text(COURTESY_SHARE);
    for (int m = 1; m <= 12; ++m) {
        const double g = month_gross_[m];
        // Courtesies of 50 on a gross of 2000 give 2.5. A month with no gross yields 0, which the
        // next line skips.
        const double p = g == 0 ? 0 : month_courtesies_[m] * 100 / g;
        if (p == 0) continue;
        print_percent_cell(m, p);
        store_result(m, p);
    }
    write_result_line(3);
    line_.end_line();
    pages_.state.line_count += 1;
}

// Compares the courtesy amounts themselves, not their share of the gross: 80 followed by 60 prints
// -25.00%. This row is only printed, so no results record is opened for it.
void AnnualReport::print_courtesy_variations() {
    line_.text(COURTESY_VARIATION);
    for (int m = 2; m <= 12; ++m) {
        const double before = month_courtesies_[m - 1];
        const double now = month_courtesies_[m];
        if (before == 0 || now == 0) continue;
        const double r = (now - before) / before;
        if (r == 0) continue;
        print_percent_cell(m, r * 100);
    }
    line_.end_line();
    pages_.state.line_count += 1;
}

}  // namespace zevra
