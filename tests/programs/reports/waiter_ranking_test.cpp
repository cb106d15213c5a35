#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reports/rank_file.h"
#include "reports/waiter_ranking.h"
#include "sales_fixture.h"

namespace zevra {
namespace {

using namespace zevra::testing;

using WaiterRun = ReportRun;

WaiterRun run_waiters(FakePlatform& p, WaiterRankingOptions options = {}) {
    return run_report_program<WaiterRanking>(p, options);
}

void install(FakePlatform& p, const std::map<int, DayFigures>& days, const std::vector<WaiterStatsRecord>& waiters) {
    write_base_files(p);
    p.install.write_file("VTATOT.QUE", day_totals_file(days));
    p.install.write_file("VTAXME.QUE", waiter_file(waiters));
}

// The detail lines: they alone (with the blank line after the totals) begin with ESC ! 4.
std::vector<std::string> detail_lines(const std::string& bytes) {
    std::vector<std::string> out;
    for (const std::string& l : printed_lines(bytes))
        if (l.rfind(esc(4), 0) == 0 && l != esc(4) + " ") out.push_back(l);
    return out;
}
// A field of a detail line by its column: the ESC and the mode value 4 take no column.
std::string field(const std::string& line, int column, int width) {
    std::size_t at = static_cast<std::size_t>(column + 1);
    return line.size() < at + static_cast<std::size_t>(width) ? "(short)" : line.substr(at, static_cast<std::size_t>(width));
}
// A line of the totals block without a mode sequence: column c is byte c - 1.
std::string plain_field(const std::string& line, int column, int width) {
    return line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
}
std::string line_starting(const std::string& bytes, const std::string& start) {
    for (const std::string& l : printed_lines(bytes))
        if (l.rfind(start, 0) == 0) return l;
    return "(no line " + start + ")";
}

std::string ranking_header(const std::string& sales_date, int page) {
    std::string h = esc(8) + std::string(77, '\xCD') + esc(0) + "\r\n";
    h += " FECHA: 24-Dic-26" + blanks(51) + "HOJA:" + blanks(3) + std::to_string(page) + "\r\n";
    h += esc(40) + blanks(11) + "VENTAS POR MESERO\r\n";
    h += esc(0) + blanks(33) + "LA FONDA\r\n";
    h += " INTERFASE ZEVRA" + blanks(41) + "VENTAS DEL " + sales_date + esc(4) + " \r\n";
    h += cp437("╒═══╤════╤═╤══════════════════════╤═════════╤════╤═╤══════════════════════╤═════════╤══╤════╤═╤══════════════════════╤═════════╤═══╕") + "\r\n";
    h += cp437("│POS│NUME│C│  NOMBRE DEL MESERO   │$ VTA/DIA│NUME│C│  NOMBRE DEL MESERO   │$ VTA/MES│DT│NUME│C│  NOMBRE DEL MESERO   │$ VTA/AÑO│ DT│") + "\r\n";
    h += cp437("└───┼────┴─┴──────────────────────┴─────────┼────┴─┴──────────────────────┴─────────┴──┼────┴─┴──────────────────────┴─────────┴───┘") + "\r\n";
    return h;
}

// Two waiters around a free record. Sales on 5 January and on 1 and 2 February, with
// courtesies of 10 and 20 in February.
const std::map<int, DayFigures> GOLDEN_DAYS = {{5, {100, 0}}, {32, {300, 10}}, {33, {500, 20}}};

std::vector<WaiterStatsRecord> golden_waiters() {
    auto ana = waiter("0007", "ANA", 1);
    ana.day_sales = 200;
    month(ana, 1, 100, 1);
    month(ana, 2, 600, 2);
    auto luis = waiter("0012", "LUIS", 12);
    luis.day_sales = 300;
    month(luis, 2, 200, 40);
    return {ana, free_waiter(), luis};
}

TEST(WaiterRanking, GoldenReport) {
    FakePlatform p;
    install(p, GOLDEN_DAYS, golden_waiters());
    WaiterRun run = run_waiters(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);

    const std::string ana = "ANA" + blanks(19);
    const std::string luis = "LUIS" + blanks(18);
    // Day: LUIS 300, ANA 200. Month: ANA 600, LUIS 200. Year: ANA 700, LUIS 200. Each detail
    // field is at its column after ESC ! 4, whose "!" is column 1: position at 3; number, category,
    // name and amount at 7, 12, 14, 36; at 47, 52, 54, 76 and the days at 87; at 90, 95, 97,
    // 119 and the days at 130. LUIS's category 12 prints 0; his 40 days of February print 31.
    std::string e = ranking_header("02-Feb-25", 1);
    e += esc(4) + " " + "  1" + " 0012" + " 0" + " " + luis + "    300.00" + " 0007" + " 1" + " " + ana + "    600.00" +
         " " + " 2" + " 0007" + " 1" + " " + ana + "    700.00" + " " + "  3" + "\r\n";
    e += esc(4) + " " + "  2" + " 0007" + " 1" + " " + ana + "    200.00" + " 0012" + " 0" + " " + luis + "    200.00" +
         " " + "31" + " 0012" + " 0" + " " + luis + "    200.00" + " " + " 40" + "\r\n";
    // The gross line after ESC ! 20 at 14, 35, 75, 118; the two lines after it in the same mode
    // at 13, 34, 74, 117, under it.
    e += esc(20) + blanks(12) + "VENTAS BRUTAS:" + blanks(7) + "     500.00" + blanks(29) + "     800.00" + blanks(32) +
         "     900.00" + "\r\n";
    e += blanks(12) + "(-)CORTESIAS :" + blanks(7) + "      20.00" + blanks(29) + "      30.00" + blanks(32) +
         "      30.00" + "\r\n";
    e += blanks(12) + "VENTAS NETAS :" + blanks(7) + "     480.00" + blanks(29) + "     770.00" + blanks(32) +
         "     870.00" + "\r\n";
    e += esc(4) + " \r\n";
    e += blanks(12) + "Informaci\xA2n desde el  5-Ene-26.    3 Dias de venta registrados." + "\r\n";
    // 2 detail lines and 5 closing lines counted on page 1: 58 - 7 empty lines.
    e += crlf(51);
    EXPECT_EQ(p.printer.bytes, e);

    // The last pass was the day's: two records, no gap for the free one.
    std::string work = p.install.read_file("100VXM.QUE");
    ASSERT_EQ(work.size(), 2u * WAITER_RANK_RECORD_LENGTH);
    WaiterRankRecord first = WaiterRankRecord::decode(work.substr(0, 14));
    EXPECT_EQ(first.waiter_number, "0012");
    EXPECT_EQ(first.rank_value, 300);

    EXPECT_EQ(p.row(20, 3, 31), "IMPRIMIENDO VENTAS POR MESERO");
    EXPECT_EQ(p.row(20, 68, 75), "1 100.0%");
    EXPECT_EQ(p.screen.at(20, 68).attr, 0x7F);  // bright white on light grey
}

TEST(WaiterRanking, CategoriesAndWorkDaysAreCapped) {
    struct Case {
        std::int16_t category;
        std::int16_t month_days;    // of February, the last month
        std::int16_t other_months;  // in each of the other eleven
        const char* category_text;
        const char* month_days_text;
        const char* year_days_text;
    } cases[] = {
        {12, 40, 36, "0", "31", "365"},  // 40 + 11 x 36 = 436 days in the year
        {-3, 31, 0, "0", "31", " 31"},
        {9, 30, 30, "9", "30", "360"},
        {0, 5, 1, "0", " 5", " 16"},
    };
    std::vector<WaiterStatsRecord> waiters;
    int n = 0;
    for (const Case& c : cases) {
        // Falling sales put the waiters in the order of the cases in all three periods.
        auto w = waiter("00" + std::to_string(10 + n), "MESERO " + std::to_string(n), c.category);
        w.day_sales = 1000 - 100 * n;
        for (int m = 1; m <= 12; ++m) month(w, m, m == 2 ? 1000 - 100 * n : 0, m == 2 ? c.month_days : c.other_months);
        waiters.push_back(w);
        ++n;
    }
    FakePlatform p;
    install(p, {{40, {1000, 0}}}, waiters);
    run_waiters(p);
    std::vector<std::string> lines = detail_lines(p.printer.bytes);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        for (int column : {12, 52, 95}) EXPECT_EQ(field(lines[i], column, 1), c.category_text) << i << " " << column;
        EXPECT_EQ(field(lines[i], 87, 2), c.month_days_text) << i;
        EXPECT_EQ(field(lines[i], 130, 3), c.year_days_text) << i;
    }
}

TEST(WaiterRanking, AmountsOfTenMillionAndMoreKeepTheLineInOnePiece) {
    struct Case {
        double amount;
        const char* printed;  // ten columns at 36, 76 and 119
    } cases[] = {
        {9999999.99, "9999999.99"},
        {9999999.996, "  10000000"},  // rounds to ten million: no longer fits with its cents
        {12345678.90, "  12345679"},
        {123456789.0, " 123456789"},
    };
    for (const Case& c : cases) {
        auto w = waiter("0001", "ROSA", 2);
        w.day_sales = c.amount;
        month(w, 1, c.amount, 5);
        FakePlatform p;
        install(p, {{3, {1000, 0}}}, {w});
        run_waiters(p);
        std::vector<std::string> lines = detail_lines(p.printer.bytes);
        ASSERT_EQ(lines.size(), 1u) << c.printed;
        for (int column : {36, 76, 119}) EXPECT_EQ(field(lines[0], column, 10), c.printed) << column;
        EXPECT_EQ(field(lines[0], 87, 2), " 5") << c.printed;
        EXPECT_EQ(field(lines[0], 130, 3), "  5") << c.printed;
    }
}

TEST(WaiterRanking, CourtesiesOfTheLastMonthAndTheNetSales) {
    FakePlatform p;
    // February is the last month: 100.25 + 50.25 of courtesies in it, 30 in January.
    auto w = waiter("0001", "PEDRO");
    w.day_sales = 500;
    month(w, 1, 200, 1);
    month(w, 2, 1500, 2);
    install(p, {{10, {200, 30}}, {32, {1000, 100.25}}, {40, {500, 50.25}}}, {w});
    run_waiters(p);
    const std::string courtesies = line_starting(p.printer.bytes, blanks(12) + "(-)CORTESIAS :");
    const std::string net = line_starting(p.printer.bytes, blanks(12) + "VENTAS NETAS :");
    EXPECT_EQ(plain_field(courtesies, 34, 11), "      50.25");  // the last day's, slot 40
    EXPECT_EQ(plain_field(courtesies, 74, 11), "     150.50");
    EXPECT_EQ(plain_field(courtesies, 117, 11), "     180.50");
    EXPECT_EQ(plain_field(net, 34, 11), "     449.75");
    EXPECT_EQ(plain_field(net, 74, 11), "    1349.50");
    EXPECT_EQ(plain_field(net, 117, 11), "    1519.50");
}

TEST(WaiterRanking, NoWaiterWithAValuePrintsNothingAtAll) {
    FakePlatform p;
    auto idle = waiter("0003", "SIN VENTAS");
    install(p, GOLDEN_DAYS, {idle, free_waiter()});
    WaiterRun run = run_waiters(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);
    EXPECT_TRUE(p.printer.bytes.empty());
}

TEST(WaiterRanking, EveryWaiterWithSalesIsPrinted) {
    for (int count : {12, 750}) {
        FakePlatform p;
        std::vector<WaiterStatsRecord> waiters;
        for (int i = 0; i < count; ++i) {
            auto w = waiter(std::to_string(1000 + i), "MESERO " + std::to_string(i));
            month(w, 1, 10 + i, 1);
            waiters.push_back(w);
        }
        install(p, {{3, {500, 0}}}, waiters);
        run_waiters(p);
        std::vector<std::string> lines = detail_lines(p.printer.bytes);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(count));
        // Ranked by the year's sales, the last printed is the smallest.
        EXPECT_EQ(field(lines.back(), 3, 3), count == 12 ? " 12" : "750");
        EXPECT_EQ(field(lines.back(), 90, 4), "1000");
        if (count == 750) {
            // 50 rows a page: 15 pages, each after the first behind a form feed. The last page
            // ends with 50 rows and 5 closing lines: 57 - 55 empty lines.
            EXPECT_EQ(count_of(p.printer.bytes, "\f\r\n"), 14);
            EXPECT_EQ(count_of(p.printer.bytes, "HOJA:  15"), 1);
            const std::string tail = "  1 Dias de venta registrados." + crlf(3);
            EXPECT_EQ(p.printer.bytes.substr(p.printer.bytes.size() - tail.size()), tail);
        }
    }
}

