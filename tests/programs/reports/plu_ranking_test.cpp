#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "records/installation_lock.h"
#include "report_fixture.h"
#include "reports/plu_ranking.h"
#include "reports/rank_file.h"

namespace zevra {
namespace {

using namespace zevra::testing;

using PluRun = ReportRun;

PluRun run_plu(FakePlatform& p, PluRankingOptions options = {}) {
    return run_report_program<PluRanking>(p, options);
}

// Keeps every text of row 23 from column 2 to `last`, each time its last character is
// written: the messages are cleared again before the program ends.
class MessageRecorder : public ScreenOutput {
public:
    explicit MessageRecorder(int last) : last_(last) {}
    void cell_written(const TextScreen& screen, int row, int col) override {
        if (row == 23 && col == last_) seen.push_back(screen.text(23, 2, last_));
    }
    bool saw(const std::string& text) const { return std::find(seen.begin(), seen.end(), text) != seen.end(); }
    void scrolled(const TextScreen&, int, int) override {}
    void repaint(const TextScreen&) override {}
    void cursor_changed(const TextScreen&) override {}
    void bell() override { ++bells; }
    void flush() override {}
    std::vector<std::string> seen;
    int bells = 0;

private:
    int last_;
};

std::string header(const std::string& company_line, const std::string& sales_date, int page) {
    std::string h = esc(8) + std::string(77, '\xCD') + esc(0) + "\r\n";
    h += " FECHA: 24-Dic-26" + blanks(51) + "HOJA:" + blanks(page < 10 ? 3 : 2) + std::to_string(page) + "\r\n";
    h += esc(40) + blanks(12) + "VENTAS POR PLU\r\n";
    h += esc(0) + company_line + "\r\n";
    h += " INTERFASE ZEVRA" + blanks(41) + "VENTAS DEL " + sales_date + esc(4) + " \r\n";
    h += cp437("╒═══╤═════╤══════════════════╤═══╤═════════╤═════╤══════════════════╤════╤═════════╤══╤═════╤══════════════════╤═════╤═════════╤═══╕") + "\r\n";
    h += cp437("│POS│ PLU │  NOMBRE DEL PLU  │UNI│$ VTA/DIA│ PLU │  NOMBRE DEL PLU  │UNID│$ VTA/MES│DV│ PLU │  NOMBRE DEL PLU  │ UNID│$ VTA/AÑO│ DV│") + "\r\n";
    h += cp437("└───┼─────┴──────────────────┴───┴─────────┼─────┴──────────────────┴────┴─────────┴──┼─────┴──────────────────┴─────┴─────────┴───┘") + "\r\n";
    return h;
}

// The golden report: seven records, of which one is free, one of super-category 0 and one of
// super-category 9. Sales on 10 January and 9, 13 and 14 February.
std::vector<PluStatsRecord> golden_plus() {
    auto tacos = plu("10001", "TACOS AL PASTOR");
    day(tacos, 5, 250);
    month(tacos, 1, 10, 500, 3);
    month(tacos, 2, 20, 1000, 5);
    auto quesadilla = plu("20001", "QUESADILLA");
    month(quesadilla, 1, 4, 160, 2);
    month(quesadilla, 2, 2, 80, 1);
    auto refresco = plu("30001", "REFRESCO");
    day(refresco, 7, 105);
    month(refresco, 2, 12, 180, 4);
    auto antojo = plu("00001", "ANTOJO");
    day(antojo, 3, 30);
    month(antojo, 2, 3, 30, 1);
    auto cerveza = plu("40001", "CERVEZA");
    month(cerveza, 1, 6, 120, 2);
    auto varios = plu("90001", "VARIOS");
    day(varios, 1, 10);
    month(varios, 2, 1, 10, 1);
    return {tacos, PluStatsRecord{}, quesadilla, refresco, antojo, cerveza, varios};
}

const std::map<int, double> GOLDEN_DAYS = {{10, 100}, {40, 100}, {44, 100}, {45, 100}};

TEST(PluRanking, GoldenReport) {
    FakePlatform p;
    write_installation(p, ReportParameters{}, GOLDEN_DAYS, golden_plus());
    PluRun run = run_plu(p);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);

