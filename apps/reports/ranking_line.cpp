/*
 * Prints one period's block of a ranking line from a table: each entry moves the line to its
 * column, then sends a text or a number. A number is capped at the column's limit first, and the
 * capped figure then decides which template it gets.
 */
#include "reports/ranking_line.h"

#include <algorithm>
#include <string>

#include "console/number_format.h"

namespace zevra {

namespace {

double figure_of(RankField field, const RankCells& cells) {
    switch (field) {
    case RankField::category: return cells.category;
    case RankField::amount: return cells.amount;
    case RankField::days: return cells.days;
    default: return cells.value;  // the position rides in the value of the line's head
    }
}

}  // namespace

std::string fitted_template(std::string_view format, NumberFit fit, double v) {
    switch (fit) {
    // Exactly 9999999 still uses the template; above it, a ten-character template becomes ten '#'.
    case NumberFit::above_9999999: return v > 9999999 ? std::string(format.size(), '#') : std::string(format);
    case NumberFit::when_wider: return template_fitting(format, v);
    case NumberFit::as_template: break;
    }
    return std::string(format);
}

void print_rank_block(PrinterLine& line, RankBlock block, const RankCells& cells) {
    for (const RankColumn& column : block) {
        line.move_to(column.column);
        switch (column.field) {
        case RankField::code: line.text(cells.code); break;
        case RankField::name: line.text(cells.name.substr(0, static_cast<std::size_t>(column.width))); break;
        default: {
            // With a limit of 31, a figure of 45 prints as 31; the default limit, infinity,
            // changes nothing.
            const double v = std::min(figure_of(column.field, cells), column.most);
            line.number(fitted_template(column.format, column.fit, v), {v});
        }
        }
    }
}

}  // namespace zevra