TEST(WaiterRanking, DaySalesWithoutMonthSalesPrintTheDayAndYearColumnsOnly) {
    FakePlatform p;
    // February is the last month, but the waiter sold only in January and on the day.
    auto w = waiter("0042", "ROSA");
    w.day_sales = 80;
    month(w, 1, 900, 3);
    install(p, {{35, {80, 0}}}, {w});
    run_waiters(p);
    std::vector<std::string> lines = detail_lines(p.printer.bytes);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], esc(4) + " " + "  1" + " 0042" + " 1" + " ROSA" + blanks(18) + "     80.00" + blanks(44) +
                            "0042" + " 1" + " ROSA" + blanks(18) + "    900.00" + " " + "  3");
}

TEST(WaiterRanking, MissingDayTotalsGiveTheNoSalesMessage) {
    FakePlatform p;
    write_base_files(p);
    p.install.write_file("VTAXME.QUE", waiter_file(golden_waiters()));
    p.keyboard.push(Key::character(13));
    WaiterRun run = run_waiters(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);
    EXPECT_EQ(p.keyboard.keys_read(), 1);  // the message waited for its key
    EXPECT_TRUE(p.printer.bytes.empty());
    EXPECT_FALSE(std::filesystem::exists(p.install.file("100VXM.QUE")));
}