    // Written from the rules: each detail line starts with ESC ! 4 whose "!" is column 1, so
    // the position (column 3) follows one blank; columns 7, 13, 31, 35 for the day PLU, 46, 52,
    // 70, 75, 86 for the month PLU, 89, 95, 113, 119, 130 for the year PLU.
    const std::string info = blanks(12) + "Informaci\xA2n desde el  10-Ene-26.    4 Dias de venta registrados.";
    std::string expected = header(blanks(33) + "LA FONDA", "14-Feb-25", 1);
    expected += "\r\n";
    expected += esc(8) + blanks(5) + "ALIMENTOS\r\n";
    // Row 1 of the food run is the super-category 9 PLU (a blank class letter sorts first): passed over.
    expected += esc(4) + " " + "  1" + " 10001 TACOS AL PASTOR   " + "   5" + "       250" +
                " 10001 TACOS AL PASTOR   " + "   20" + "     1,000" + " " + " 5" +
                " 10001 TACOS AL PASTOR   " + "    30" + "     1,500" + " " + "  8" + "\r\n";
    // No day sale: the day columns stay empty and the month PLU starts at column 46.
    expected += esc(4) + " " + "  2" + blanks(40) + "20001 QUESADILLA        " + "    2" + "        80" + " " + " 1" +
                " 20001 QUESADILLA        " + "     6" + "       240" + " " + "  3" + "\r\n";
    // One food PLU sold on the day, two in the month and the year; units 5, 22, 36; amounts of
    // the year PLUs: 250 + 0, 1000 + 80, 1500 + 240.
    expected += esc(20) + blanks(11) + "TOTALES:" + blanks(4) + "  1      5" + "       250" + blanks(18) +
                "  2       22" + "     1,080" + blanks(21) + "  2        36" + "     1,740" + "\r\n";
    expected += esc(4) + " \r\n";
    expected += info + "\r\n";
    expected += "\r\n";
    expected += esc(8) + blanks(5) + "BEBIDAS  \r\n";
    expected += esc(4) + " " + "  1" + " 30001 REFRESCO          " + "   7" + "       105" +
                " 30001 REFRESCO          " + "   12" + "       180" + " " + " 4" +
                " 30001 REFRESCO          " + "    12" + "       180" + " " + "  4" + "\r\n";
    // Only a year value: position, then straight to column 89.
    expected += esc(4) + " " + "  2" + blanks(83) + "40001 CERVEZA           " + "     6" + "       120" + " " + "  2" +
                "\r\n";
    expected += esc(20) + blanks(11) + "TOTALES:" + blanks(4) + "  1      7" + "       105" + blanks(18) +
                "  1       12" + "       180" + blanks(21) + "  2        18" + "       300" + "\r\n";
    expected += esc(4) + " \r\n";
    expected += info + "\r\n";
    // 14 counted lines on page 1: 58 - 14 empty lines.
    for (int i = 0; i < 44; ++i) expected += "\r\n";
    EXPECT_EQ(p.printer.bytes, expected);

