/*
 * Reads the settings and both statistics files, finds the last day with sales, and then prints the
 * food and the beverage section in two runs. Each run takes the year, month and day in turn
 * through the one work file (build, sort, load) into tables_, and then walks the three tables side
 * by side, row by row. The period search has to come first, since last_month_ selects the figures
 * in the passes as well as in the look-ups. Look-ups leave their result in found_, from which both
 * the detail lines and the totals are taken.
 */
#include "reports/plu_ranking.h"

#include <cmath>
#include <utility>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "records/installation_lock.h"
#include "records/parameter_record.h"
#include "reports/sales_period.h"

namespace zevra {

namespace {

// The screen texts of the program, in the order they appear.
const char* const TITLE = "IMPRIMIENDO VENTAS POR PLU";
// The single # takes the period number, the rest the percentage of PLU slots gone through.
const char* const PROGRESS_TEMPLATE = "# ###.#%";

// The printed labels.
const char* const FOOD_TITLE = "ALIMENTOS";
// The two blanks bring it to the nine characters of the food title.
const char* const BEVERAGE_TITLE = "BEBIDAS  ";
const char* const TOTALS_LABEL = "TOTALES:";
const char* const AMOUNT_TEMPLATE = "##,###,###";

// The detail line: the position, then the day, month and year blocks.
constexpr RankColumn DAY_BLOCK[] = {
    {RankField::code, 7},
    {RankField::name, 13, 18},
    {RankField::value, 31, 0, "####"},
    {RankField::amount, 35, 0, AMOUNT_TEMPLATE, NumberFit::above_9999999},
};
constexpr RankColumn MONTH_BLOCK[] = {
    {RankField::code, 46},
    {RankField::name, 52, 18},
    {RankField::value, 70, 0, "#####"},
    {RankField::amount, 75, 0, AMOUNT_TEMPLATE, NumberFit::above_9999999},
    {RankField::days, 86, 0, "##"},
};
constexpr RankColumn YEAR_BLOCK[] = {
    {RankField::code, 89},
    {RankField::name, 95, 18},
    {RankField::value, 113, 0, "######"},
    {RankField::amount, 119, 0, AMOUNT_TEMPLATE, NumberFit::above_9999999},
    {RankField::days, 130, 0, "###"},
};
const RankLineLayout DETAIL_LINE{{RankField::position, 3, 0, "###"}, {DAY_BLOCK, MONTH_BLOCK, YEAR_BLOCK}, " "};

// A figure whose bytes are no number (a damaged record) counts as nothing sold, so that one bad
// record cannot turn the rankings and the totals into garbage.
double figure(double v) { return std::isfinite(v) ? v : 0.0; }

// The first character as a digit from 1 to 9; an empty code, a leading "0" or anything else gives
// 0. So "31200" is 3 and "04711" is 0.
int super_category(const std::string& code) {
    char c = code.empty() ? ' ' : code[0];
    return c >= '1' && c <= '9' ? c - '0' : 0;
}

}  // namespace

// The header callback reads header_dates_ at the moment it is called, so find_sales_period must
// have filled them before the first page header is printed. The tables get all their RANK_ROWS
// rows here and are never resized; rows are reached by plain index.
PluRanking::PluRanking(ProgramContext& ctx, PluRankingOptions options)
    : ctx_(ctx), options_(options), s_(ctx), totals_(ctx), plus_(ctx), work_(ctx, RankFileKind::plu), line_(ctx),
      pages_{line_, [this](PrinterLine& line, int page) {
                 print_ranking_header(line, plu_ranking_layout(), header_dates_, page);
             }},
      tables_(3, RankingTable(RANK_ROWS)) {}

void PluRanking::run() {
    run_common_start(s_, StartVariant::full, common_error_handler(s_));
    line_.set_width(REPORT_LINE_WIDTH);
    read_settings();
    read_whole_files(ctx_, {{totals_, DAY_TOTALS_FILE, DAY_TOTALS_RECORD_LENGTH},
                            {plus_, PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH}});
    clear_tables();
    run_plu_report();
    ctx_.end_program(0);
}

void plu_ranking_main(ProgramContext& ctx) { PluRanking(ctx).run(); }

void PluRanking::read_settings() {
    using namespace parameter_fields;
    top_n_ = text_to_number(parameter_text(s_, max_plus_per_class.pos, max_plus_per_class.width));
    page_break_per_class_ = parameter_text(s_, page_break_per_class.pos, page_break_per_class.width);
    class_vector_ = parameter_text(s_, class_vector.pos, class_vector.width);
    work_.drive = parameter_text(s_, hard_disk_drive.pos, hard_disk_drive.width)[0];
    // Two characters from offset 5 of the date text; substr throws if the text is shorter than
    // that offset.
    statistics_year_ = parameter_text(s_, statistics_date.pos, statistics_date.width).substr(5, 2);
}

void PluRanking::clear_tables() {
    for (auto& table : tables_)
        for (auto& row : table) row = RankingRow{};
}

// The zevra:: prefix is needed because this method hides the free function of the same name. A
// last_slot_ of 0 means no sales, and the header then gets no month name.
void PluRanking::find_sales_period() {
    const SalesPeriod period = zevra::find_sales_period(totals_);
    first_slot_ = period.first_slot;
    last_slot_ = period.last_slot;
    last_month_ = period.last_month;
    last_day_ = period.last_day;
    header_dates_ = RankingHeaderDates{s_.header_day, s_.header_month, s_.header_year, s_.company,
                                       two_digit_form(last_day_), last_slot_ ? month_name(last_month_) : "",
                                       statistics_year_};
}

void PluRanking::run_plu_report() {
    find_sales_period();
    // Nothing below may run without a sales month: last_month_ - 1 is used as an index into the
    // monthly figures.
    if (last_slot_ == 0) {
        msg_no_sales(s_);
        return;
    }
    set_color_preset(s_, 15, 7);
    locate(s_, 20, 3);
    write_line(s_, TITLE);
    set_color_preset(s_, 7, 0);

    rank_three_periods(RankOrder::plu_food_first);
    pages_.state = ReportPageState{};
    // A blank equals neither "A" nor "B", so the first row of a section always counts as a change
    // of class and opens it.
    previous_class_.assign(1, ' ');
    print_plu_section(false);

    clear_tables();
    rank_three_periods(RankOrder::plu_beverage_first);
    print_plu_section(true);

    fill_last_page(pages_);
}

// The periods share one work file, so each must be loaded before the next is started. The day
// comes last, which leaves the sorted day ranking on the work drive under the work file's name.
void PluRanking::rank_three_periods(RankOrder order) {
    for (int period : {PERIOD_YEAR, PERIOD_MONTH, PERIOD_DAY}) {
        build_plu_sort_file(period);
        sort_rank_file(work_, order);
        load_rankings(period);
    }
}

void PluRanking::show_progress(int period, int record) {
    // The figure shows tenths of a percent, so it changes every third record; the same text
    // written again over itself would change nothing on the screen. record / 30 percent is
    // never halfway between two tenths, so rounding half up is the template's rounding.
    const int tenths = (2000 * record + PLU_SLOTS) / (2 * PLU_SLOTS);
    // With 3000 slots, record 1 gives (2000 + 3000) / 6000 = 0 tenths, records 2 to 4 give 1 and
    // record 5 gives 2, so most records return here without touching the screen.
    if (period == shown_period_ && tenths == shown_tenths_) return;
    shown_period_ = period;
    shown_tenths_ = tenths;
    s_.screen().set_colors(15, 0);
    locate(s_, 20, 68);
    write_line(s_, render_template(PROGRESS_TEMPLATE, {static_cast<double>(period), record * 100.0 / PLU_SLOTS}));
    s_.screen().set_colors(7, 0);
}

// The units a period is ranked by. The year adds January up to the last month with sales: a
// last_month_ of 3 sums indexes 0 to 2.
double PluRanking::period_value(const PluStatsRecord& plu, int period) const {
    switch (period) {
    case PERIOD_DAY: return figure(plu.day_units);
    case PERIOD_MONTH: return figure(plu.month_units[static_cast<std::size_t>(last_month_ - 1)]);
    default: {
        double sum = 0;
        for (int m = 0; m < last_month_; ++m) sum += figure(plu.month_units[static_cast<std::size_t>(m)]);
        return sum;
    }
    }
}

// Super-categories 1 to 8 pick their letter by position in the class vector, which must hold eight
// characters. With "AABBAAAA", code "31200" gets the third letter, "B"; categories 0 and 9 get a
// blank.
char PluRanking::class_letter_of(const std::string& code) const {
    int d = super_category(code);
    return d >= 1 && d <= 8 ? class_vector_[static_cast<std::size_t>(d - 1)] : ' ';
}

// Numbers the rank records by PLUs in use, not by slot. If slots 1, 3 and 4 are in use and the
// code in slot 3 starts with "0", slot 1 becomes record 1, record 2 stays a gap and slot 4 becomes
// record 3.
void PluRanking::build_plu_sort_file(int period) {
    start_rank_file(work_);
    int out = 1;
    for (int r = 1; r <= PLU_SLOTS; ++r) {
        const PluStatsRecord& plu = plu_record(r);
        show_progress(period, r);
        check_print_pause(s_);
        // The pass still has only its own private name here, so a cancelled run leaves the
        // previous work file as it was.
        if (s_.pause_status == 1) ctx_.end_program(0);
        if (s_.pause_status == 2) shown_period_ = 0;  // the pause moved the cursor: show it all again
        if (!plu.in_use()) continue;
        if (super_category(plu.plu_code) != 0) {
            PluRankRecord rank;
            rank.class_letter = class_letter_of(plu.plu_code);
            rank.rank_value = period_value(plu, period);
            rank.plu_code = plu.plu_code;
            rank.keep_marker = 1;
            add_rank_record(work_, out, rank.encode());
        }
        // A PLU of super-category 0 still takes its number: the gap record, all zero bytes,
        // is what the sort drops.
        ++out;
    }
    // The records have only been gathered in memory so far; they must reach the file before
    // sort_rank_file closes it for the kit.
    write_rank_pass(work_);
}

// Keeps the first RANK_ROWS sorted records; lower ranks are dropped. When fewer were sorted, the
// reads past the end give zero bytes, hence a value of 0 and a code of super-category 0, by which
// the section printing knows the end.
void PluRanking::load_rankings(int period) {
    RankingTable& table = tables_[static_cast<std::size_t>(period - 1)];
    for (int k = 1; k <= RANK_ROWS; ++k) {
        work_.file.read(k);
        PluRankRecord rank = PluRankRecord::decode(work_.file.buffer());
        table[static_cast<std::size_t>(k - 1)] = RankingRow{rank.plu_code, rank.rank_value};
    }
    work_.file.close();
}

// The year amount and year days cover all twelve months, whereas the year units of period_value
// stop at last_month_.
PluFigures PluRanking::figures_of(const PluStatsRecord& plu) const {
    PluFigures f;
    auto m = static_cast<std::size_t>(last_month_ - 1);
    f.name = plu.plu_name;
    f.day_amount = figure(plu.day_amount);
    f.month_amount = figure(plu.month_amount[m]);
    f.month_days = plu.month_sale_days[m];
    for (std::size_t i = 0; i < 12; ++i) {
        f.year_amount += figure(plu.month_amount[i]);
        f.year_days += plu.month_sale_days[i];
    }
    return f;
}

const PluStatsRecord& PluRanking::plu_record(int r) {
    // The file was read whole at the start, so every pass sees the same bytes: they are
    // decoded once, not once a pass.
    if (decoded_.empty()) {
        decoded_.reserve(PLU_SLOTS);
        for (int k = 1; k <= PLU_SLOTS; ++k) {
            plus_.read(k);
            decoded_.push_back(PluStatsRecord::decode(plus_.buffer()));
        }
    }
    return decoded_[static_cast<std::size_t>(r - 1)];
}

// The result goes to found_, which keeps the previous look-up's figures when no record has the
// code. The index stores finished figures at the first look-up, so last_month_ must be final by
// then.
void PluRanking::lookup_plu(const std::string& code) {
    if (options_.indexed_lookup) {
        const PluFigures* figures = index_.find(code, PLU_SLOTS, [this](int r) {
            const PluStatsRecord& plu = plu_record(r);
            return std::pair{plu.plu_code, figures_of(plu)};
        });
        if (figures) found_ = *figures;
        return;
    }
    if (!scanned_) {
        scanned_.emplace(ctx_);
        scanned_->open(PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH);
    }
    if (scan_for_code(*scanned_, PLU_SLOTS, 2, 5, code))
        found_ = figures_of(PluStatsRecord::decode(scanned_->buffer()));
}

// The class comes from the first of day, month and year whose value is not 0. If the day is 0 and
// the month has "31200" with 12 units, the third letter of the class vector is returned. A row
// with no sales, or one of super-category 9, gives an empty string.
std::string PluRanking::row_class(int row) const {
    for (const auto& table : tables_) {
        const RankingRow& r = table[static_cast<std::size_t>(row - 1)];
        if (r.value != 0) {
            int d = super_category(r.plu_code);
            if (d >= 1 && d <= 8) return std::string(1, class_vector_[static_cast<std::size_t>(d - 1)]);
            return "";
        }
    }
    return "";
}

// Picks the period as row_class does, but falls back to the day's code when all three values are
// 0. Thus a row of unsold PLUs from a section's class is not foreign and can still end the
// section.
bool PluRanking::foreign_row(int row) const {
    const auto k = static_cast<std::size_t>(row - 1);
    const RankingRow* r = &tables_[0][k];
    for (const auto& table : tables_) {
        if (table[k].value != 0) {
            r = &table[k];
            break;
        }
    }
    int d = super_category(r->plu_code);
    if (d == 0) return false;  // past the sorted records
    if (d == 9) return true;
    char letter = class_vector_[static_cast<std::size_t>(d - 1)];
    return letter != 'A' && letter != 'B';
}

void PluRanking::open_section(const std::string& class_letter) {
    // Sets the line count past the page length so that the next line begins a new page.
    if (class_letter == "B" && page_break_per_class_ == "1") pages_.state.line_count = REPORT_PAGE_LINES + 1;
    next_report_line(pages_);
    line_.end_line();
    next_report_line(pages_);
    line_.mode(print_mode::EMPHASIZED);
    line_.move_to(7);
    line_.text(class_letter == "A" ? FOOD_TITLE : BEVERAGE_TITLE);
    line_.end_line();
}

void PluRanking::print_amount(double amount) {
    line_.number(fitted_template(AMOUNT_TEMPLATE, NumberFit::above_9999999, amount), {amount});
}

// The period counts from 0 here, unlike RankPeriod, which counts from 1. The day has no days
// figure, as its block has no such column.
RankCells PluRanking::cells_of(int period, int row) {
    const RankingRow& ranked = tables_[static_cast<std::size_t>(period)][static_cast<std::size_t>(row - 1)];
    lookup_plu(ranked.plu_code);
    const double amounts[3] = {found_.day_amount, found_.month_amount, found_.year_amount};
    const double days[3] = {0, found_.month_days, found_.year_days};
    return RankCells{.code = ranked.plu_code,
                     .name = found_.name,
                     .value = ranked.value,
                     .amount = amounts[period],
                     .days = days[period]};
}

void PluRanking::print_detail_line(int row, double position) {
    print_rank_line(pages_, DETAIL_LINE, position, [&](int period) { return cells_of(period, row); });
}

// Relies on the run's sort having put its own class ahead of the other one. The section ends at
// the first row with three zeros, at a row of the other class, or after the last table row.
void PluRanking::print_plu_section(bool beverage_run) {
    const std::string own_class = beverage_run ? "B" : "A";
    double position = 0;
    bool printed = false;
    bool zero_found[3] = {false, false, false};
    for (int p = 0; p < 3; ++p) units_totals_[p] = amount_totals_[p] = 0;

    int end_row = RANK_ROWS + 1;
    bool ended_at_other_class = false;
    // Rows of PLUs that belong to neither section lie among the tables' first rows in the
    // food run (a blank class letter sorts before "A"); they are passed over whole, so that
    // they neither end the section with their zeros nor enter its counts.
    int foreign_rows = 0;
    for (int i = 1; i <= RANK_ROWS; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (foreign_row(i)) {
            ++foreign_rows;
            continue;
        }
        const double values[3] = {tables_[0][k].value, tables_[1][k].value, tables_[2][k].value};
        // Rows of this section before row i: at row 13 with two foreign rows passed, 13 - 1 - 2 =
        // 10.
        const int rows_before = i - 1 - foreign_rows;
        for (int p = 0; p < 3; ++p) {
            // Units fall within a class, so a period's first zero marks the end of its sold PLUs.
            // This comes before the end test below so that a period reaching 0 on the closing row
            // is counted too.
            if (!zero_found[p] && values[p] == 0) {
                zero_found[p] = true;
                counts_[p] = rows_before;
            }
        }
        if (values[0] == 0 && values[1] == 0 && values[2] == 0) {
            end_row = i;
            break;
        }
        std::string cls = row_class(i);
        if (cls != previous_class_) {
            if ((cls == "A" && beverage_run) || (cls == "B" && !beverage_run)) {
                end_row = i;
                ended_at_other_class = true;
                break;
            }
            if (cls != own_class) continue;  // no class of either section: not printed, not counted
            previous_class_ = cls;
            open_section(cls);
        }
        position += 1;
        // Rows beyond the top N are not printed but still enter the totals. With a limit of 20,
        // row 21 is looked up in the same day, month, year order as a printed one, so that found_
        // ends with the same figures.
        if (position <= top_n_) {
            print_detail_line(i, position);
            printed = true;
        } else {
            lookup_plu(tables_[0][k].plu_code);
            lookup_plu(tables_[1][k].plu_code);
            lookup_plu(tables_[2][k].plu_code);
        }
        for (int p = 0; p < 3; ++p) units_totals_[p] += values[p];
        // The amounts are those of the row's last look-up, its year PLU.
        amount_totals_[0] += found_.day_amount;
        amount_totals_[1] += found_.month_amount;
        amount_totals_[2] += found_.year_amount;
    }
    // A section ending at row 41 after three foreign rows has 41 - 1 - 3 = 37 rows; without an
    // early end, end_row is one past the table.
    const int section_rows = end_row - 1 - foreign_rows;
    for (int p = 0; p < 3; ++p)
        if (!zero_found[p]) counts_[p] = section_rows;
    // Here the year's count becomes the whole section, replacing one taken at an earlier zero.
    if (ended_at_other_class) counts_[2] = section_rows;
    previous_class_.assign(1, ' ');
    // A section without a detail line gets no totals and no information line either.
    if (printed) print_section_end();
}

// These three lines are ended directly on line_, so each adds itself to the page's line count.
// Each period's PLU count and units share one template.
void PluRanking::print_section_end() {
    line_.mode(print_mode::CONDENSED_DOUBLE_STRIKE);
    line_.move_to(13);
    line_.text(TOTALS_LABEL);
    line_.move_to(25);
    line_.number("###  #####", {counts_[0], units_totals_[0]});
    line_.move_to(35);
    print_amount(amount_totals_[0]);
    line_.move_to(63);
    line_.number("###  #######", {counts_[1], units_totals_[1]});
    line_.move_to(75);
    print_amount(amount_totals_[1]);
    line_.move_to(106);
    line_.number("###  ########", {counts_[2], units_totals_[2]});
    line_.move_to(119);
    print_amount(amount_totals_[2]);
    line_.end_line();
    pages_.state.line_count += 1;

    line_.mode(print_mode::CONDENSED);
    line_.text(" ");
    line_.end_line();
    pages_.state.line_count += 1;

    int days = 0;
    int first = 0;
    // Counts the slots with sales and keeps the first: sales in slots 3, 4 and 7 give 3 days,
    // starting at slot 3.
    for (int slot = 1; slot <= last_slot_; ++slot) {
        totals_.read(slot);
        if (totals_.real(1) != 0) {
            ++days;
            if (first == 0) first = slot;
        }
    }
    print_information_line(line_, first, days, s_.header_year);
    pages_.state.line_count += 1;
}

}  // namespace zevra
