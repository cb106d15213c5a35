/*
 * Drives the operations menu with scripted keys and checks the commands it starts and the screen
 * it leaves. A Menu holds a fake platform with the key hash and two order files in place; a test
 * queues the access key, the moves to an entry, the keys of its action and the ESC keys to leave,
 * then calls run. Where the queue must be empty at the end, that proves the menu took the expected
 * path. What shows only during the run is caught by the keyboard and starter callbacks.
 */
#include <gtest/gtest.h>

#include "operations/operations_menu.h"
#include "platform/key_hash.h"
#include "records/record_codec.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;
using testing::StartRecord;

// ESC is a plain character, while arrows and function keys are extended codes, a separate set:
// extended 72 is UP, not the letter H, whose character code is also 72.
const Key ESC = Key::character(27);
const Key UP = Key::extended(72);
const Key DOWN = Key::extended(80);
const Key F1 = Key::extended(59);
const Key F2 = Key::extended(60);

const std::string& operations_hash() {
    static const std::string hash = hash_key("opera1");
    return hash;
}

// A header and one order with the same date. Mark "0" in column 9 lets the date search take the
// order, whose date is in columns 10 to 15.
std::string order_file_of(const std::string& mmddyy) {
    std::string header(128, ' ');
    put_text(header, 41, 6, mmddyy);
    std::string order(128, ' ');
    put_text(order, 9, 1, "0");
    put_text(order, 10, 6, mmddyy);
    return header + order;
}

struct Menu {
    FakePlatform p;
    Menu() {
        p.settings.operations_key_hash = operations_hash();
        p.install.write_file("ORDER1.QUE", order_file_of("122426"));
        p.install.write_file("ORDER2.QUE", order_file_of("122385"));
    }
    int run() { return p.run(operations_menu_main); }
    // Checks the kind of each start while collecting its text, so a start of another kind fails
    // the test that asks for the list.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (auto& s : p.starter.starts) {
            EXPECT_EQ(s.kind, StartRecord::command);
            out.push_back(s.program);
        }
        return out;
    }
};

