/*
 * Turns report output into printer bytes while counting columns and page lines. Texts, numbers,
 * blanks and print modes all pass through text(), which advances the column counter; line ends and
 * form feeds go straight to send() and end with the counter back at 1. next_report_line() must run
 * before a counted body line, since it decides whether a header is due first, and fill_last_page()
 * relies on the count it leaves.
 */
#include "reports/report_page.h"

#include "console/number_format.h"
#include "platform/cp437.h"

namespace zevra {

void PrinterLine::send(std::string_view bytes) {
    if (bytes.empty()) return;
    // Columns are counted outside the guard, so sending the same bytes again does not count them
    // twice.
    guard(ctx_, [&] { ctx_.printer().write(bytes); });
}

void PrinterLine::text(std::string_view bytes) {
    // The width break is rare (no report line reaches it), so the common case is one write.
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 32) continue;
        // Tested before the byte is counted: at width 80 the counter stands at 81 after 80
        // columns, and the next printable byte goes to a new line. What came before it is sent
        // first.
        if (column_ > width_) {
            send(bytes.substr(start, i - start));
            start = i;
            end_line();
        }
        ++column_;
    }
    send(bytes.substr(start));
}

void PrinterLine::number(std::string_view tmpl, std::initializer_list<double> values) {
    text(render_template(tmpl, values));
}

void PrinterLine::mode(int value) {
    const char seq[3] = {'\x1B', '!', static_cast<char>(value)};
    // Going through text() keeps the counter right: from column 1, mode 4 leaves it at 2 and mode
    // 40 at 3, because byte 40 is itself printable.
    text(std::string_view(seq, 3));
}

void PrinterLine::move_to(int column) {
    if (column_ > column) end_line();
    if (column_ < column) text(std::string(static_cast<std::size_t>(column - column_), ' '));
}

void PrinterLine::end_line() {
    send("\r\n");
    column_ = 1;
}

void PrinterLine::form_feed() {
    send("\f");
    end_line();
}

void next_report_line(ReportPages& pages) {
    ReportPageState& st = pages.state;
    if (!st.header_printed) {
        st.header_printed = true;
        ++st.page_number;
        pages.print_header(pages.line, st.page_number);
        // The count covers body lines only, so 1 stands for the line the caller is about to print,
        // not for the header.
        st.line_count = 1;
    } else if (st.line_count < REPORT_PAGE_LINES) {
        ++st.line_count;
    } else {
        // Totals lines that a report adds to the count itself can take it past 50; they end up
        // here too, because the test above is "less than".
        pages.line.form_feed();
        ++st.page_number;
        pages.print_header(pages.line, st.page_number);
        st.line_count = 1;
    }
}

void fill_last_page(ReportPages& pages) {
    // The first page has no form feed line of its own, hence one line more.
    int n = (pages.state.page_number == 1 ? 58 : 57) - pages.state.line_count;
    // With 20 counted lines, page 1 gets 38 line ends and a later page 37. With the eight-line
    // ranking header, 8 + 58 makes 66. A negative n prints nothing.
    for (int i = 0; i < n; ++i) pages.line.end_line();
}

// Built on the first call and shared afterwards. The conversion to CP437 matters for the counter,
// which counts bytes: a box character takes three in UTF-8 but one here.
const RankingHeaderLayout& plu_ranking_layout() {
    static const RankingHeaderLayout layout{
        "VENTAS POR PLU",
        15,
        {utf8_to_cp437("╒═══╤═════╤══════════════════╤═══╤═════════╤═════╤══════════════════╤════╤═════════╤══╤═════╤══════════════════╤═════╤═════════╤═══╕"),
         utf8_to_cp437("│POS│ PLU │  NOMBRE DEL PLU  │UNI│$ VTA/DIA│ PLU │  NOMBRE DEL PLU  │UNID│$ VTA/MES│DV│ PLU │  NOMBRE DEL PLU  │ UNID│$ VTA/AÑO│ DV│"),
         utf8_to_cp437("└───┼─────┴──────────────────┴───┴─────────┼─────┴──────────────────┴────┴─────────┴──┼─────┴──────────────────┴─────┴─────────┴───┘")}};
    return layout;
}

const RankingHeaderLayout& waiter_ranking_layout() {
    static const RankingHeaderLayout layout{
        "VENTAS POR MESERO",
        14,
        {utf8_to_cp437("╒═══╤════╤═╤══════════════════════╤═════════╤════╤═╤══════════════════════╤═════════╤══╤════╤═╤══════════════════════╤═════════╤═══╕"),
         utf8_to_cp437("│POS│NUME│C│  NOMBRE DEL MESERO   │$ VTA/DIA│NUME│C│  NOMBRE DEL MESERO   │$ VTA/MES│DT│NUME│C│  NOMBRE DEL MESERO   │$ VTA/AÑO│ DT│"),
         utf8_to_cp437("└───┼────┴─┴──────────────────────┴─────────┼────┴─┴──────────────────────┴─────────┴──┼────┴─┴──────────────────────┴─────────┴───┘")}};
    return layout;
}

void print_ranking_header(PrinterLine& line, const RankingHeaderLayout& layout, const RankingHeaderDates& dates,
                          int page_number) {
    static const std::string rule(77, '\xCD');  // "═"
    line.mode(print_mode::EMPHASIZED);
    line.text(rule);
    line.mode(print_mode::NORMAL);

    // The counter is at 80 here (1, two mode "!" and the 77 of the rule), which is why this move
    // starts a new line.
    line.move_to(2);
    line.text("FECHA: " + dates.today_day + "-" + dates.today_month + "-" + dates.today_year);
    line.move_to(69);
    line.number("HOJA: ###", {static_cast<double>(page_number)});
    line.end_line();

    line.mode(print_mode::DOUBLE_WIDTH_EMPHASIZED);
    line.move_to(layout.title_column);
    line.text(layout.title);
    line.end_line();

    // Centred over the 77 columns of the rule.
    // (The company name has at most 35 characters.)
    int company_column = (77 - static_cast<int>(dates.company.size())) / 2 + 1;
    line.mode(print_mode::NORMAL);
    // A name of 20 characters gives 57 / 2 + 1 = 29; the mode has left the counter at 2, so 27
    // blanks precede it.
    line.move_to(company_column);
    line.text(dates.company);
    line.end_line();

    line.move_to(2);
    line.text("INTERFASE ZEVRA");
    line.move_to(58);
    line.text("VENTAS DEL " + dates.sales_day + "-" + dates.sales_month + "-" + dates.sales_year);
    // Set on this line rather than the next, so that the box lines start at column 1 without a "!"
    // before them.
    line.mode(print_mode::CONDENSED);
    line.text(" ");
    line.end_line();

    for (const auto& box : layout.box_lines) {
        line.text(box);
        line.end_line();
    }
}

}  // namespace zevra
