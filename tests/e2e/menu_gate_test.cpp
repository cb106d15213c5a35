// The statistics system's way in and its main menu, on the installed programs in a pty: the gate
// with the right and a wrong key, a report as the menu's child, the menu's ways out, and the
// prompt that only reads five keys.
#include <gtest/gtest.h>

#include <fstream>

#include "demo_installation.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

using Installation = DemoInstallation;

bool is_highlighted(const PtySession& s, int row) {
    ScreenCell c = s.cell(row, 11);
    return c.fg == 0 && c.bg == 7;
}

std::string shade_row() {
    std::string r;
    for (int i = 0; i < 75; ++i) r += "░";
    return r;
}

bool screen_blank(const PtySession& s) {
    for (int r = 1; r <= 25; ++r)
        if (s.row_text(r) != std::string(80, ' ')) return false;
    return true;
}

void expect_key_box(const PtySession& s) {
    EXPECT_EQ(s.row_text(7, 29, 50), "┌────────────────────┐") << s.dump();
    EXPECT_EQ(s.row_text(9, 29, 50), "│ Clave de acceso: █ │") << s.dump();
    EXPECT_EQ(s.row_text(11, 29, 50), "└────────────────────┘") << s.dump();
}

TEST(MenuAndGate, RootGivenRelativeToTheStartingDirectoryHoldsForTheWholeChain) {
    Installation inst;
    std::map<std::string, std::string> env = {{"ZEVRA_ROOT", inst.root.filename().string()},
                                              {"ZEVRA_CLOCK", "2026-12-24 22:30:00"}};
    auto s = PtySession::start(inst.root / "TOLZVR" / "TOLZVR", {}, env, inst.root.parent_path());
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send("ZEVRA");
    ASSERT_TRUE(s->wait_for_text("2) Ventas por PLU")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send(keys::F8);
    EXPECT_EQ(s->wait_exit(), 0) << s->dump();
}

TEST(MenuAndGate, RightKeyMenuPluRankingAsChildBackHighlightedThenF8) {
    Installation inst;
    auto s = inst.start("TOLZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    expect_key_box(*s);
    s->send("ZEVRA");
    ASSERT_TRUE(s->wait_for_text("2) Ventas por PLU")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    EXPECT_TRUE(s->screen().contains("SISTEMA ZEVRA"));
    EXPECT_TRUE(s->screen().contains("RESTAURANTE LA PRUEBA"));
    EXPECT_EQ(s->row_text(10, 10, 33), "│ 2) Ventas por PLU    │");
    EXPECT_TRUE(is_highlighted(*s, 9)) << s->dump();
    EXPECT_FALSE(is_highlighted(*s, 10));
    EXPECT_EQ(s->row_text(23, 71, 79), "Salir del");

    const fs::path printed = inst.root / "TOLZVR" / "IMPRESOR.PRN";
    ASSERT_FALSE(fs::exists(printed) && fs::file_size(printed) > 0);
    s->send("2");
    // The report runs as the menu's child: the same process goes on with the menu afterwards,
    // the row of the report's progress painted again and the item chosen last highlighted.
    bool back = false;
    for (int i = 0; i < 80 && !back; ++i) {
        s->wait_settled(250ms, 1s);
        back = fs::exists(printed) && fs::file_size(printed) > 0 && is_highlighted(*s, 10) &&
               s->row_text(20, 3, 77) == shade_row();
    }
    ASSERT_TRUE(back) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    EXPECT_TRUE(s->running());
    EXPECT_EQ(s->row_text(10, 10, 33), "│ 2) Ventas por PLU    │") << s->dump();
    EXPECT_TRUE(is_highlighted(*s, 10));
    EXPECT_FALSE(is_highlighted(*s, 9));
    EXPECT_EQ(s->row_text(8, 10, 33), "┌──────────────────────┐");
    EXPECT_EQ(s->row_text(13, 10, 33), "└──────────────────────┘");

    s->send(keys::F8);
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(screen_blank(*s)) << s->dump();
    EXPECT_TRUE(s->cooked_mode());
}

// Over a slow line the terminal's answer to "where is the cursor", asked when a child has
// ended, comes after the program stopped waiting for it; it must not act as a key (read as F3,
// it started the annual report by transfer and ended the system).
TEST(MenuAndGate, LateCursorAnswerAfterAReportIsNoKey) {
    Installation inst;
    auto s = inst.start("MNUZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("4) Mantenimiento")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->delay_cursor_answers(600ms);
    const fs::path printed = inst.root / "TOLZVR" / "IMPRESOR.PRN";
    s->send("1");
    bool back = false;
    for (int i = 0; i < 80 && !back; ++i) {
        s->wait_settled(250ms, 1s);
        back = fs::exists(printed) && fs::file_size(printed) > 0 && s->row_text(20, 3, 77) == shade_row();
    }
    ASSERT_TRUE(back) << s->dump();
    ASSERT_TRUE(s->wait_settled(1500ms, 10s));  // well past the answer
    EXPECT_TRUE(s->running()) << s->dump();
    EXPECT_TRUE(s->screen().contains("Menú Principal")) << s->dump();
    EXPECT_TRUE(is_highlighted(*s, 9)) << s->dump();
    std::string report = read_whole_file(printed);
    EXPECT_NE(report.find("VENTAS POR MESERO"), std::string::npos);
    EXPECT_EQ(report.find("VENTAS ANUALES"), std::string::npos);
    s->send(keys::F8);
    EXPECT_EQ(s->wait_exit(10s), 0) << s->dump();
}

// The menu ends on a cleared screen, so the operations menu's question is answered with row 1,
// the form xterm's modified F3 also has; the answer owed is still no key.
TEST(MenuAndGate, LateCursorAnswerOnRowOneAfterTheStatisticsIsNoKey) {
    DemoInstallation inst("RESTAURANTE LA PRUEBA", true);
    auto s = inst.start("OPSZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(enter_statistics_from_operations(*s));
    s->delay_cursor_answers(600ms);
    s->send(keys::ESC);
    ASSERT_TRUE(s->wait_for_text("Tolvan")) << s->dump();
    ASSERT_TRUE(s->wait_settled(1500ms, 10s));
    EXPECT_NE(s->row_text(23).find("F1=para iniciar."), std::string::npos) << s->dump();
    EXPECT_FALSE(s->screen().contains("Invalido")) << s->dump();
    EXPECT_TRUE(s->running());
}

TEST(MenuAndGate, WrongKeyEndsTheGateWithTheBoxOnTheScreen) {
    Installation inst;
    auto s = inst.start("TOLZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send("zevra");  // the right key in the wrong case
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    expect_key_box(*s);
    EXPECT_FALSE(s->screen().contains("SISTEMA ZEVRA"));
    EXPECT_TRUE(s->cooked_mode());
}

TEST(MenuAndGate, KeyPromptEndsAfterExactlyFiveKeys) {
    Installation inst;
    auto s = inst.start("PWXZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send("abcd");
    ASSERT_TRUE(s->wait_settled(500ms));
    EXPECT_TRUE(s->running()) << "ended before the fifth key";
    s->send("e");
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    expect_key_box(*s);
}

TEST(MenuAndGate, F5EndsTheSystemThroughIniWithoutClearingTheScreen) {
    Installation inst;
    auto s = inst.start("MNUZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("4) Mantenimiento")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send(keys::F5);
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(s->screen().contains("4) Mantenimiento")) << s->dump();
    EXPECT_TRUE(s->cooked_mode());
}

TEST(MenuAndGate, TransferToAMissingPosProgramEndsTheMenuWithAMessageAndAFailure) {
    Installation inst;
    ASSERT_FALSE(fs::exists(inst.root / "POS" / "STACUM"));
    auto s = inst.start("MNUZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("4) Mantenimiento")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send("4");
    ASSERT_TRUE(s->wait_for_text("5) Cierre zevra")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send("5");
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_NE(*status, 0);
    EXPECT_NE(s->output().find("MNUZVR: error 53"), std::string::npos) << s->output();
    EXPECT_TRUE(s->cooked_mode());
}

}  // namespace
}  // namespace zevra::e2e

#endif
