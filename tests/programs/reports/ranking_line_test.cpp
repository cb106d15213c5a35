/*
 * Checks two parts of the ranking reports: the look-up that finds a record by its code, and the
 * block printer that puts one ranked entry on a printer line. The look-up is fed by a callback,
 * the printer line writes to a fake platform whose bytes are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "reports/code_lookup.h"
#include "reports/ranking_line.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

TEST(CodeLookup, GivesTheFirstRecordOfACodeAndReadsTheRecordsOnce) {
    // Records 1 to 4: codes A, B, A, blank; the figures are the record numbers.
    const std::string codes[] = {"A", "B", "A", " "};
    int asked = 0;
    auto entry_of = [&](int r) {
        ++asked;
        return std::pair{codes[r - 1], r};
    };
    CodeLookup<int> lookup;
    ASSERT_NE(lookup.find("A", 4, entry_of), nullptr);
    EXPECT_EQ(*lookup.find("A", 4, entry_of), 1);
    EXPECT_EQ(*lookup.find("B", 4, entry_of), 2);
    EXPECT_EQ(*lookup.find(" ", 4, entry_of), 4);
    EXPECT_EQ(lookup.find("C", 4, entry_of), nullptr);
    // Five look-ups, one of them a miss, cost four reads in total: neither a repeated code nor an
    // unknown one goes through the records again.
    EXPECT_EQ(asked, 4);
}

TEST(RankBlock, PrintsItsColumnsInOrderWithTheirWidthsCapsAndFits) {
    struct Case {
        double amount;
        NumberFit fit;
        const char* format;
        const char* printed;  // the amount's ten columns
    };
    // Above 9,999,999 the commas go, although 12,345,678 would still fill ten columns. With
    // when_wider the cents go once the template is too narrow: 9999999.99 takes exactly ten
    // columns, 10000000.00 would take eleven.
    const Case cases[] = {
        {9999999, NumberFit::above_9999999, "##,###,###", " 9,999,999"},
        {12345678, NumberFit::above_9999999, "##,###,###", "  12345678"},
        {9999999.99, NumberFit::when_wider, "#######.##", "9999999.99"},
        {10000000, NumberFit::when_wider, "#######.##", "  10000000"},
    };
    for (const Case& c : cases) {
        FakePlatform p;
        PrinterLine line(p.ctx);
        const RankColumn block[] = {
            {RankField::code, 3},
            {RankField::name, 8, 4},
            {RankField::days, 13, 0, "##", NumberFit::as_template, 31},
            {RankField::amount, 16, 0, c.format, c.fit},
        };
        // The name is cut to 4 letters and the 40 days are capped at 31. Code at 3-4, name at 8-11
        // and days at 13-14 leave the amount at 16-25.
        print_rank_block(line, block, RankCells{.code = "AB", .name = "ABCDEFG", .amount = c.amount, .days = 40});
        EXPECT_EQ(p.printer.bytes, std::string("  AB   ABCD 31 ") + c.printed) << c.amount;
    }
}

}  // namespace
}  // namespace zevra
