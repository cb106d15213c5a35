#pragma once
// The printed pages of the three reports: the printer line with its column counter, the
// Epson print modes, the page state of 50 counted lines with its page header, and the fill of
// the last page. The PLU and waiter rankings share one page header; the annual report brings
// its own through the same machinery.
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/program_context.h"

namespace zevra {

// ESC ! n master-select values.
namespace print_mode {
constexpr int NORMAL = 0;                   // 10 cpi: header lines 2, 4 and 5
constexpr int CONDENSED = 4;                // box and detail lines
constexpr int EMPHASIZED = 8;               // header rule, class titles
constexpr int CONDENSED_DOUBLE_STRIKE = 20; // totals lines
constexpr int DOUBLE_WIDTH_EMPHASIZED = 40; // header title
}  // namespace print_mode

// Set at every report's start; no line of the reports comes near it.
constexpr int REPORT_LINE_WIDTH = 150;
constexpr int REPORT_PAGE_LINES = 50;

// One line of printer output at a time, counted as the old printer statements counted it:
// every byte of 32 or more takes a column (so the "!" of a print mode does, and the mode value
// 40 too), lower bytes take none. Every write goes out at once under the program's handler, so
// a printer fault is shown and the same bytes are sent again.
class PrinterLine {
public:
    explicit PrinterLine(ProgramContext& ctx) : ctx_(ctx) {}

    // Past this many columns a line end is put in before the next byte, as the printer
    // device did; 80 until a report sets its width.
    void set_width(int columns) { width_ = columns; }
    int column() const { return column_; }

    // CP437 bytes as they are.
    void text(std::string_view bytes);
    // The values through the template (number formatting rules).
    void number(std::string_view tmpl, std::initializer_list<double> values);
    void mode(int value);
    // When the counter is past `column` the line is ended first; then blanks up to it.
    void move_to(int column);
    void end_line();
    // The form feed and its line end.
    void form_feed();

private:
    void send(std::string_view bytes);

    ProgramContext& ctx_;
    int width_ = 80;
    int column_ = 1;
};

struct ReportPageState {
    int page_number = 0;
    // Counted lines of the page; a report starts at 51 so that its first line opens a page.
    int line_count = REPORT_PAGE_LINES + 1;
    bool header_printed = false;
};

// One report's pages: the line its output goes through, its page state and its page header.
struct ReportPages {
    PrinterLine& line;
    std::function<void(PrinterLine&, int page_number)> print_header;
    ReportPageState state{};
};

// Before each counted body line: the first call prints the first header (no form feed); from
// the 50th counted line on, the next call sends a form feed and the next page's header.
void next_report_line(ReportPages& pages);
// The empty lines that complete the last page to its 66 lines.
void fill_last_page(ReportPages& pages);

// The page header of the two ranking reports. Texts are CP437.
struct RankingHeaderLayout {
    std::string title;
    int title_column;
    std::array<std::string, 3> box_lines;  // 132 characters each
};
const RankingHeaderLayout& plu_ranking_layout();
const RankingHeaderLayout& waiter_ranking_layout();

struct RankingHeaderDates {
    std::string today_day;    // 2 characters
    std::string today_month;  // 3 letters
    std::string today_year;   // 2 digits
    std::string company;      // without trailing blanks
    std::string sales_day;    // 2 digits
    std::string sales_month;  // 3 letters
    std::string sales_year;   // the statistics year, 2 characters
};

// The eight header lines. Line 1 has no line end of its own: the column move of line 2 ends it.
void print_ranking_header(PrinterLine& line, const RankingHeaderLayout& layout, const RankingHeaderDates& dates,
                          int page_number);

}  // namespace zevra
