/*
 * Drives the main menu with scripted keys on a fake platform, then checks the screen cells, the
 * programs it started and how it ended. A run stops either because main_menu_main returns or
 * throws, or because the script has no key left, which leaves the screen as it stood at that wait.
 * Each test builds its own FakePlatform and installs the two configuration files before running,
 * so nothing carries over between tests. The parameterized table covers which key starts which
 * program and how; the single tests cover painting, the submenu, the return from a report and
 * programs that cannot be started.
 */
#include <gtest/gtest.h>

#include "menu/main_menu.h"
#include "records/record_codec.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::cp437;
using testing::FakePlatform;
using testing::ScriptExhausted;
using testing::StartRecord;

// Text-mode attribute bytes: the low half is the foreground, the high half the background. 0x07 is
// light grey on black and 0x70 the same pair swapped, so a selected item is recognised by its
// attribute alone.
constexpr std::uint8_t NORMAL = 0x07;
constexpr std::uint8_t HIGHLIGHT = 0x70;

Key ch(char c) { return Key::character(c); }
Key ext(int s) { return Key::extended(s); }
// Enter and Esc come as plain characters; arrows, End and the function keys come as extended keys
// with a scan code.
const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);

// Offsets count from 0. Each text is exactly as long as the span it replaces (the name is padded
// to 35), so the later fields keep their places and the record stays 128 bytes.
void install_files(FakePlatform& p) {
    std::string prm(128, ' ');
    prm.replace(16, 35, "RESTAURANTE LA PRUEBA              ");
    prm.replace(51, 5, "GEREN");
    prm.replace(56, 5, "ACCES");
    p.install.write_file("PRMPLU.QUE", prm);
    p.install.write_file("COLORS.ZVR", "1501140114011401140114011401140114011401");
}

// Runs the menu until it ends or asks for a key the script does not have; in the second case
// the screen is left as the menu showed it while waiting.
struct MenuRun {
    bool waiting = false;
    // Keeps -1 when the script runs out, because the exception skips the assignment in run_menu.
    int status = -1;
};

// An empty key list shows the opening screen. Only ScriptExhausted is caught; a RuntimeError from
// the menu passes on to the test.
MenuRun run_menu(FakePlatform& p, std::initializer_list<Key> keys) {
    p.keyboard.push_all(keys);
    MenuRun r;
    try {
        r.status = p.run(main_menu_main);
    } catch (const ScriptExhausted&) {
        r.waiting = true;
    }
    return r;
}

// Gives 1 to 4 for exactly one highlighted item, 0 for none and -1 for two or more, so a stale
// highlight left beside the new one fails the comparison. Item i lies on row 8 + i, and column 11
// is the first cell inside the box's left border.
int highlighted_main_item(const FakePlatform& p) {
    int found = 0;
    for (int i = 1; i <= 4; ++i)
        if (p.screen.at(8 + i, 11).attr == HIGHLIGHT) found = found ? -1 : i;
    return found;
}

// Looks at characters only: a screen of blanks counts as clear whatever its colours.
bool screen_is_clear(const FakePlatform& p) {
    for (const Cell& c : p.screen.cells())
        if (c.ch != ' ') return false;
    return true;
}

TEST(MainMenu, OpensOnItemOneOverTheMenuScreen) {
    FakePlatform p;
    install_files(p);
    MenuRun r = run_menu(p, {});
    ASSERT_TRUE(r.waiting);
    // Both end columns are included: 34 to 46 is 13 cells, the length of the title.
    EXPECT_EQ(p.row(2, 34, 46), "SISTEMA ZEVRA");
    // The screen holds one byte per cell, so accented letters and box lines must be turned into
    // code page 437 before comparing.
    EXPECT_EQ(p.row(3, 3, 16), cp437("Menú Principal"));
    EXPECT_EQ(p.row(8, 10, 33), cp437("┌──────────────────────┐"));
    EXPECT_EQ(p.row(9, 10, 33), cp437("│ 1) Ventas por Mesero │"));
    EXPECT_EQ(p.row(10, 10, 33), cp437("│ 2) Ventas por PLU    │"));
    EXPECT_EQ(p.row(11, 10, 33), cp437("│ 3) Ventas Anuales    │"));
    EXPECT_EQ(p.row(12, 10, 33), cp437("│ 4) Mantenimiento     │"));
    EXPECT_EQ(p.row(13, 10, 33), cp437("└──────────────────────┘"));
    EXPECT_EQ(highlighted_main_item(p), 1);
    // The background around the pop-up, and the whole of its rows outside the box.
    for (int r : {5, 7, 14, 20}) EXPECT_EQ(p.row(r, 3, 77), std::string(75, '\xB0')) << r;
    EXPECT_EQ(p.row(9, 3, 9), std::string(7, '\xB0'));
    EXPECT_EQ(p.row(9, 34, 77), std::string(44, '\xB0'));
    // The function-key bar.
    EXPECT_EQ(p.row(22, 4, 5), "F1");
    EXPECT_EQ(p.row(23, 1, 9), " Ventas  ");
    EXPECT_EQ(p.row(24, 41, 49), "   tros  ");
    EXPECT_EQ(p.row(23, 71, 79), "Salir del");
    EXPECT_EQ(p.screen.cursor_row(), 25);
    EXPECT_EQ(p.screen.cursor_col(), 79);
}

