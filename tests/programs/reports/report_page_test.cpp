/*
 * Checks the layers under the printed reports: the line that tracks the print column, the page
 * logic that decides when a header is due, and the ranking header itself. Each test drives them on
 * a fake platform and compares the exact printer bytes, because the column counter also counts
 * printable bytes inside escape sequences. The page tests set the counters in pages.state directly
 * instead of printing whole pages.
 */
#include <gtest/gtest.h>

#include "reports/report_page.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::cp437;
using testing::FakePlatform;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string esc(int mode) { return std::string("\x1B!") + static_cast<char>(mode); }

TEST(PrinterLine, CountsEveryByteFrom32AndMovesAcrossALineEnd) {
    FakePlatform p;
    PrinterLine line(p.ctx);
    line.mode(4);  // "!" takes column 1
    EXPECT_EQ(line.column(), 2);
    line.mode(40);  // "!" and "(" both take a column
    EXPECT_EQ(line.column(), 4);
    // From column 4 three blanks reach 7; "AB" takes 7 and 8 and leaves the counter at 9.
    line.move_to(7);
    line.text("AB");
    EXPECT_EQ(line.column(), 9);
    line.move_to(9);  // already there: nothing
    line.move_to(3);  // past it: line end, then blanks
    EXPECT_EQ(line.column(), 3);
    line.text("\f");  // below 32: no column
    EXPECT_EQ(line.column(), 3);
    EXPECT_EQ(p.printer.bytes, esc(4) + esc(40) + "   AB\r\n  \f");
}

TEST(PrinterLine, TheWidthPutsALineEndBeforeTheNextByte) {
    FakePlatform p;
    PrinterLine line(p.ctx);
    line.set_width(5);
    // Five letters fill the width, but the line end waits for the next byte that takes a column:
    // ESC still goes out on the old line, then "f" brings the line end. The literal is split
    // because "f" is a hex digit and would be read as part of \x1B.
    line.text("abcde\x1B" "fg");
    EXPECT_EQ(p.printer.bytes, "abcde\x1B\r\nfg");
    EXPECT_EQ(line.column(), 3);
}

TEST(PrinterLine, APrinterFaultIsShownThroughTheHandlerAndTheSameBytesGoAgain) {
    FakePlatform p;
    int calls = 0;
    p.ctx.install_handler([&](ProgramContext&, const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::OUT_OF_PAPER);
        ++calls;
    });
    p.printer.fail_with = errors::OUT_OF_PAPER;
    // Two failures mean two handler calls; when the handler returns, the write is tried again, and
    // the third try prints the text once.
    p.printer.fail_times = 2;
    PrinterLine line(p.ctx);
    line.text("HOLA");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(p.printer.bytes, "HOLA");
}

// Members are initialised in this order, and each needs the ones above it: the line uses p.ctx,
// the pages use the line and the header list. The callback holds this, so a Pages object must not
// be copied or moved.
struct Pages {
    FakePlatform p;
    PrinterLine line{p.ctx};
    std::vector<int> headers;
    ReportPages pages{line, [this](PrinterLine& l, int page) {
                          headers.push_back(page);
                          l.text("H");
                          l.end_line();
                      }};
};

TEST(ReportPages, FirstLineOpensThePageWithoutFormFeedAndFiftyLinesFillIt) {
    Pages t;
    t.pages.state.line_count = 7;  // whatever it was
    next_report_line(t.pages);
    EXPECT_EQ(t.pages.state.line_count, 1);
    EXPECT_EQ(t.pages.state.page_number, 1);
    EXPECT_EQ(t.p.printer.bytes, "H\r\n");

    t.pages.state.line_count = 49;
    next_report_line(t.pages);
    EXPECT_EQ(t.pages.state.line_count, 50);
    EXPECT_EQ(t.p.printer.bytes, "H\r\n");
    next_report_line(t.pages);
    EXPECT_EQ(t.pages.state.line_count, 1);
    EXPECT_EQ(t.pages.state.page_number, 2);
    EXPECT_EQ(t.p.printer.bytes, "H\r\n\f\r\nH\r\n");

    next_report_line(t.pages);  // 2
    // A count already past 50 must turn the page too, so a test for exactly 50 would not do.
    t.pages.state.line_count = 51;
    next_report_line(t.pages);
    EXPECT_EQ(t.headers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.pages.state.line_count, 1);
}