    // The screen: the title on row 20 and the last progress figure (day pass, record 3000).
    EXPECT_EQ(p.row(20, 3, 28), "IMPRIMIENDO VENTAS POR PLU");
    EXPECT_EQ(p.screen.at(20, 3).attr, 0x7F);
    EXPECT_EQ(p.row(20, 68, 75), "1 100.0%");
    EXPECT_EQ(p.screen.at(20, 68).attr, 0x0F);
}

TEST(PluRanking, TheIndexFindsWhatTheRecordByRecordReadingFinds) {
    // The first record of a code wins even when it is free (the look-up does not test the status).
    auto first = plu("10001", "PRIMERO");
    first.status = SLOT_FREE;
    day(first, 0, 777);
    month(first, 2, 0, 888, 9);
    auto second = plu("10001", "SEGUNDO");
    day(second, 2, 20);
    month(second, 2, 3, 30, 1);
    std::vector<PluStatsRecord> plus = golden_plus();
    plus.insert(plus.begin(), {first, second});

    std::string bytes[2];
    for (int naive = 0; naive < 2; ++naive) {
        FakePlatform p;
        write_installation(p, ReportParameters{}, GOLDEN_DAYS, plus);
        run_plu(p, PluRankingOptions{naive == 0});
        bytes[naive] = p.printer.bytes;
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_NE(bytes[0].find("10001 PRIMERO           "), std::string::npos);
    EXPECT_NE(bytes[0].find("       777"), std::string::npos);
    EXPECT_EQ(bytes[0].find("SEGUNDO"), std::string::npos);
}

TEST(PluRanking, SalesDateAndInformationLine) {
    FakePlatform p;
    std::map<int, double> days;
    for (int slot = 40; slot <= 45; ++slot) days[slot] = 10;
    auto tacos = plu("10001", "TACOS");
    month(tacos, 2, 1, 10, 1);
    ReportParameters params;
    params.statistics_date = "31DIC24";
    write_installation(p, params, days, {tacos});
    run_plu(p);
    auto lines = printed_lines(p.printer.bytes);
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[4], " INTERFASE ZEVRA" + blanks(41) + "VENTAS DEL 14-Feb-24" + esc(4) + " ");
    EXPECT_NE(p.printer.bytes.find(blanks(12) + "Informaci\xA2n desde el  9-Feb-26.    6 Dias de venta registrados.\r\n"),
              std::string::npos);
}

TEST(PluRanking, TheYearRankingSumsToTheLastMonthWhileTheYearAmountAndDaysTakeAllTwelve) {
    FakePlatform p;
    // Sales up to 9 February; April's figures lie after the last month with sales.
    auto tacos = plu("10001", "TACOS");
    month(tacos, 1, 4, 40, 1);
    month(tacos, 2, 6, 60, 2);
    month(tacos, 4, 100, 1000, 9);
    write_installation(p, ReportParameters{}, {{40, 1}}, {tacos});
    run_plu(p);
    const std::string& b = p.printer.bytes;
    // Year units 4 + 6; year amount 40 + 60 + 1000 and days 1 + 2 + 9.
    EXPECT_NE(b.find(esc(4) + " " + "  1" + blanks(40) + "10001 TACOS             " + "    6" + "        60" + " " +
                     " 2" + " 10001 TACOS             " + "    10" + "     1,100" + " " + " 12" + "\r\n"),
              std::string::npos);
    EXPECT_NE(b.find(blanks(21) + "  1        10" + "     1,100" + "\r\n"), std::string::npos);
}

struct PageBreakCase {
    std::string page_break;
    int form_feeds;
    int fill;
};

TEST(PluRanking, PageBreakPerClassAndTheLastPageFill) {
    const PageBreakCase cases[] = {
        // "1": the beverage section starts page 2 and ends at line 6 of it: 57 - 6.
        {"1", 1, 51},
        // "0": both sections on page 1, 12 counted lines: 58 - 12.
        {"0", 0, 46},
    };
    for (const auto& c : cases) {
        FakePlatform p;
        auto tacos = plu("10001", "TACOS");
        month(tacos, 3, 4, 40, 1);
        auto agua = plu("30001", "AGUA");
        month(agua, 3, 2, 20, 1);
        ReportParameters params;
        params.page_break = c.page_break;
        write_installation(p, params, {{day_slot(3, 2), 50}}, {agua, tacos});
        run_plu(p);
        const std::string& b = p.printer.bytes;
        EXPECT_EQ(std::count(b.begin(), b.end(), '\f'), c.form_feeds) << c.page_break;
        EXPECT_LT(b.find("ALIMENTOS"), b.find("BEBIDAS  "));
        std::string tail = "Dias de venta registrados.\r\n";
        for (int i = 0; i < c.fill; ++i) tail += "\r\n";
        ASSERT_GE(b.size(), tail.size());
        EXPECT_EQ(b.substr(b.size() - tail.size()), tail) << c.page_break;
        if (c.page_break == "1") {
            EXPECT_NE(b.find("\f\r\n" + esc(8) + std::string(77, '\xCD')), std::string::npos);
            EXPECT_NE(b.find("HOJA:   2\r\n"), std::string::npos);
        } else {
            EXPECT_NE(b.find("registrados.\r\n\r\n" + esc(8) + blanks(5) + "BEBIDAS  \r\n"), std::string::npos);
        }
    }
}

std::vector<std::string> detail_lines(const std::string& bytes) {
    std::vector<std::string> out;
    for (auto& l : printed_lines(bytes))
        if (l.rfind(esc(4), 0) == 0 && l.size() > 4) out.push_back(l);
    return out;
}

TEST(PluRanking, TopNCutsThePrintedRowsWhileTotalsAndCountsTakeEveryRow) {
    std::vector<PluStatsRecord> plus;
    for (int i = 1; i <= 25; ++i) {
        char code[6];
        std::snprintf(code, sizeof code, "1%04d", i);
        auto r = plu(code, "FOOD");
        month(r, 1, i, 10.0 * i, 1);
        plus.push_back(r);
    }
    struct Case {
        std::string top_n;
        std::size_t printed;
        bool totals;
    };
    const Case cases[] = {{"0010", 10, true}, {"0000", 0, false}};
    for (const auto& c : cases) {
        FakePlatform p;
        ReportParameters params;
        params.top_n = c.top_n;
        write_installation(p, params, {{5, 1}}, plus);
        run_plu(p);
        const std::string& b = p.printer.bytes;
        EXPECT_EQ(detail_lines(b).size(), c.printed) << c.top_n;
        EXPECT_NE(b.find(esc(8) + blanks(5) + "ALIMENTOS\r\n"), std::string::npos);
        // 25 PLUs, 325 units, amount 3250 in the month and the year; nothing on the day.
        std::string totals = esc(20) + blanks(11) + "TOTALES:" + blanks(4) + "  0      0" + "         0" + blanks(18) +
                             " 25      325" + "     3,250" + blanks(21) + " 25       325" + "     3,250";
        EXPECT_EQ(b.find(totals) != std::string::npos, c.totals) << c.top_n;
        EXPECT_EQ(b.find("Dias de venta registrados.") != std::string::npos, c.totals) << c.top_n;
        if (c.printed) {
            // Highest units first.
            EXPECT_NE(detail_lines(b)[0].find("10025 FOOD"), std::string::npos);
            EXPECT_EQ(detail_lines(b)[9].substr(3, 4), "  10");
            EXPECT_NE(detail_lines(b)[9].find("10016 FOOD"), std::string::npos);
        }
    }
}

TEST(PluRanking, SuperCategoryZeroTakesAGapAndNineIsNeitherPrintedNorCounted) {
    FakePlatform p;
    auto tacos = plu("10001", "TACOS");
    month(tacos, 1, 5, 50, 1);
    auto cero = plu("00001", "CERO");
    month(cero, 1, 90, 900, 1);
    auto nueve = plu("90001", "NUEVE");
    month(nueve, 1, 80, 800, 1);
    auto nueve_sin_venta = plu("90002", "NUEVE SIN VENTA");
    auto agua = plu("30001", "AGUA");
    month(agua, 1, 3, 30, 1);
    write_installation(p, ReportParameters{}, {{7, 1}}, {tacos, cero, nueve, nueve_sin_venta, agua});
    run_plu(p);
    const std::string& b = p.printer.bytes;
    EXPECT_EQ(b.find("00001"), std::string::npos);
    EXPECT_EQ(b.find("9000"), std::string::npos);
    // The 9s lie before the food rows in the food run; the one without sales does not end the
    // section, and neither enters the counts: one food PLU, one beverage PLU.
    auto details = detail_lines(b);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_NE(details[0].find("  1 "), std::string::npos);
    EXPECT_NE(details[0].find("10001 TACOS"), std::string::npos);
    EXPECT_NE(details[1].find("30001 AGUA"), std::string::npos);
    EXPECT_NE(b.find("TOTALES:" + blanks(4) + "  0      0" + "         0" + blanks(18) + "  1        5" + "        50" +
                     blanks(21) + "  1         5"),
              std::string::npos);

    // The last pass (day, beverage first) left its sorted file: the gap record is gone, the
    // blank letters come last.
    std::string work = p.install.read_file("100VXP.QUE");
    ASSERT_EQ(work.size(), 4u * 16);
    EXPECT_EQ(PluRankRecord::decode(work.substr(0, 16)).plu_code, "30001");
    EXPECT_EQ(PluRankRecord::decode(work.substr(16, 16)).plu_code, "10001");
    EXPECT_EQ(PluRankRecord::decode(work.substr(32, 16)).class_letter, ' ');
    EXPECT_EQ(PluRankRecord::decode(work.substr(48, 16)).class_letter, ' ');
}

TEST(PluRanking, AClassLetterOtherThanAAndBIsSkipped) {
    FakePlatform p;
    auto tacos = plu("10001", "TACOS");
    month(tacos, 1, 5, 50, 1);
    auto otro = plu("20001", "OTRO");
    month(otro, 1, 70, 700, 1);
    auto agua = plu("30001", "AGUA");
    month(agua, 1, 3, 30, 1);
    ReportParameters params;
    params.class_vector = "ACBBBBBB";
    write_installation(p, params, {{7, 1}}, {otro, tacos, agua});
    run_plu(p);
    const std::string& b = p.printer.bytes;
    EXPECT_EQ(b.find("20001"), std::string::npos);
    auto details = detail_lines(b);
    ASSERT_EQ(details.size(), 2u);
    // The "C" PLU sorts first in the beverage run; AGUA still has position 1 and the totals
    // hold only its 3 units.
    EXPECT_NE(details[1].find("  1 "), std::string::npos);
    EXPECT_NE(details[1].find("30001 AGUA"), std::string::npos);
    EXPECT_NE(b.find(blanks(18) + "  1        3" + "        30"), std::string::npos);
}

TEST(PluRanking, Of1200PlusOnlyTheFirst750SortedAreLoaded) {
    FakePlatform p;
    std::vector<PluStatsRecord> plus;
    for (int i = 1; i <= 1200; ++i) {
        char code[6];
        std::snprintf(code, sizeof code, "1%04d", i);
        auto r = plu(code, "FOOD");
        month(r, 1, i, 0, 1);
        plus.push_back(r);
    }
    write_installation(p, ReportParameters{}, {{5, 1}}, plus);
    run_plu(p);
    const std::string& b = p.printer.bytes;
    auto details = detail_lines(b);
    ASSERT_EQ(details.size(), 750u);
    EXPECT_NE(details[0].find("11200 FOOD"), std::string::npos);
    EXPECT_EQ(details[749].substr(3, 4), " 750");
    EXPECT_NE(details[749].find("10451 FOOD"), std::string::npos);
    // 1200 + 1199 + ... + 451 = 619125 units in 750 rows.
    EXPECT_NE(b.find("750   619125" + std::string("         0") + blanks(21) + "750    619125"), std::string::npos);
    EXPECT_EQ(b.find("BEBIDAS"), std::string::npos);
}

TEST(PluRanking, NoRowOfEitherClassPrintsOnlyThePageFill) {
    FakePlatform p;
    auto nueve = plu("90001", "NUEVE");
    month(nueve, 1, 8, 80, 1);
    write_installation(p, ReportParameters{}, {{7, 1}}, {nueve});
    run_plu(p);
    // Page number 0 and line count 51: 57 - 51 empty lines.
    EXPECT_EQ(p.printer.bytes, "\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(PluRanking, NoSalesShowsTheMessageWaitsForOneKeyAndPrintsNothing) {
    for (bool totals_missing : {false, true}) {
        FakePlatform p;
        MessageRecorder recorder(31);  // 30 characters
        p.screen.attach(&recorder);
        auto tacos = plu("10001", "TACOS");
        month(tacos, 1, 5, 50, 1);
        write_installation(p, ReportParameters{}, {}, {tacos});
        if (totals_missing) std::filesystem::remove(p.install.file("VTATOT.QUE"));
        p.keyboard.type("x");
        PluRun run = run_plu(p);
        p.screen.attach(nullptr);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.open_files_at_end, 0u);
        EXPECT_EQ(p.keyboard.remaining(), 0u);
        EXPECT_EQ(p.printer.bytes, "");
        EXPECT_TRUE(recorder.saw("No tiene ventas...            "));
        EXPECT_EQ(recorder.bells, 1);
        EXPECT_NE(p.row(20, 3, 28), "IMPRIMIENDO VENTAS POR PLU");
        if (totals_missing) {
            EXPECT_EQ(p.install.read_file("VTATOT.QUE"), "");  // created empty
        }
    }
}

TEST(PluRanking, PauseThenCancelEndsTheProgramWithItsFilesClosed) {
    struct Case {
        const char* what;
        int polls_before;           // polls that find no key before the "P"
        bool food_section_printed;  // the cancel came in the second run
    };
    const Case cases[] = {{"first pass", 10, false}, {"second run", 3 * 3000, true}};
    for (const auto& c : cases) {
        FakePlatform p;
        MessageRecorder recorder(44);  // 43 characters
        p.screen.attach(&recorder);
        write_installation(p, ReportParameters{}, GOLDEN_DAYS, golden_plus());
        for (int i = 0; i < c.polls_before; ++i) p.keyboard.push(ScriptedKeyboard::NO_KEY);
        p.keyboard.type("PC");
        PluRun run = run_plu(p);
        p.screen.attach(nullptr);
        EXPECT_EQ(run.open_files_at_end, 0u) << c.what;
        EXPECT_EQ(p.keyboard.remaining(), 0u);
        EXPECT_TRUE(recorder.saw(cp437("La impresión fué cancelada...              "))) << c.what;
        EXPECT_GE(recorder.bells, 1);
        // The pass cut short leaves no file of its own beside the work file.
        for (auto& e : std::filesystem::directory_iterator(p.install.program_dir()))
            EXPECT_NE(e.path().filename().string()[0], '.') << c.what << ": " << e.path();
        const std::string& b = p.printer.bytes;
        if (c.food_section_printed) {
            // Printed so far stays printed; no beverage section and no page fill.
            std::string end = "Dias de venta registrados.\r\n";
            ASSERT_GE(b.size(), end.size());
            EXPECT_EQ(b.substr(b.size() - end.size()), end);
            EXPECT_EQ(b.find("BEBIDAS"), std::string::npos);
        } else {
            EXPECT_EQ(b, "") << c.what;
        }
    }
}

TEST(PluRanking, PauseThenEnterGoesOn) {
    FakePlatform p;
    write_installation(p, ReportParameters{}, GOLDEN_DAYS, golden_plus());
    p.keyboard.push(ScriptedKeyboard::NO_KEY);
    p.keyboard.push(Key::character('P'));
    p.keyboard.push(Key::character(keys::ENTER));
    run_plu(p);
    EXPECT_NE(p.printer.bytes.find("BEBIDAS"), std::string::npos);
    EXPECT_EQ(p.row(23, 2, 44), cp437("Está imprimiendo, Favor de esperar...      "));
}

TEST(PluRanking, APrinterOutOfPaperIsShownAndTheReportGoesOnWhole) {
    FakePlatform clean;
    write_installation(clean, ReportParameters{}, GOLDEN_DAYS, golden_plus());
    run_plu(clean);

    FakePlatform p;
    MessageRecorder recorder(25);  // "Verifique el impresor..."
    p.screen.attach(&recorder);
    write_installation(p, ReportParameters{}, GOLDEN_DAYS, golden_plus());
    // The polls of the first run find nothing; the key then answers the printer message.
    for (int i = 0; i < 3 * 3000; ++i) p.keyboard.push(ScriptedKeyboard::NO_KEY);
    p.keyboard.type("x");
    p.printer.fail_with = errors::OUT_OF_PAPER;
    p.printer.fail_times = 1;
    PluRun run = run_plu(p);
    p.screen.attach(nullptr);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(p.keyboard.remaining(), 0u);
    EXPECT_TRUE(recorder.saw("Verifique el impresor..."));
    EXPECT_EQ(p.printer.bytes, clean.printer.bytes);
}

TEST(PluRanking, DamagedRecordsAndAShortFile) {
    FakePlatform p;
    auto tacos = plu("10001", "TACOS");
    month(tacos, 1, 5, 50, 1);
    tacos.status = 'x';  // any status but 255 is in use
    auto libre = plu("10002", "LIBRE");
    month(libre, 1, 99, 990, 1);
    libre.status = SLOT_FREE;
    auto damaged = plu("10003", "DANADO");
    double nan = std::numeric_limits<double>::quiet_NaN();
    day(damaged, nan, nan);
    month(damaged, 1, 2, nan, 1);
    month(damaged, 2, nan, 20, 1);
    write_installation(p, ReportParameters{}, {{day_slot(2, 3), 1}}, {tacos, libre, damaged});
    // A cut last record: its status and code are there, its figures read as zero bytes.
    std::string cut = plu("10004", "CORTADO").encode().substr(0, 40);
    std::string file = p.install.read_file("VTAPLU.QUE") + cut;
    p.install.write_file("VTAPLU.QUE", file);
    run_plu(p);
    const std::string& b = p.printer.bytes;
    EXPECT_EQ(b.find("LIBRE"), std::string::npos);
    EXPECT_EQ(b.find("10004"), std::string::npos);  // no sales
    EXPECT_EQ(b.find("nan"), std::string::npos);
    auto details = detail_lines(b);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_NE(details[0].find("10001 TACOS"), std::string::npos);
    // The damaged PLU keeps what can be read: 2 units in January, nothing in February, an
    // amount of 20 for the year.
    EXPECT_NE(details[1].find("10003 DANADO            " + std::string("     2") + "        20"), std::string::npos);
    EXPECT_EQ(p.install.read_file("VTAPLU.QUE"), file);  // the report only reads
}

TEST(PluRanking, AWorkDriveWithoutADirectoryEndsThroughTheHandler) {
    FakePlatform p;
    ReportParameters params;
    params.drive = "D";
    write_installation(p, params, GOLDEN_DAYS, golden_plus());
    PluRun run = run_plu(p);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);
    EXPECT_EQ(p.row(23, 1, 30), "Error en los datos  68  Linea ");
    EXPECT_EQ(p.printer.bytes, "");
}