// One row of the table: the keys typed and all that the menu must have done by the time it ends.
struct DispatchCase {
    const char* name;
    std::vector<Key> keys;
    std::vector<StartRecord> starts;  // in order
    bool ends_cleared;                // Esc or F8: the menu ends with the screen cleared
};

class MenuDispatch : public ::testing::TestWithParam<DispatchCase> {};

// Repeats the loop of run_menu because that takes an initializer list, which the vector of a case
// cannot supply.
TEST_P(MenuDispatch, StartsExactlyTheProgramTheWayTheTableSays) {
    const DispatchCase& c = GetParam();
    FakePlatform p;
    install_files(p);
    for (Key k : c.keys) p.keyboard.push(k);
    MenuRun r;
    try {
        r.status = p.run(main_menu_main);
    } catch (const ScriptExhausted&) {
        r.waiting = true;
    }
    ASSERT_FALSE(r.waiting) << "the menu did not end on the case's keys";
    EXPECT_EQ(r.status, 0);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(p.starter.starts.size(), c.starts.size());
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
        EXPECT_EQ(p.starter.starts[i].kind, c.starts[i].kind) << i;
        EXPECT_EQ(p.starter.starts[i].program, c.starts[i].program) << i;
        EXPECT_TRUE(p.starter.starts[i].args.empty());
    }
    // A transfer replaces the menu, so it can only be the last start; a child start returns to the
    // menu, which then needs another key to end.
    const bool transferred = !c.starts.empty() && c.starts.back().kind == StartRecord::transfer;
    EXPECT_EQ(p.transferred_to, transferred ? c.starts.back().program : "");
    EXPECT_EQ(screen_is_clear(p), c.ends_cleared);
    // Shows that the menu used the whole script and did not end on an earlier key.
    EXPECT_EQ(p.keyboard.remaining(), 0u);
}

const StartRecord::Kind CHILD = StartRecord::child;
const StartRecord::Kind TRANSFER = StartRecord::transfer;
StartRecord child(const char* program) { return {CHILD, program, {}}; }
StartRecord transfer(const char* program) { return {TRANSFER, program, {}}; }

