#include <gtest/gtest.h>

#include <regex>

#include "reports/annual_report.h"
#include "sales_fixture.h"

namespace zevra {
namespace {

using namespace zevra::testing;

using AnnualRun = ReportRun;

AnnualRun run_annual(FakePlatform& p) { return run_report_program<AnnualReport>(p); }

void install(FakePlatform& p, const std::map<int, DayFigures>& days, const std::string& vat = "16.00") {
    std::string prm = ReportParameters{}.record();
    prm.replace(68, 5, vat);
    prm.resize(128, ' ');
    p.install.write_file("PRMPLU.QUE", prm);
    p.install.write_file("COLORS.ZVR", "0701140115011401140114010701070107010701");
    p.install.write_file("VTATOT.QUE", day_totals_file(days));
}

// The printed line whose text starts with the label (the summary rows), or the day line of d.
std::string line_starting(const std::string& bytes, const std::string& start) {
    for (const std::string& l : printed_lines(bytes))
        if (l.rfind(start, 0) == 0) return l;
    return "(no line " + start + ")";
}
std::string day_line(const std::string& bytes, int d) {
    std::string number = (d < 10 ? " " : "") + std::to_string(d);
    return line_starting(bytes, blanks(8) + number);
}
// Month m's cell of a value row: the 9 bytes from column 10m + 3. The monthly totals row starts
// at 10m + 4 after ESC ! 20, of which only the "!" takes a column: `offset` 3 there.
std::string cell(const std::string& line, int m, int offset = 0) {
    std::size_t at = static_cast<std::size_t>(10 * m + 2 + offset);
    if (line.size() <= at) return "";
    return line.substr(at, 9);
}
std::string results_record(const FakePlatform& p, int n) {
    return p.install.read_file("RESULTA.AUD").substr(static_cast<std::size_t>(256 * (n - 1)), 256);
}
std::string slot(const std::string& record, int m) {
    return record.substr(static_cast<std::size_t>(15 * (m - 1)), 15);
}

TEST(AnnualReport, DaysThatExist) {
    EXPECT_TRUE(day_exists(2, 29));
    EXPECT_FALSE(day_exists(2, 30));
    EXPECT_FALSE(day_exists(2, 31));
    for (int m : {4, 6, 9, 11}) {
        EXPECT_TRUE(day_exists(m, 30)) << m;
        EXPECT_FALSE(day_exists(m, 31)) << m;
    }
    for (int m : {1, 3, 5, 7, 8, 10, 12}) EXPECT_TRUE(day_exists(m, 31)) << m;
}

TEST(AnnualReport, ResultSlotTextIsTheNumberToTextFormCutTo15) {
    EXPECT_EQ(result_slot_text(1000), " 1000" + blanks(10));
    EXPECT_EQ(result_slot_text(-12.5), "-12.5" + blanks(10));
    EXPECT_EQ(result_slot_text(0.25), " .25" + blanks(11));
    // 1000 / 3 has 16 significant digits: " 333.3333333333333" is 18 characters.
    EXPECT_EQ(result_slot_text(1000.0 / 3), " 333.3333333333");
    // A fraction below 0.1 with 16 significant digits keeps its leading zeros after the point.
    EXPECT_EQ(result_slot_text(1.0 / 30), " .0333333333333");
    EXPECT_EQ(result_slot_text(-1.0 / 30), "-.0333333333333");
    EXPECT_EQ(result_slot_text(0.05), " .05" + blanks(11));
}

// Sales on 2 January (1000, courtesies 50) and 1 February (2000); 999 on "30 February", a slot
// that is no day. VAT 16 %, company "LA FONDA", today 24 December 2026.
TEST(AnnualReport, GoldenReport) {
    FakePlatform p;
    install(p, {{2, {1000, 50}}, {32, {2000, 0}}, {61, {999, 9}}});
    AnnualRun run = run_annual(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);

    const std::string rule = std::string(122, '\xC4');
    std::string e;
    // Header: rule at column 5 after ESC ! 8 (the "!" is column 1); date at 6; page at 69;
    // title at 16 after ESC ! 40 (two columns); company at floor((73 - 8) / 2) + 1 + 4 = 37.
    e += esc(8) + blanks(3) + std::string(73, '\xCD') + "\r\n";
    e += blanks(5) + "FECHA: 24-Dic-26" + blanks(47) + "HOJA:   1" + "\r\n";
    e += esc(40) + blanks(13) + "VENTAS ANUALES" + "\r\n";
    e += esc(0) + blanks(35) + "LA FONDA" + "\r\n";
    e += blanks(5) + "SISTEMA ZEVRA" + blanks(39) + "VENTAS BRUTAS       " + esc(4) + " " + "\r\n";
    e += cp437("       ╒═══╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╤═════════╕") + "\r\n";
    e += cp437("       │DIA│   ENE   │   FEB   │   MAR   │   ABR   │   MAY   │   JUN   │   JUL   │   AGO   │   SEP   │   OCT   │   NOV   │   DIC   │") + "\r\n";
    e += cp437("       └───┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┘") + esc(4) + " " + "\r\n";
    // Day lines: the day at column 9, January at 13, February at 23; an empty cell prints
    // nothing, not even its blanks.
    e += blanks(8) + " 1" + blanks(12) + "    2,000" + " " + "\r\n";
    e += blanks(8) + " 2" + blanks(2) + "    1,000" + " " + "\r\n";
    for (int d = 3; d <= 31; ++d) e += blanks(8) + (d < 10 ? " " : "") + std::to_string(d) + " " + "\r\n";
    // Monthly totals: ESC ! 20, then January at column 14 and February at 24.
    e += esc(20) + blanks(12) + "    1,000" + blanks(1) + "    2,000" + " " + "\r\n";
    e += blanks(10) + rule + "\r\n";
    // (1000 - 50) / 1.16 = 818.97; 2000 / 1.16 = 1724.14; VAT 131.03 and 275.86.
    e += std::string("VENTA NETA") + blanks(2) + "      819" + blanks(1) + "    1,724" + " " + "\r\n";
    e += std::string("+IVA      ") + blanks(2) + "      131" + blanks(1) + "      276" + " " + "\r\n";
    e += std::string("NETA C/IVA") + blanks(2) + "      950" + blanks(1) + "    2,000" + " " + "\r\n";
    e += std::string("+CORTESIAS") + blanks(2) + "       50" + " " + "\r\n";
    e += std::string("VENTA BRUT") + blanks(2) + "    1,000" + blanks(1) + "    2,000" + " " + "\r\n";
    e += blanks(10) + rule + esc(4) + "\r\n";
    e += std::string("DIAS/VENTA") + blanks(2) + "        1" + blanks(1) + "        1" + "\r\n";
    e += std::string("PROMED/MES") + blanks(2) + "    1,000" + blanks(1) + "    2,000" + "\r\n";
    // February's average doubled January's: 100 %; January has no cell.
    e += std::string("%VAR/MES  ") + blanks(12) + "  100.00%" + "\r\n";
    e += std::string("%CORTESIAS") + blanks(2) + "    5.00%" + "\r\n";
    // February has no courtesies: no variation.
    e += std::string("%VAR/CORT ") + "\r\n";
    e += esc(4) + " " + "\r\n";
    // 31 day lines and 14 more: 58 - 45 empty lines.
    e += crlf(13);
    EXPECT_EQ(p.printer.bytes, e);

    std::string results = p.install.read_file("RESULTA.AUD");
    ASSERT_EQ(results.size(), 3u * 256);
    EXPECT_EQ(results_record(p, 1), " 1000" + blanks(10) + " 2000" + blanks(10) + blanks(226));
    EXPECT_EQ(results_record(p, 2), blanks(15) + " 100" + blanks(11) + blanks(226));
    EXPECT_EQ(results_record(p, 3), " 5" + blanks(13) + blanks(241));

    EXPECT_EQ(p.row(20, 3, 20), "IMPRIMIENDO VENTAS");
    EXPECT_EQ(p.screen.at(20, 3).attr, 0x7F);  // bright white on light grey
}

TEST(AnnualReport, GridAndTotalsChangeTemplateAtTheirThresholds) {
    FakePlatform p;
    // One day in each of four months: its grid cell and, as the month's only day, its total.
    install(p, {{day_slot(1, 1), {9999999, 0}},
                {day_slot(2, 1), {10000000, 0}},
                {day_slot(3, 1), {999999.99, 0}},
                {day_slot(4, 1), {1500000, 0}}});
    run_annual(p);
    const std::string& out = p.printer.bytes;
    struct Case {
        int month;
        const char* grid;
        const char* total;
    } cases[] = {
        {1, "9,999,999", "  9999999"},
        {2, " 10000000", " 10000000"},
        {3, "1,000,000", "1,000,000"},
        {4, "1,500,000", "  1500000"},
    };
    const std::string totals = line_starting(out, esc(20));
    for (const Case& c : cases) {
        EXPECT_EQ(cell(day_line(out, 1), c.month), c.grid) << c.month;
        EXPECT_EQ(cell(totals, c.month, 3), c.total) << c.month;
        // Without courtesies the gross and the net with VAT are the month's total.
        EXPECT_EQ(cell(line_starting(out, "VENTA BRUT"), c.month), c.total) << c.month;
        EXPECT_EQ(cell(line_starting(out, "NETA C/IVA"), c.month), c.total) << c.month;
    }
}

TEST(AnnualReport, SlotsThatAreNoDayAreNeverRead) {
    FakePlatform p;
    // 30 and 31 February, 31 April; 29 February is a day.
    install(p, {{61, {500, 5}}, {62, {600, 6}}, {day_slot(4, 31), {700, 7}}, {60, {80, 0}}});
    run_annual(p);
    const std::string& out = p.printer.bytes;
    EXPECT_EQ(day_line(out, 30), blanks(8) + "30 ");
    EXPECT_EQ(day_line(out, 31), blanks(8) + "31 ");
    EXPECT_EQ(cell(day_line(out, 29), 2), "       80");
    EXPECT_EQ(cell(line_starting(out, "VENTA BRUT"), 2), "       80");
    EXPECT_EQ(line_starting(out, "+CORTESIAS"), "+CORTESIAS ");
    EXPECT_EQ(line_starting(out, "DIAS/VENTA"), "DIAS/VENTA" + blanks(12) + "        1");
    EXPECT_EQ(line_starting(out, "VENTA BRUT").size(), 32u);  // nothing for April
}

TEST(AnnualReport, NegativeSalesCountAsADayWithSales) {
    FakePlatform p;
    install(p, {{day_slot(3, 5), {-250, 0}}, {day_slot(3, 6), {1000, 0}}});
    run_annual(p);
    const std::string& out = p.printer.bytes;
    EXPECT_EQ(cell(day_line(out, 5), 3), "     -250");
    EXPECT_EQ(cell(line_starting(out, "DIAS/VENTA"), 3), "        2");
    EXPECT_EQ(cell(line_starting(out, "PROMED/MES"), 3), "      375");
}

TEST(AnnualReport, VatZeroLeavesTheNetEqualToTheNetWithVat) {
    FakePlatform p;
    install(p, {{day_slot(5, 1), {1234, 34}}}, "0.00 ");
    run_annual(p);
    const std::string& out = p.printer.bytes;
    EXPECT_EQ(line_starting(out, "VENTA NETA"), "VENTA NETA" + blanks(42) + "    1,200 ");
    EXPECT_EQ(line_starting(out, "NETA C/IVA"), "NETA C/IVA" + blanks(42) + "    1,200 ");
    EXPECT_EQ(line_starting(out, "+IVA      "), "+IVA       ");
}

TEST(AnnualReport, VatIsAFourByteReal) {
    FakePlatform p;
    // 16.1 as a 4-byte real is 16.100000381...: the net of 1,161,000.581661 comes to
    // 1,000,000.4977 and prints 1000000, where 16.1 as an 8-byte real would give 1,000,000.501.
    install(p, {{day_slot(1, 1), {1161000.581661, 0}}}, "16.1 ");
    run_annual(p);
    const std::string& out = p.printer.bytes;
    EXPECT_EQ(cell(line_starting(out, "VENTA NETA"), 1), "  1000000");
    EXPECT_EQ(cell(line_starting(out, "+IVA      "), 1), "  161,000");
}

TEST(AnnualReport, VariationsNeedTwoMonthsWithSalesInARow) {
    FakePlatform p;
    // January and March have sales, February none; March and April have courtesies.
    install(p, {{day_slot(1, 3), {800, 0}},
                {day_slot(3, 3), {900, 40}},
                {day_slot(4, 3), {450, 50}},
                {day_slot(4, 4), {450, 0}}});
    run_annual(p);
    const std::string& out = p.printer.bytes;
    // Only April follows a month with sales: (450 - 900) / 900 = -50 %.
    EXPECT_EQ(line_starting(out, "%VAR/MES  "), "%VAR/MES  " + blanks(32) + "  -50.00%");
    // Courtesies: March 40, April 50: +25 %.
    EXPECT_EQ(line_starting(out, "%VAR/CORT "), "%VAR/CORT " + blanks(32) + "   25.00%");
    const std::string variations = results_record(p, 2);
    EXPECT_EQ(variations, blanks(45) + "-50" + blanks(12) + blanks(196));
}

TEST(AnnualReport, AZeroVariationPrintsNothingAndStoresNothing) {
    FakePlatform p;
    install(p, {{day_slot(1, 1), {300, 10}}, {day_slot(2, 1), {300, 10}}});
    run_annual(p);
    const std::string& out = p.printer.bytes;
    EXPECT_EQ(line_starting(out, "%VAR/MES  "), "%VAR/MES  ");
    EXPECT_EQ(line_starting(out, "%VAR/CORT "), "%VAR/CORT ");
    EXPECT_EQ(results_record(p, 2), blanks(256));
    // The average is stored for both months, the courtesy share too.
    EXPECT_EQ(slot(results_record(p, 1), 2), " 300" + blanks(11));
    EXPECT_EQ(slot(results_record(p, 3), 2), " 3.333333333333");
}

TEST(AnnualReport, ResultsRecordsAreResetAndRecordFourIsLeftAlone) {
    FakePlatform p;
    install(p, {{day_slot(6, 1), {1000, 0}}, {day_slot(6, 7), {500, 0}}, {day_slot(6, 8), {500, 0}}});
    // Last run's records, and a record 4 that somebody else keeps.
    p.install.write_file("RESULTA.AUD", std::string(256, 'x') + std::string(256, 'y') + std::string(256, 'z') +
                                            std::string(256, 'w'));
    run_annual(p);
    const std::string results = p.install.read_file("RESULTA.AUD");
    ASSERT_EQ(results.size(), 4u * 256);
    // June: 2000 over 3 days, stored cut to 15 characters.
    EXPECT_EQ(results_record(p, 1), blanks(75) + " 666.6666666666" + blanks(166));
    EXPECT_EQ(results_record(p, 2), blanks(256));
    EXPECT_EQ(results_record(p, 3), blanks(256));
    EXPECT_EQ(results.substr(768), std::string(256, 'w'));
    EXPECT_EQ(cell(line_starting(p.printer.bytes, "PROMED/MES"), 6), "      667");
}

TEST(AnnualReport, ACourtesyShareBelowATenthOfAPercentIsStoredAtItsSize) {
    FakePlatform p;
    // 10 of 30,000: 0.0333... %, printed as 0.03 % and stored with its leading zero.
    install(p, {{day_slot(1, 1), {30000, 10}}});
    run_annual(p);
    EXPECT_EQ(cell(line_starting(p.printer.bytes, "%CORTESIAS"), 1), "    0.03%");
    EXPECT_EQ(slot(results_record(p, 3), 1), " .0333333333333");
}

TEST(AnnualReport, AnAverageOfZeroIsPrintedAndStored) {
    FakePlatform p;
    install(p, {{day_slot(7, 1), {100, 0}}, {day_slot(7, 2), {-100, 0}}});
    run_annual(p);
    EXPECT_EQ(cell(line_starting(p.printer.bytes, "PROMED/MES"), 7), "        0");
    EXPECT_EQ(slot(results_record(p, 1), 7), " 0" + blanks(13));
    // Gross 0: no courtesy share, no VENTA BRUT cell.
    EXPECT_EQ(line_starting(p.printer.bytes, "VENTA BRUT"), "VENTA BRUT ");
}

TEST(AnnualReport, MissingDayTotalsLeaveTheGridAndTheRowsBlank) {
    FakePlatform p;
    std::string prm = ReportParameters{}.record();
    p.install.write_file("PRMPLU.QUE", prm);
    p.install.write_file("COLORS.ZVR", "0701140115011401140114010701070107010701");
    AnnualRun run = run_annual(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::exists(p.install.file("VTATOT.QUE")));
    const std::string& out = p.printer.bytes;
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(day_line(out, d).size(), 11u) << d;
    EXPECT_EQ(line_starting(out, esc(20)), esc(20) + " ");
    for (const char* label : {"VENTA NETA", "+IVA      ", "NETA C/IVA", "+CORTESIAS", "VENTA BRUT"})
        EXPECT_EQ(line_starting(out, label), std::string(label) + " ");
    for (const char* label : {"DIAS/VENTA", "PROMED/MES", "%VAR/MES  ", "%CORTESIAS", "%VAR/CORT "})
        EXPECT_EQ(line_starting(out, label), label);
    // The page is printed whole all the same: 8 header lines, 45 counted, 13 to fill.
    EXPECT_EQ(count_of(out, "\r\n"), 8 + 45 + 13);
    EXPECT_EQ(p.install.read_file("RESULTA.AUD"), std::string(3 * 256, ' '));
}

TEST(AnnualReport, AResultsFileThatCannotBeWrittenEndsThroughItsOwnHandler) {
    FakePlatform p;
    install(p, {{day_slot(1, 1), {100, 0}}});
    p.files.fail_write(1, errors::DISK_FULL);  // the first write is the reset of record 1
    AnnualRun run = run_annual(p);
    EXPECT_EQ(run.status, errors::DISK_FULL);
    EXPECT_EQ(run.open_files_at_end, 0u);
    EXPECT_TRUE(p.printer.bytes.empty());
    // "ERROR ", the number and "  LINEA" and the line, each number with its sign position and
    // one blank after it; the next row, without waiting for a key.
    // The line end after the second text, on row 24, scrolls rows 1 to 24 up by one.
    EXPECT_TRUE(std::regex_match(p.row(22, 2, 80), std::regex("ERROR  61   LINEA [0-9]+ +"))) << p.row(22);
    EXPECT_EQ(p.row(23, 1, 35), ".. LLAME A TOLVAN...               ");
    EXPECT_EQ(p.screen.at(22, 2).attr & 0x8F, 0x8E);  // blinking yellow
    EXPECT_EQ(p.keyboard.keys_read(), 0);
}

TEST(AnnualReport, APrinterFaultIsShownAndTheLineSentAgain) {
    FakePlatform p;
    install(p, {{day_slot(1, 1), {100, 0}}});
    p.printer.fail_with = errors::DEVICE_TIMEOUT;
    p.printer.fail_times = 1;
    p.keyboard.push(Key::character(13));
    AnnualRun run = run_annual(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(p.keyboard.keys_read(), 1);
    EXPECT_EQ(p.printer.bytes.rfind(esc(8) + blanks(3), 0), 0u);
    EXPECT_EQ(count_of(p.printer.bytes, "\r\n"), 8 + 45 + 13);
}

TEST(AnnualReport, AFileInUseIsRetried) {
    FakePlatform p;
    install(p, {{day_slot(1, 1), {100, 0}}});
    p.files.open_error = errors::PERMISSION_DENIED;
    p.files.open_error_times = 2;
    AnnualRun run = run_annual(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(p.row(23, 1, 5), "pd...");
    EXPECT_EQ(count_of(p.printer.bytes, "\r\n"), 8 + 45 + 13);
}

}  // namespace
}  // namespace zevra