TEST(PluRanking, ADriveThatIsNoLetterIsABadFileName) {
    FakePlatform p;
    ReportParameters params;
    params.drive = " ";
    write_installation(p, params, GOLDEN_DAYS, golden_plus());
    run_plu(p);
    EXPECT_EQ(p.row(23, 1, 30), "Error en los datos  64  Linea ");
    EXPECT_FALSE(std::filesystem::exists(p.install.file(" :100VXP.QUE")));
}

TEST(PluRanking, AFailingSortShowsTheErrorEndsAndLeavesTheWorkFileIntact) {
    FakePlatform p;
    auto tacos = plu("10001", "TACOS");
    month(tacos, 1, 10, 100, 1);
    month(tacos, 2, 20, 200, 1);
    // A free slot takes no record number, a super-category 0 PLU takes one and leaves it unwritten.
    auto libre = plu("10002", "LIBRE");
    libre.status = SLOT_FREE;
    month(libre, 2, 50, 500, 1);
    auto cero = plu("00001", "CERO");
    month(cero, 2, 1, 1, 1);
    auto agua = plu("30001", "AGUA");
    month(agua, 2, 12, 120, 1);
    write_installation(p, ReportParameters{}, {{40, 1}}, {tacos, libre, cero, agua});
    // The year pass writes records 1 to 3 (2 a gap) in one write; the kit's write is the second.
    p.files.fail_write(2, errors::DISK_FULL);
    PluRun run = run_plu(p);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.open_files_at_end, 0u);
    EXPECT_EQ(p.printer.bytes, "");
    // At the cursor (row 21 after the progress line): an empty line, then the error line,
    // which fills row 22 to column 80.
    EXPECT_EQ(p.row(22), std::string(SORT_ERROR_TEXT) + " 61");
    EXPECT_EQ(p.screen.cursor_row(), 23);

    PluRankRecord first{'A', 30, "10001", 1};
    PluRankRecord third{'B', 12, "30001", 1};
    EXPECT_EQ(p.install.read_file("100VXP.QUE"), first.encode() + std::string(16, '\0') + third.encode());
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(p.install.program_dir())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The installation's lock file stays, empty; no scratch file of the sort is left.
    EXPECT_EQ(names, (std::vector<std::string>{"100VXP.QUE", "COLORS.ZVR", "PRMPLU.QUE", "VTAPLU.QUE", "VTATOT.QUE",
                                               LOCK_FILE}));
}