TEST(WaiterRanking, SalesThatAreNoNumberCountAsNothingSold) {
    FakePlatform p;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto broken = waiter("0666", "DANADO");
    broken.day_sales = nan;
    month(broken, 1, 100, 1);
    month(broken, 2, nan, 1);
    auto good = waiter("0001", "BUENO");
    good.day_sales = 50;
    month(good, 2, 80, 1);
    install(p, {{33, {130, 0}}}, {broken, good});
    run_waiters(p);
    const std::string& out = p.printer.bytes;
    EXPECT_EQ(out.find('%'), std::string::npos);
    std::vector<std::string> lines = detail_lines(out);
    ASSERT_EQ(lines.size(), 2u);
    // Row 1: the good waiter's day and month, the broken one's January in the year.
    EXPECT_EQ(field(lines[0], 7, 4), "0001");
    EXPECT_EQ(field(lines[0], 47, 4), "0001");
    EXPECT_EQ(field(lines[0], 90, 4), "0666");
    EXPECT_EQ(field(lines[0], 119, 10), "    100.00");
    // Row 2: only the good waiter's year.
    EXPECT_EQ(lines[1], esc(4) + " " + "  2" + blanks(84) + "0001" + " 1" + " BUENO" + blanks(17) + "     80.00" + " " + "  1");
    const std::string gross = line_starting(out, esc(20));
    EXPECT_EQ(gross.substr(static_cast<std::size_t>(35 + 1), 11), "      50.00");
    EXPECT_EQ(gross.substr(static_cast<std::size_t>(75 + 1), 11), "      80.00");
    EXPECT_EQ(gross.substr(static_cast<std::size_t>(118 + 1), 11), "     180.00");
}

