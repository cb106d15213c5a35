/*
 * Runs the gate programs in process on a FakePlatform and checks what each leaves behind: the
 * transfer to the menu, the keys still unread, the screen and the program directory. Files, screen
 * and keys are all set up before p.run, which returns once the program has ended. The gate and the
 * first prompt share one table of typed keys and must agree on which entry is right; they differ
 * in what happens to the screen around the box.
 */
#include <gtest/gtest.h>

#include "gates/access_prompts.h"
#include "gates/menu_state_stub.h"
#include "gates/statistics_gate.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::cp437;
using testing::FakePlatform;
using testing::StartRecord;

// Manager key "GEREN", access key "ab 1 " (with an inner and a trailing blank).
void install_keys(FakePlatform& p, const std::string& manager = "GEREN", const std::string& access = "ab 1 ") {
    // Each replace puts in as many characters as it takes out, so the record stays 128 bytes and
    // the offsets hold: the name fills 16 to 50, the manager key 51 to 55, the access key 56 to
    // 60. A key passed in must therefore be five characters long.
    std::string prm(128, ' ');
    prm.replace(16, 35, "RESTAURANTE LA PRUEBA              ");
    prm.replace(51, 5, manager);
    prm.replace(56, 5, access);
    p.install.write_file("PRMPLU.QUE", prm);
    p.install.write_file("COLORS.ZVR", "1501140114011401140114011401140114011401");
}

// What the caller's screen showed before the program started.
void fill_screen(FakePlatform& p) {
    p.screen.set_colors(2, 1);
    for (int r = 1; r <= 24; ++r) {
        // Full rows of a visible letter tell a cleared screen from an untouched one, which blanks
        // could not.
        p.screen.locate(r, 1);
        p.screen.write(std::string(80, 'o'));
    }
    p.screen.set_colors(7, 0);
}

void expect_key_box(const FakePlatform& p) {
    EXPECT_EQ(p.row(7, 29, 50), cp437("┌────────────────────┐"));
    EXPECT_EQ(p.row(9, 29, 50), cp437("│ Clave de acceso: █ │"));
    EXPECT_EQ(p.row(11, 29, 50), cp437("└────────────────────┘"));
    // The high digit of the attribute is the background, 4, and the low one the foreground, 14.
    EXPECT_EQ(p.screen.at(9, 29).attr, 0x4E);
}

struct KeyCase {
    const char* name;
    std::string typed;
    bool right;
};

// Every entry is exactly five keys, Enter and Esc included, as the tests count on when they check
// what stays unread. The Esc entry is joined from two strings because "\x1b1" would be read as one
// longer hex escape.
const KeyCase GATE_KEYS[] = {
    {"Right", "ab 1 ", true},
    {"WrongCase", "AB 1 ", false},
    {"ManagerKey", "GEREN", false},
    {"TrailingBlankNotTyped", std::string("ab 1\r"), false},
    {"EscAmongTheKeys", std::string("ab\x1b") + "1 ", false},
};

class GateKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(GateKeys, TransfersToTheMenuOnlyOnTheAccessKey) {
    const KeyCase& c = GetParam();
    FakePlatform p;
    install_keys(p);
    fill_screen(p);
    p.keyboard.type(c.typed);
    p.keyboard.type("z");  // a sixth key is never read
    EXPECT_EQ(p.run(statistics_gate_main), 0);
    // Only the extra "z" is left, so a wrong entry also takes five keys and gives no second try.
    EXPECT_EQ(p.keyboard.remaining(), 1u);
    if (c.right) {
        // An ASSERT, because the next line indexes the first start.
        ASSERT_EQ(p.starter.starts.size(), 1u);
        EXPECT_EQ(p.starter.starts[0].kind, StartRecord::transfer);
        EXPECT_EQ(p.transferred_to, "\\TOLZVR\\MNUZVR");
    } else {
        EXPECT_TRUE(p.starter.starts.empty());
        EXPECT_EQ(p.transferred_to, "");
    }
    // The gate clears the caller's screen and draws nothing but the box, which stays.
    expect_key_box(p);
    EXPECT_EQ(p.row(1), std::string(80, ' '));
    EXPECT_EQ(p.row(9, 1, 28), std::string(28, ' '));
    EXPECT_EQ(p.row(24), std::string(80, ' '));
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, GateKeys, ::testing::ValuesIn(GATE_KEYS),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// With equal keys the entry passes because it matches the access key; the ManagerKey case above
// shows that the manager key alone does not.
TEST(Gate, ManagerKeyIsRightOnlyWhenBothKeysAreTheSame) {
    FakePlatform p;
    install_keys(p, "MISMA", "MISMA");
    p.keyboard.type("MISMA");
    p.run(statistics_gate_main);
    EXPECT_EQ(p.transferred_to, "\\TOLZVR\\MNUZVR");
}

TEST(Gate, AMissingParameterFileIsCreatedEmptyAndNoTypedKeyMatchesIt) {
    for (const std::string typed : {"     ", "00000"}) {
        // A fresh platform for each entry, since the first run creates the files whose absence is
        // being tested.
        FakePlatform p;
        p.keyboard.type(typed);
        EXPECT_EQ(p.run(statistics_gate_main), 0);
        EXPECT_EQ(p.transferred_to, "");
        EXPECT_TRUE(std::filesystem::exists(p.install.file("PRMPLU.QUE")));
        EXPECT_TRUE(std::filesystem::exists(p.install.file("COLORS.ZVR")));
    }
}

TEST(AccessPrompt, DrawsOverTheScreenAndTransfersOnTheAccessKey) {
    for (const KeyCase& c : GATE_KEYS) {
        FakePlatform p;
        install_keys(p);
        // Removed so that the last check can tell whether the prompt creates it, as the gate does
        // when it is missing.
        std::filesystem::remove(p.install.file("COLORS.ZVR"));
        fill_screen(p);
        p.keyboard.type(c.typed);
        EXPECT_EQ(p.run(access_prompt_then_menu), 0) << c.name;
        EXPECT_EQ(p.transferred_to, c.right ? "\\TOLZVR\\MNUZVR" : "") << c.name;
        expect_key_box(p);
        EXPECT_EQ(p.row(1), std::string(80, 'o')) << c.name;
        EXPECT_EQ(p.row(9, 1, 28), std::string(28, 'o')) << c.name;
        // It reads only the parameter file.
        EXPECT_FALSE(std::filesystem::exists(p.install.file("COLORS.ZVR"))) << c.name;
    }
}

TEST(AccessPrompt, FiveKeysThenEndWhateverTheyWere) {
    for (const std::string typed : {"ab 1 ", "xxxxx", "\r\r\r\r\r"}) {
        FakePlatform p;
        install_keys(p);
        fill_screen(p);
        // Counted after install_keys, so only files the program itself adds or removes change the
        // number.
        const auto files_before = std::distance(std::filesystem::directory_iterator(p.install.program_dir()), {});
        p.keyboard.type(typed + "67");
        EXPECT_EQ(p.run(access_prompt_then_end), 0);
        // Seven keys are waiting and five are taken; in the third entry each Enter counts as a key
        // and does not end the input early.
        EXPECT_EQ(p.keyboard.keys_read(), 5);
        EXPECT_EQ(p.keyboard.remaining(), 2u);
        EXPECT_TRUE(p.starter.starts.empty());
        expect_key_box(p);
        EXPECT_EQ(p.row(1), std::string(80, 'o'));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.install.program_dir()), {}), files_before);
    }
}

TEST(MenuStateStub, EndsAtOnceTouchingNothing) {
    FakePlatform p;
    fill_screen(p);
    // Comparing whole cells catches a change of colour as well as of text.
    const ScreenCells before = p.screen.cells();
    p.keyboard.type("1");
    EXPECT_EQ(p.run(menu_state_stub), 0);
    EXPECT_EQ(p.screen.cells(), before);
    EXPECT_EQ(p.keyboard.remaining(), 1u);
    EXPECT_TRUE(p.starter.starts.empty());
    // No files were installed here, so an empty directory shows that the stub created none, not
    // even the parameter file.
    EXPECT_TRUE(std::filesystem::is_empty(p.install.program_dir()));
}

}  // namespace
}  // namespace zevra