TEST(PluRanking, SortParameterStrings) {
    FakePlatform p;
    RankWorkFile plu_file(p.ctx, RankFileKind::plu);
    RankWorkFile waiter_file(p.ctx, RankFileKind::waiter);
    waiter_file.drive = 'E';
    EXPECT_EQ(rank_sort_parameters(plu_file, RankOrder::plu_food_first),
              "2\\1\\0\\0\\C:100VXP.QUE\\C:100VXP.QUE\\0\\16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0");
    EXPECT_EQ(rank_sort_parameters(plu_file, RankOrder::plu_beverage_first),
              "2\\1\\0\\0\\C:100VXP.QUE\\C:100VXP.QUE\\0\\16\\N\\N\\0\\1\\1\\D\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0");
    EXPECT_EQ(rank_sort_parameters(waiter_file, RankOrder::waiter),
              "2\\1\\0\\0\\E:100VXM.QUE\\E:100VXM.QUE\\0\\14\\N\\N\\0\\1\\08\\D\\D\\0\\Y\\D\\13\\2\\I\\E\\0\\0");
}

TEST(PluRanking, EveryPassStartsFromAnEmptyWorkFileOnAnotherDrive) {
    FakePlatform p;
    auto work_dir = p.install.root() / "WORK";
    std::filesystem::create_directories(work_dir);
    p.paths = Paths(p.install.root(), {{'D', work_dir.string()}});
    // A longer file from an earlier run would otherwise leave its records behind.
    std::string stale;
    for (int i = 0; i < 5; ++i) stale += PluRankRecord{'A', 1000.0 + i, "19999", 1}.encode();
    std::ofstream(work_dir / "100VXP.QUE", std::ios::binary) << stale;
    ReportParameters params;
    params.drive = "D";
    write_installation(p, params, GOLDEN_DAYS, golden_plus());
    run_plu(p);
    EXPECT_EQ(p.printer.bytes.find("19999"), std::string::npos);
    EXPECT_NE(p.printer.bytes.find("10001 TACOS"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(work_dir / "100VXP.QUE"), 5u * 16);  // the last pass's records
    EXPECT_FALSE(std::filesystem::exists(p.install.file("100VXP.QUE")));
}

}  // namespace
}  // namespace zevra