TEST(WaiterRanking, ACancelAtThePrintPauseEndsTheProgram) {
    FakePlatform p;
    install(p, GOLDEN_DAYS, golden_waiters());
    p.keyboard.push(Key::character('P'));
    p.keyboard.push(Key::character('C'));
    WaiterRun run = run_waiters(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);
    EXPECT_TRUE(p.printer.bytes.empty());
}

TEST(WaiterRanking, ASortErrorEndsTheProgramWithItsMessage) {
    FakePlatform p;
    install(p, GOLDEN_DAYS, golden_waiters());
    p.files.rename_error = errors::DISK_FULL;
    WaiterRun run = run_waiters(p);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);
    EXPECT_TRUE(p.printer.bytes.empty());
    bool shown = false;
    for (int r = 1; r <= 25; ++r)
        if (p.row(r).rfind(std::string(SORT_ERROR_TEXT) + " 61", 0) == 0) shown = true;
    EXPECT_TRUE(shown);
}

TEST(WaiterRanking, IndexedAndRecordByRecordLookupsPrintTheSameReport) {
    // Two records with one number: the first in record order is the one a look-up finds.
    auto first = waiter("0005", "PRIMERO", 2);
    month(first, 1, 300, 4);
    auto second = waiter("0005", "SEGUNDO", 3);
    month(second, 1, 100, 9);
    std::string bytes[2];
    for (bool indexed : {true, false}) {
        FakePlatform p;
        install(p, {{3, {400, 0}}}, {first, second});
        run_waiters(p, WaiterRankingOptions{indexed});
        bytes[indexed] = p.printer.bytes;
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    std::vector<std::string> lines = detail_lines(bytes[1]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(field(lines[1], 97, 7), "PRIMERO");
    EXPECT_EQ(field(lines[1], 119, 10), "    100.00");
}

}  // namespace
}  // namespace zevra