TEST(ReportPages, FillLastPage) {
    struct Case {
        int page, line_count, empty_lines;
    };
    // Page 1 is filled up to 58 lines, the others up to 57: 58 - 11 = 47 on page 1, but 57 - 11 =
    // 46 on page 3. Page 0 counts like a later page, 57 - 51 = 6. A count at or past the limit,
    // such as 60 on page 2, adds nothing.
    const Case cases[] = {{1, 11, 47}, {3, 11, 46}, {2, 53, 4}, {0, 51, 6}, {1, 58, 0}, {2, 60, 0}};
    for (const auto& c : cases) {
        Pages t;
        t.pages.state.page_number = c.page;
        t.pages.state.line_count = c.line_count;
        fill_last_page(t.pages);
        std::string expected;
        for (int i = 0; i < c.empty_lines; ++i) expected += "\r\n";
        EXPECT_EQ(t.p.printer.bytes, expected) << c.page << " " << c.line_count;
    }
}

RankingHeaderDates dates_with(const std::string& company) {
    return RankingHeaderDates{"24", "Dic", "26", company, "14", "Feb", "26"};
}

TEST(RankingHeader, PluHeaderByteForByte) {
    FakePlatform p;
    PrinterLine line(p.ctx);
    line.set_width(REPORT_LINE_WIDTH);
    print_ranking_header(line, plu_ranking_layout(), dates_with("LA FONDA"), 1);

    std::string expected;
    // Line 1: the rule; its line end comes from the column move of line 2.
    expected += esc(8) + std::string(77, '\xCD') + esc(0) + "\r\n";
    // Line 2: "!" of line 1 left the counter at 80; " FECHA: 24-Dic-26" ends at column 17,
    // so 51 blanks reach column 69.
    expected += " FECHA: 24-Dic-26" + blanks(51) + "HOJA:   1\r\n";
    // Line 3: ESC ! ( takes columns 1 and 2; 12 blanks to column 15.
    expected += esc(40) + blanks(12) + "VENTAS POR PLU\r\n";
    // Line 4: 8 letters centred over 77: column 35; "!" took column 1, so 33 blanks.
    expected += esc(0) + blanks(33) + "LA FONDA\r\n";
    // Line 5: "INTERFASE ZEVRA" from column 2 ends at 16; 41 blanks to column 58.
    expected += " INTERFASE ZEVRA" + blanks(41) + "VENTAS DEL 14-Feb-26" + esc(4) + " \r\n";
    // cp437 makes one byte of each box character, as the printer gets them; in the source they
    // take several.
    expected += cp437("╒═══╤═════╤══════════════════╤═══╤═════════╤═════╤══════════════════╤════╤═════════╤══╤═════╤══════════════════╤═════╤═════════╤═══╕") + "\r\n";
    expected += cp437("│POS│ PLU │  NOMBRE DEL PLU  │UNI│$ VTA/DIA│ PLU │  NOMBRE DEL PLU  │UNID│$ VTA/MES│DV│ PLU │  NOMBRE DEL PLU  │ UNID│$ VTA/AÑO│ DV│") + "\r\n";
    expected += cp437("└───┼─────┴──────────────────┴───┴─────────┼─────┴──────────────────┴────┴─────────┴──┼─────┴──────────────────┴─────┴─────────┴───┘") + "\r\n";
    EXPECT_EQ(p.printer.bytes, expected);
    // One byte is one column here, so a size of 132 proves the printed width.
    for (const auto& box : plu_ranking_layout().box_lines) EXPECT_EQ(box.size(), 132u);
    for (const auto& box : waiter_ranking_layout().box_lines) EXPECT_EQ(box.size(), 132u);
}

TEST(RankingHeader, CompanyColumnAndWaiterTitle) {
    struct Case {
        std::string company;
        int column;
    };
    // The name is centred over 77 columns by its full length, blanks included: 35 characters start
    // at 1 + 42 / 2 = 22, whether letters or blanks. Ten characters leave 67, and the odd column
    // falls to the right: 1 + 33 = 34.
    const Case cases[] = {{std::string(35, 'X'), 22}, {std::string(35, ' '), 22}, {"0123456789", 34}};
    for (const auto& c : cases) {
        FakePlatform p;
        PrinterLine line(p.ctx);
        print_ranking_header(line, waiter_ranking_layout(), dates_with(c.company), 12);
        const std::string& b = p.printer.bytes;
        // ESC ! ( takes columns 1 and 2, so 11 blanks put this title at column 14, one before the
        // PLU title.
        EXPECT_NE(b.find(esc(40) + blanks(11) + "VENTAS POR MESERO\r\n"), std::string::npos);
        // The page number is right-aligned in four columns, so 12 has two blanks before it where
        // page 1 has three.
        EXPECT_NE(b.find("HOJA:  12\r\n"), std::string::npos);
        // "!" of mode 0 is column 1; the name starts at its column.
        EXPECT_NE(b.find(esc(0) + blanks(c.column - 2) + c.company + "\r\n"), std::string::npos) << c.company;
    }
}

}  // namespace
}  // namespace zevra