TEST(OperationsMenu, EveryEntrysCommandsExactly) {
    // The comparison is exact, blanks included: with F1 the report commands end in nine blanks,
    // the width of " -P RPT01", which F2 puts there before EDIT opens that file. Entry 1 builds
    // its names from the digits typed: 1, 2, 2, 4 gives ORDE1224.
    struct Case {
        int entry;  // 0-based, in screen order
        std::vector<Key> keys;
        std::vector<std::string> commands;
    } cases[] = {
        {0, {F1}, {"COPY ORDER1.QUE ORDER9.QUE"}},
        {1, {Key::character('1'), Key::character('2'), Key::character('2'), Key::character('4')},
         {"UNBOX -O \\ORDERS\\ORDE1224 ORDE1224.QUE", "COPY ORDE1224.QUE ORDER1.QUE", "DEL ORDE1224.QUE"}},
        {2, {F1}, {"COPY ORDER9.QUE ORDER1.QUE"}},
        {3, {F1}, {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 01         "}},
        {3, {F2}, {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 01 -P RPT01", "EDIT RPT01"}},
        {4, {F1}, {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 02         "}},
        {4, {F2}, {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 02 -P RPT02", "EDIT RPT02"}},
        {5, {Key::character('3')}, {"ACUMFIL2 -F SALES -DW 3"}},
        {6, {F1}, {"ORDLST2 -F SALES -RPT 30         "}},
        {6, {F2}, {"ORDLST2 -F SALES -RPT 30 -P RPT30", "EDIT RPT30"}},
        {7, {F1}, {"ORDLST2 -F SALES -RPT 41         "}},
        {7, {F2}, {"ORDLST2 -F SALES -RPT 41 -P RPT41", "EDIT RPT41"}},
        {8, {F1}, {"CHKCTA"}},
        {9, {F1}, {"CHKCAJ"}},
        {10, {F1}, {"CHKCAN"}},
        {11, {F1}, {"CHKENS"}},
        {12, {F1}, {"STACUM"}},
        {13, {F1}, {"TOLZVR"}},
    };
    for (auto& c : cases) {
        Menu m;
        m.p.keyboard.type("opera1");
        for (int i = 0; i < c.entry; ++i) m.p.keyboard.push(DOWN);
        for (auto k : c.keys) m.p.keyboard.push(k);
        for (int i = 0; i <= c.entry; ++i) m.p.keyboard.push(ESC);  // back to the first entry, then out
        EXPECT_EQ(m.run(), 0);
        EXPECT_EQ(m.commands(), c.commands) << "entry " << c.entry;
        // A key left over would mean that the menu ended too early or that an action took fewer
        // keys than queued.
        EXPECT_EQ(m.p.keyboard.remaining(), 0u) << "entry " << c.entry;
    }
}

TEST(OperationsMenu, EachChildGetsTheScreenBackButTheInstallationStepsShareOne) {
    // The first command of an action writes over the screen; what the second one starts on
    // tells whether the screen was put back between the two.
    struct Case { int entry; std::vector<Key> keys; bool restored_between; } cases[] = {
        {3, {F2}, true},
        {7, {F2}, true},
        {1, {Key::character('1'), Key::character('2'), Key::character('2'), Key::character('4')}, false},
    };
    for (auto& c : cases) {
        Menu m;
        m.p.keyboard.type("opera1");
        for (int i = 0; i < c.entry; ++i) m.p.keyboard.push(DOWN);
        for (auto k : c.keys) m.p.keyboard.push(k);
        for (int i = 0; i <= c.entry; ++i) m.p.keyboard.push(ESC);
        std::vector<bool> child_output_seen;
        // Plays each child: it notes whether the previous child's text is still there, then writes
        // its own. The look must come before the write, or each child would see its own text.
        m.p.starter.on_start = [&](const StartRecord&) {
            child_output_seen.push_back(m.p.row(12, 40, 44) == "CHILD");
            m.p.screen.locate(12, 40);
            m.p.screen.write("CHILD");
            return 0;
        };
        m.run();
        // ASSERT, because two elements are indexed below. Entry 1 starts three commands; the first
        // two are compared.
        ASSERT_GE(child_output_seen.size(), 2u) << "entry " << c.entry;
        EXPECT_FALSE(child_output_seen[0]) << "entry " << c.entry;
        EXPECT_EQ(child_output_seen[1], !c.restored_between) << "entry " << c.entry;
        EXPECT_NE(m.p.row(12, 40, 44), "CHILD") << "entry " << c.entry;
    }
}

TEST(OperationsMenu, InvalidEntriesShowTheMessageAndTheSameEntryAgain) {
    // Each row breaks a rule of its entry: month 13, day 32, a character that is no digit, ENTER
    // after two digits, a weekday outside 1 to 7, or a key other than the F1 that the entry takes.
    struct Case { int entry; std::vector<Key> keys; } cases[] = {
        {1, {Key::character('1'), Key::character('3'), Key::character('2'), Key::character('4')}},
        {1, {Key::character('0'), Key::character('5'), Key::character('3'), Key::character('2')}},
        {1, {Key::character('1'), Key::character('2'), Key::character(';'), Key::character('4')}},
        {1, {Key::character('1'), Key::character('2'), Key::character(13)}},
        {5, {Key::character('0')}},
        {5, {Key::character('8')}},
        {5, {Key::character('-')}},
        {8, {Key::character('x')}},
        {8, {F2}},
        {0, {Key::character(13)}},
    };
    for (auto& c : cases) {
        Menu m;
        m.p.keyboard.type("opera1");
        for (int i = 0; i < c.entry; ++i) m.p.keyboard.push(DOWN);
        for (auto k : c.keys) m.p.keyboard.push(k);
        bool message_seen = false;
        m.p.keyboard.push(Key::character(' '));  // the key that closes " Invalido..."
        m.p.keyboard.before_each_key = [&] {
            if (m.p.row(23, 1, 12) == " Invalido...") {
                message_seen = true;
                EXPECT_EQ(m.p.screen.at(23, 1).foreground(), 15);
                EXPECT_EQ(m.p.screen.at(23, 1).background(), 4);
            }
        };
        // This number of ESC works out only if the message leaves the menu on the same entry: one
        // entry further down would need another ESC, and one further up would leave a key in the
        // queue.
        for (int i = 0; i <= c.entry; ++i) m.p.keyboard.push(ESC);
        EXPECT_EQ(m.run(), 0);
        EXPECT_TRUE(m.commands().empty()) << "entry " << c.entry;
        EXPECT_TRUE(message_seen) << "entry " << c.entry;
        EXPECT_EQ(m.p.keyboard.remaining(), 0u) << "entry " << c.entry;
    }
}

TEST(OperationsMenu, UpOnTheFirstEntryAndDownOnTheLastEnd) {
    {
        Menu m;
        m.p.keyboard.type("opera1");
        m.p.keyboard.push(UP);
        EXPECT_EQ(m.run(), 0);
        EXPECT_EQ(m.p.keyboard.remaining(), 0u);
    }
    {
        Menu m;
        m.p.keyboard.type("opera1");
        // Thirteen DOWN lead from the first of the 14 entries to the last; the fourteenth ends the
        // menu without any ESC.
        for (int i = 0; i < 14; ++i) m.p.keyboard.push(DOWN);
        EXPECT_EQ(m.run(), 0);
        EXPECT_EQ(m.p.keyboard.remaining(), 0u);
        EXPECT_TRUE(m.commands().empty());
    }
}

TEST(OperationsMenu, AWrongKeyEndsSilently) {
    // Each attempt has six characters, as many as the real key: one differs in case, one in its
    // last character, and one has ENTER in sixth place.
    for (std::string wrong : {std::string("OPERA1"), std::string("opera2"), std::string("opera") + "\r"}) {
        Menu m;
        m.p.keyboard.type(wrong);
        EXPECT_EQ(m.run(), 0);
        EXPECT_TRUE(m.commands().empty());
        EXPECT_EQ(m.p.row(23, 2, 79), std::string(78, ' '));
        // The key prompt was drawn over a saved screen and the screen put back.
        EXPECT_NE(m.p.row(11, 29, 50), testing::cp437("│ Clave de acceso:   │"));
    }
}

TEST(OperationsMenu, AKeyThatIsNotSetStopsTheProgramWithAMessage) {
    Menu m;
    m.p.settings.operations_key_hash.clear();
    m.p.keyboard.type("opera1");
    EXPECT_THROW(m.run(), std::runtime_error);
}

TEST(OperationsMenu, AKeyThatIsNotSetStopsBeforeTheKeyBox) {
    Menu m;
    m.p.settings.operations_key_hash.clear();
    m.p.keyboard.type("opera1");
    try {
        m.run();
        ADD_FAILURE() << "the program went on without its key";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("operations_key_hash"), std::string::npos) << e.what();
    }
    EXPECT_EQ(m.p.keyboard.keys_read(), 0);
    EXPECT_EQ(m.p.row(7, 69, 78), "24-12-2026");  // the menu is drawn
    EXPECT_EQ(m.p.row(11, 29, 50), testing::cp437("██████████████████████"));  // the menu where the key box goes
}

// A directory under the file's name makes opening it as a file fail, while ORDER1.QUE, searched
// before it, keeps its date on row 7.
TEST(OperationsMenu, AFailedDateSearchLeavesEveryOrdersCellBlanked) {
    Menu m;
    // ORDER5.QUE cannot be opened: its search ends the program through the handler.
    std::filesystem::create_directory(m.p.install.file("ORDER5.QUE"));
    m.p.keyboard.type("x");  // the key the error line waits for
    m.run();
    EXPECT_NE(m.p.row(23, 1, 19).find("Error en los datos"), std::string::npos);
    EXPECT_EQ(m.p.row(7, 69, 78), "24-12-2026");
    // With one row for each file from row 7, ORDER5.QUE stands on row 11. Rows 12 to 15 belong to
    // files the search never reached, so the cells are blanked before the searches and not one by
    // one.
    for (int row = 11; row <= 15; ++row)
        for (int col = 69; col <= 78; ++col) {
            const Cell cell = m.p.screen.at(row, col);
            EXPECT_EQ(cell.ch, ' ') << row << "," << col;
            EXPECT_EQ(cell.foreground(), 0) << row << "," << col;
            EXPECT_EQ(cell.background(), 7) << row << "," << col;
            EXPECT_TRUE(cell.blink()) << row << "," << col;
        }
}

TEST(OperationsMenu, ScreenShowsTheOrderDatesLabelsAndTitle) {
    Menu m;
    m.p.keyboard.type("opera1");
    m.p.keyboard.push(ESC);
    m.run();
    EXPECT_EQ(m.p.row(5, 66, 79), testing::cp437("┌────────────┐"));
    EXPECT_EQ(m.p.row(6, 66, 79), testing::cp437("│    ORDERS  │"));
    EXPECT_EQ(m.p.row(7, 69, 78), "24-12-2026");
    // Two-digit years fall in two centuries: 85 is shown as 1985, while 26 in the row above is
    // 2026.
    EXPECT_EQ(m.p.row(8, 69, 78), "23-12-1985");
    EXPECT_EQ(m.p.row(11, 69, 77), testing::cp437("No válido"));
    EXPECT_EQ(m.p.row(7, 3, 13), "RESPALDAR  ");
    EXPECT_EQ(m.p.row(7, 22, 32), "INST VENTA ");
    EXPECT_EQ(m.p.row(19, 3, 13), "SIST TOLZVR");
    EXPECT_EQ(m.p.row(2, 3, 11), "24-Dic-26");
    EXPECT_EQ(m.p.row(3, 37, 42), "Tolvan");
    EXPECT_EQ(m.p.screen.at(3, 37).foreground(), 14);
    EXPECT_EQ(m.p.screen.at(3, 37).background(), 1);
    EXPECT_EQ(m.p.row(21, 2, 3), "\xDB\xDB");  // background of blocks
}

TEST(OperationsMenu, TheAccumulationWarningIsShownWhileTheDayIsTyped) {
    Menu m;
    m.p.keyboard.type("opera1");
    for (int i = 0; i < 5; ++i) m.p.keyboard.push(DOWN);
    bool warning_seen = false;
    m.p.keyboard.type("3");
    m.p.keyboard.before_each_key = [&] {
        // The warning is taken down before the run ends, so it can be seen only from here; the
        // last check confirms that it is gone.
        if (m.p.row(11, 22, 54) == testing::cp437("│ CUIDADO...                    │")) warning_seen = true;
    };
    for (int i = 0; i <= 5; ++i) m.p.keyboard.push(ESC);
    m.run();
    EXPECT_TRUE(warning_seen);
    EXPECT_NE(m.p.row(11, 22, 54), testing::cp437("│ CUIDADO...                    │"));
}

}  // namespace
}  // namespace zevra
