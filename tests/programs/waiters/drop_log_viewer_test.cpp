/*
 * Runs drop_log_viewer_main on a FakePlatform whose keys are scripted beforehand, then compares
 * the screen with the expected rows. Each test writes the log it needs and queues its keys before
 * the run. A run ends either when the viewer leaves on C, or with ScriptExhausted when it asks for
 * a key the script lacks; the second way leaves the screen as it stood at that prompt. The log's
 * entries start on row 6, below the heads.
 */
#include <gtest/gtest.h>

#include "waiters/drop_log_viewer.h"
#include "waiters_fixture.h"

namespace zevra::testing {
namespace {

// Numbers run from 1 and all other figures are alike, so the number found on a row tells how far
// the table has scrolled.
std::string entries(int n) {
    std::string out;
    for (int k = 1; k <= n; ++k) out += log_entry(k, "0001", "0002", "000000000010", "001");
    return out;
}

std::string bottom_rule() {
    return cp437("└──────┴────┴────┴────────────┴────┴─────────┴─────┴───────────────────────────┘");
}

struct Viewer : ::testing::Test {
    FakePlatform p;
    BellCounter bells;

    void SetUp() override {
        install_configuration(p);
        p.screen.attach(&bells);
    }
    void log(const std::string& bytes) { p.install.write_file(DROP_LOG_FILE, bytes); }
    int run() {
        return p.run([](ProgramContext& ctx) { drop_log_viewer_main(ctx); });
    }
    // The entry number shown on a screen row.
    std::string number_on(int row) const { return p.row(row, 2, 7); }
};

TEST_F(Viewer, AnEmptyLogShowsTheRuleOnRow6InWhiteAndTheEndPrompt) {
    // No log is written first, so finding the file after the run shows that the viewer creates it.
    type(p, "C");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(p.transferred_to, MAIN_MENU);
    EXPECT_TRUE(std::filesystem::exists(p.install.file(DROP_LOG_FILE)));
    EXPECT_EQ(p.row(6), bottom_rule());
    EXPECT_EQ(p.screen.at(6, 1).foreground(), 7);
    EXPECT_EQ(p.screen.at(6, 1).background(), 0);
    // "C" blanks the prompt line before leaving.
    EXPECT_EQ(p.row(23, 2, 79), std::string(78, ' '));
    // The table scrolls in a region of its own; leaving must give the whole screen, rows 1 to 24,
    // back to the next program.
    EXPECT_EQ(p.screen.scroll_top(), 1);
    EXPECT_EQ(p.screen.scroll_bottom(), 24);
}

TEST_F(Viewer, TheScreenHasTheTableFrameTheBandAndTheHeads) {
    log(entries(1));
    EXPECT_THROW(run(), ScriptExhausted);  // at the end prompt
    EXPECT_EQ(p.row(1), cp437("┌" + [] { std::string s; for (int i = 0; i < 78; ++i) s += "─"; return s; }() + "┐"));
    EXPECT_EQ(p.row(4, 1, 19), cp437("├──────┬────┬────┬─"));
    EXPECT_EQ(p.row(5), cp437("│REGIST│ENV │REC │ VENTA TRANF│DIAS│  FECHA  │HORA │                           │"));
    EXPECT_EQ(p.screen.at(5, 2).foreground(), 15);  // pair 2
    EXPECT_EQ(p.screen.at(5, 2).background(), 3);
    EXPECT_EQ(p.screen.at(5, 8).foreground(), 14);
    EXPECT_EQ(p.row(22, 1, 3), cp437("───"));
    EXPECT_EQ(p.row(2, 34, 46), "SISTEMA ZEVRA");
    EXPECT_EQ(p.row(3, 3, 18), "Bajas de Meseros");
    // The band: the background of pair 1 as both colours, where no title is written.
    EXPECT_EQ(p.screen.at(3, 79).ch, 0xDB);
    EXPECT_EQ(p.screen.at(3, 79).foreground(), 1);
    EXPECT_EQ(p.screen.at(3, 79).background(), 1);
}

TEST_F(Viewer, RowsShowTheFiguresAsNumbersAndTheDateWithDashes) {
    log(log_entry(1, "0001", "0002", "000012345.67", "031", "24Dic96", "18:05"));
    type(p, "c");
    run();
    EXPECT_EQ(p.row(6), cp437("│000001│0001│0002│   12,345.67│ 31 │24-Dic-96│18:05│                           │"));
    EXPECT_EQ(p.screen.at(6, 20).foreground(), 14);
    EXPECT_EQ(p.screen.at(6, 20).background(), 0);
    EXPECT_EQ(p.row(7), bottom_rule());
    // With entries above it the rule is drawn in colour 14; under an empty log it is 7.
    EXPECT_EQ(p.screen.at(7, 1).foreground(), 14);
}

TEST_F(Viewer, SalesOfTenMillionOrMoreStayInTheirColumnsWithoutCents) {
    // The sales column is 12 wide. 9,999,999.99 fills it exactly, while 10,000,000.00 would need
    // 13, so from ten million on the figure drops its commas and cents.
    struct Case { const char* stored; const char* shown; } cases[] = {
        {"09999999.994", "9,999,999.99"},  // the widest figure that keeps its cents
        {"10000000.000", "    10000000"},
        {"12345678.123", "    12345678"},
    };
    std::string bytes;
    for (int k = 1; k <= 3; ++k) bytes += log_entry(k, "0001", "0002", cases[k - 1].stored, "031", "24Dic96", "18:05");
    log(bytes);
    type(p, "C");
    run();
    for (int k = 1; k <= 3; ++k) {
        const int row = 5 + k;  // one screen row for each entry
        EXPECT_EQ(p.row(row), cp437("│00000" + std::to_string(k) + "│0001│0002│" + cases[k - 1].shown +
                                    "│ 31 │24-Dic-96│18:05│                           │"))
            << cases[k - 1].stored;
    }
    // Had a figure run over its column and wrapped, the rule would stand lower than row 9.
    EXPECT_EQ(p.row(9), bottom_rule());
}

TEST_F(Viewer, GarbageFiguresShowAsZeroAndNegativeOnesKeepTheirSign) {
    log(log_entry(1, "0001", "0002", "ABCDEFGHIJKL", "x1 ") + log_entry(2, "0001", "0002", "-000000100.5", "-02"));
    type(p, "C");
    run();
    // Columns 19 to 34 hold 12 of sales, the separator 0xB3 and 3 of days. The space after \xB3
    // also ends the hex escape, which would swallow a digit.
    EXPECT_EQ(p.row(6, 19, 34), "        0.00\xB3  0");
    EXPECT_EQ(p.row(7, 19, 34), "     -100.50\xB3 -2");
}

TEST_F(Viewer, FourteenEntriesNeedNoWait) {
    // Fourteen entries fill rows 6 to 19 and the rule takes row 20.
    log(entries(14));
    type(p, "c");  // taken by the end prompt, not by a wait
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(number_on(6), "000001");
    EXPECT_EQ(number_on(19), "000014");
    EXPECT_EQ(p.row(20), bottom_rule());
}

TEST_F(Viewer, FifteenEntriesWaitOnceBeforeTheFifteenth) {
    log(entries(15));
    EXPECT_THROW(run(), ScriptExhausted);
    EXPECT_EQ(number_on(19), "000014");
    EXPECT_EQ(p.row(20), std::string(80, ' '));
    EXPECT_EQ(p.row(23, 2, 41), " <CR> para continuar   <C> para cancelar");

    // The first run ended at the wait, so a second platform replays the same log with Enter
    // queued.
    FakePlatform q;
    install_configuration(q);
    q.install.write_file(DROP_LOG_FILE, entries(15));
    press(q, keys::ENTER);
    EXPECT_THROW(q.run([](ProgramContext& ctx) { drop_log_viewer_main(ctx); }), ScriptExhausted);
    EXPECT_EQ(q.row(20, 2, 7), "000015");
    EXPECT_EQ(q.row(21), bottom_rule());
    EXPECT_EQ(q.row(23, 2, 39), "Fin de archivo...  <C> para continuar ");
}

TEST_F(Viewer, CAtAWaitLeavesAtOnce) {
    log(entries(20));
    type(p, "c");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(p.transferred_to, MAIN_MENU);
    EXPECT_EQ(number_on(19), "000014");
    EXPECT_EQ(p.row(20), std::string(80, ' '));  // no bottom rule
    EXPECT_EQ(p.row(23, 2, 41), " <CR> para continuar   <C> para cancelar");
    EXPECT_EQ(p.screen.scroll_bottom(), 24);
}

TEST_F(Viewer, LaterEntriesScrollInsideTheTable) {
    log(entries(20));
    // One Enter carries the viewer from entry 15 through entry 20; the C then answers the end
    // prompt.
    press(p, keys::ENTER);
    type(p, "C");
    run();
    // 20 rows and the rule in 16 rows: the first five scrolled away.
    EXPECT_EQ(number_on(6), "000006");
    EXPECT_EQ(number_on(20), "000020");
    EXPECT_EQ(p.row(21), bottom_rule());
    // The heads and the line on row 22 lie outside the scrolling rows and must stay put.
    EXPECT_EQ(p.row(5, 2, 7), "REGIST");
    EXPECT_EQ(p.row(22, 1, 3), cp437("───"));
}

TEST_F(Viewer, TheEndPromptRingsOnEveryKeyButC) {
    type(p, "x");
    press(p, keys::ENTER);
    press_extended(p, scan::DOWN);
    type(p, "c");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(bells.bells, 3);
    EXPECT_EQ(p.keyboard.remaining(), 0u);
}

TEST_F(Viewer, APartialLastRecordIsNotAnEntry) {
    log(entries(2) + "000003000100");
    type(p, "C");
    run();
    EXPECT_EQ(number_on(7), "000002");
    EXPECT_EQ(p.row(8), bottom_rule());
    // The 12 stray bytes must still be there: viewing does not trim the log.
    EXPECT_EQ(p.install.read_file(DROP_LOG_FILE), entries(2) + "000003000100");
}

}  // namespace
}  // namespace zevra::testing