// Digits and function keys act at once, without Enter. In ReportsOneAfterAnother, '3' also moves
// the selection to item 3, so Up and Enter start item 2. In MaintenanceByArrows, End selects item
// 4 and Enter opens the submenu on 1; the first Up wraps to 7, the second reaches 6. The lambda
// makes the case name part of the test name, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuDispatch,
    ::testing::Values(
        DispatchCase{"EscEnds", {ESC}, {}, true},
        DispatchCase{"F8Ends", {ext(scan::F8)}, {}, true},
        DispatchCase{"Item1EnterIsWaiterRankingChild", {ENTER, ESC}, {child("\\TOLZVR\\WTRZVR")}, true},
        DispatchCase{"Digit1", {ch('1'), ESC}, {child("\\TOLZVR\\WTRZVR")}, true},
        DispatchCase{"Digit2IsPluRankingChild", {ch('2'), ESC}, {child("\\TOLZVR\\PLUZVR")}, true},
        DispatchCase{"Digit3IsAnnualReportChild", {ch('3'), ESC}, {child("\\TOLZVR\\ANUZVR")}, true},
        DispatchCase{"ReportsOneAfterAnother",
                     {ch('3'), ext(scan::UP), ENTER, ext(scan::F8)},
                     {child("\\TOLZVR\\ANUZVR"), child("\\TOLZVR\\PLUZVR")},
                     true},
        DispatchCase{"F1TransfersToWaiterRanking", {ext(scan::F1)}, {transfer("\\TOLZVR\\WTRZVR")}, false},
        DispatchCase{"F2", {ext(scan::F2)}, {transfer("\\TOLZVR\\PLUZVR")}, false},
        DispatchCase{"F3", {ext(scan::F3)}, {transfer("\\TOLZVR\\ANUZVR")}, false},
        DispatchCase{"F4", {ext(scan::F4)}, {transfer("\\TOLZVR\\DRPZVR")}, false},
        DispatchCase{"F5IsIniNotTheParameters", {ext(scan::F5)}, {transfer("\\TOLZVR\\INIZVR")}, false},
        DispatchCase{"F6IsTheBackup", {ext(scan::F6)}, {transfer("\\POS\\BAKZVR")}, false},
        DispatchCase{"F7IsTheClose", {ext(scan::F7)}, {transfer("\\POS\\STACUM")}, false},
        DispatchCase{"AfterAReportF5", {ch('2'), ext(scan::F5)},
                     {child("\\TOLZVR\\PLUZVR"), transfer("\\TOLZVR\\INIZVR")}, false},
        DispatchCase{"Maintenance1", {ch('4'), ch('1')}, {transfer("\\TOLZVR\\DRPZVR")}, false},
        DispatchCase{"Maintenance2", {ch('4'), ch('2')}, {transfer("\\TOLZVR\\DLGZVR")}, false},
        DispatchCase{"Maintenance3", {ch('4'), ch('3')}, {transfer("\\TOLZVR\\SETZVR")}, false},
        DispatchCase{"Maintenance4", {ch('4'), ch('4')}, {transfer("\\TOLZVR\\KEYZVR")}, false},
        DispatchCase{"Maintenance5", {ch('4'), ch('5')}, {transfer("\\POS\\STACUM")}, false},
        DispatchCase{"Maintenance6", {ch('4'), ch('6')}, {transfer("\\POS\\BAKZVR")}, false},
        DispatchCase{"Maintenance7", {ch('4'), ch('7')}, {transfer("\\TOLZVR\\YRCZVR")}, false},
        DispatchCase{"MaintenanceIgnores8And9", {ch('4'), ch('8'), ch('9'), ch('0'), ch('7')},
                     {transfer("\\TOLZVR\\YRCZVR")}, false},
        DispatchCase{"MaintenanceByArrows",
                     {ext(scan::END), ENTER, ext(scan::UP), ext(scan::UP), ENTER},
                     {transfer("\\POS\\BAKZVR")}, false},
        DispatchCase{"MaintenanceF1", {ch('4'), ext(scan::F1)}, {transfer("\\TOLZVR\\WTRZVR")}, false},
        DispatchCase{"MaintenanceF5", {ch('4'), ext(scan::F5)}, {transfer("\\TOLZVR\\INIZVR")}, false},
        DispatchCase{"MaintenanceF7", {ch('4'), ext(scan::F7)}, {transfer("\\POS\\STACUM")}, false},
        DispatchCase{"MaintenanceF8Ends", {ch('4'), ext(scan::F8)}, {}, true},
        DispatchCase{"MaintenanceEscThenEscEnds", {ch('4'), ESC, ESC}, {}, true},
        DispatchCase{"MaintenanceEscThenReport", {ch('4'), ESC, ch('2'), ESC},
                     {child("\\TOLZVR\\PLUZVR")}, true}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

// Compares three separate runs: item 4 selected, submenu open, submenu closed again. The first run
// also presses End, so that the main highlight is the same in both screens compared.
TEST(MainMenu, EscInTheSubmenuBringsBackTheExactScreen) {
    FakePlatform before;
    install_files(before);
    ASSERT_TRUE(run_menu(before, {ext(scan::END)}).waiting);

    FakePlatform open;
    install_files(open);
    ASSERT_TRUE(run_menu(open, {ext(scan::END), ENTER}).waiting);
    EXPECT_EQ(open.row(11, 26, 47), cp437("┌────────────────────┐"));
    EXPECT_EQ(open.row(12, 26, 47), cp437("│ 1) Baja de meseros │"));
    EXPECT_EQ(open.row(14, 26, 47), cp437("│ 3) Parámetros      │"));
    EXPECT_EQ(open.row(18, 26, 47), cp437("│ 7) Cierre anual    │"));
    EXPECT_EQ(open.row(19, 26, 47), cp437("└────────────────────┘"));
    EXPECT_EQ(open.screen.at(12, 27).attr, HIGHLIGHT);
    // Without this, the equality below would also hold if the submenu had never been drawn.
    EXPECT_NE(open.screen.cells(), before.screen.cells());

    FakePlatform after;
    install_files(after);
    // Down moves the submenu's selection before Esc, so the restored screen is checked after a
    // repaint inside the submenu too.
    ASSERT_TRUE(run_menu(after, {ext(scan::END), ENTER, ext(scan::DOWN), ESC}).waiting);
    EXPECT_EQ(after.screen.cells(), before.screen.cells());
    EXPECT_EQ(highlighted_main_item(after), 4);
}

TEST(MainMenu, TheSubmenuReopensOnItsOwnLastSelection) {
    FakePlatform p;
    install_files(p);
    // Submenu item n lies on row 11 + n, so two Downs from item 1 reach row 14. Enter can reopen
    // it because the main selection is still on item 4.
    MenuRun r = run_menu(p, {ch('4'), ext(scan::DOWN), ext(scan::DOWN), ESC, ENTER});
    ASSERT_TRUE(r.waiting);
    EXPECT_EQ(p.screen.at(14, 27).attr, HIGHLIGHT);  // "3) Parámetros"
    EXPECT_EQ(p.screen.at(12, 27).attr, NORMAL);
}

TEST(MainMenu, AReportsReturnRepaintsRowTwentyAndThePopupOnly) {
    FakePlatform p;
    install_files(p);
    const std::string message = "Mensaje que dejo el reporte";
    std::size_t files_open_in_child = 0;
    int child_row = 0, child_col = 0;
    bool child_cursor_visible = false;
    // Runs at the moment the child would, so it sees the state the menu hands over. The values are
    // copied out here because the menu changes the screen again before the checks.
    p.starter.on_start = [&](const StartRecord&) {
        // The report starts with the menu's two files still open and the cursor shown at the
        // start of row 2.
        files_open_in_child = p.ctx.open_file_count();
        child_row = p.screen.cursor_row();
        child_col = p.screen.cursor_col();
        child_cursor_visible = p.screen.cursor_visible();
        // What a report leaves behind: its title and progress on row 20, its own writing over
        // the pop-up, and a message on row 23 inside the function-key bar.
        for (int r = 5; r <= 20; ++r) {
            p.screen.set_colors(15, 1);
            p.screen.locate(r, 2);
            p.screen.write(std::string(77, 'R'));
        }
        // Foreground 30 is colour 14 plus 16 for blinking; with background 4 this gives 0x80 +
        // 0x40 + 0x0E = 0xCE, the attribute checked at the end.
        p.screen.set_colors(30, 4);
        p.screen.locate(23, 2);
        p.screen.write(message);
        return 0;
    };
    MenuRun r = run_menu(p, {ch('2')});
    ASSERT_TRUE(r.waiting);
    ASSERT_EQ(p.starter.starts.size(), 1u);
    EXPECT_EQ(files_open_in_child, 2u);
    EXPECT_EQ(child_row, 2);
    EXPECT_EQ(child_col, 1);
    EXPECT_TRUE(child_cursor_visible);
    EXPECT_EQ(p.row(20, 3, 77), std::string(75, '\xB0'));
    for (int c = 3; c <= 77; ++c) ASSERT_EQ(p.screen.at(20, c).attr, NORMAL);
    // The report wrote columns 2 to 78 but the menu repaints 3 to 77, so one 'R' survives at each
    // end.
    EXPECT_EQ(p.row(20, 2, 2), "R");
    EXPECT_EQ(p.row(20, 78, 78), "R");
    EXPECT_EQ(p.row(8, 10, 33), cp437("┌──────────────────────┐"));
    EXPECT_EQ(p.row(10, 10, 33), cp437("│ 2) Ventas por PLU    │"));
    EXPECT_EQ(p.row(13, 10, 33), cp437("└──────────────────────┘"));
    EXPECT_EQ(highlighted_main_item(p), 2);
    // Everything else stays as the report left it.
    EXPECT_EQ(p.row(9, 2, 9), std::string(8, 'R'));
    EXPECT_EQ(p.row(14, 2, 78), std::string(77, 'R'));
    EXPECT_EQ(p.row(19, 2, 78), std::string(77, 'R'));
    EXPECT_EQ(p.row(23, 2, 1 + static_cast<int>(message.size())), message);
    EXPECT_EQ(p.screen.at(23, 2).attr, 0xCE);
}

// A child that cannot be started does not end the menu: the message appears at the start of row 2,
// where the cursor is put for a child, and the menu waits for a key again.
TEST(MainMenu, AReportThatCannotBeStartedReturnsToTheMenu) {
    FakePlatform p;
    install_files(p);
    p.starter.missing = {"\\TOLZVR\\PLUZVR"};
    MenuRun r = run_menu(p, {ch('2')});
    ASSERT_TRUE(r.waiting);
    EXPECT_EQ(p.row(2, 1, 38), "Comando o nombre de archivo incorrecto");
    EXPECT_EQ(highlighted_main_item(p), 2);
    EXPECT_EQ(p.row(20, 3, 77), std::string(75, '\xB0'));
}

// Unlike a failed child start, a failed transfer raises an error out of the menu. It is caught
// here to check its number; FAIL is reached only if the run returns normally.
TEST(MainMenu, ATransferToAMissingProgramEndsTheMenuWithTheError) {
    FakePlatform p;
    install_files(p);
    p.starter.missing = {"\\POS\\STACUM"};
    p.keyboard.push_all({ch('4'), ch('5')});
    try {
        p.run(main_menu_main);
        FAIL() << "the menu went on";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::FILE_NOT_FOUND);
    }
    EXPECT_TRUE(p.starter.starts.empty());
}

}  // namespace
}  // namespace zevra
