#pragma once
// The detail line of the two rankings: one ranking position with, side by side, the day, month
// and year items at that position. Each period is a block of columns in the order printed; a
// ranking gives its blocks as tables and the cells of each period, this prints them.
#include <array>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "reports/report_page.h"

namespace zevra {

// What a column prints.
enum class RankField {
    position,  // the ranking position
    code,      // the ranked code as it is
    name,      // the first `width` characters of the looked-up name
    category,  // the looked-up category digit
    value,     // the ranking value of the period
    amount,    // the looked-up amount of the period
    days,      // the looked-up sales or work days of the period
};

// How a number too wide for its template is printed: in the template's own width, all '#',
// without separators or cents, so that the next column's move does not break the line.
enum class NumberFit {
    as_template,    // the template's own overflow form
    above_9999999,  // above 9,999,999, whatever the template would make of it
    when_wider,     // when the template's form would be wider than the template
};

// The template a figure `v` is printed with.
std::string fitted_template(std::string_view format, NumberFit fit, double v);

struct RankColumn {
    RankField field;
    int column;              // the column move before the field
    int width = 0;           // characters of a text field
    const char* format = ""; // the template of a number field
    NumberFit fit = NumberFit::as_template;
    double most = std::numeric_limits<double>::infinity();  // a larger figure prints as this
};

// One period's columns, in the order printed.
using RankBlock = std::span<const RankColumn>;

struct RankLineLayout {
    RankColumn position;
    std::array<RankBlock, 3> periods;  // day, month, year
    std::string_view without_year;     // ends a line whose year block is not printed
};

// A period's item and its looked-up figures.
struct RankCells {
    std::string_view code = {};
    std::string_view name = {};
    double category = 0;
    double value = 0;  // 0: the period's block is not printed
    double amount = 0;
    double days = 0;
};

void print_rank_block(PrinterLine& line, RankBlock block, const RankCells& cells);

// The line of ranking position `position`. `cells_of(p)` looks up period p's item (0 day,
// 1 month, 2 year) and gives its cells; it is asked for every period in that order, also for
// one whose value is 0, because the figures of the last look-up go on into the totals.
template <class CellsOf>
void print_rank_line(ReportPages& pages, const RankLineLayout& layout, double position, CellsOf cells_of) {
    next_report_line(pages);
    pages.line.mode(print_mode::CONDENSED);
    const RankCells head{.value = position};
    print_rank_block(pages.line, RankBlock(&layout.position, 1), head);
    for (int p = 0; p < 3; ++p) {
        const RankCells cells = cells_of(p);
        if (cells.value != 0)
            print_rank_block(pages.line, layout.periods[static_cast<std::size_t>(p)], cells);
        else if (p == 2 && !layout.without_year.empty())
            pages.line.text(layout.without_year);
    }
    pages.line.end_line();
}

}  // namespace zevra
