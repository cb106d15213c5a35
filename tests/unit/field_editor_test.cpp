/*
 * Feeds scripted keys to edit_field and checks the text, the exit code, the edit state and the
 * cells of the field. The keys are queued first, since the edit reads them until one of them ends
 * it. SnapshotKeyboard records the screen as each key is handed out, which shows the field during
 * the edit; its colours afterwards are different ones. The console state carries position, width
 * and type into the call, and the exit code and edit state out of it.
 */
#include "console/field_editor.h"

#include <gtest/gtest.h>

#include "unit/console_fixture.h"

namespace zevra::testing {
namespace {

const Key ENTER = Key::character(13), ESC = Key::character(27), BS = Key::character(8);
const Key HOME = Key::extended(scan::HOME), END = Key::extended(scan::END), LEFT = Key::extended(scan::LEFT),
          RIGHT = Key::extended(scan::RIGHT), INS = Key::extended(scan::INS), DEL = Key::extended(scan::DEL),
          UP = Key::extended(scan::UP), DOWN = Key::extended(scan::DOWN);
// The cast keeps codes above 127 from turning negative where char is signed.
Key ch(char c) { return Key::character(static_cast<unsigned char>(c)); }

constexpr int ROW = 8, COL = 30;

// One scripted edit: the field and its starting value, the keys, and what must come out. The exit
// is 13 for Enter, 27 for Esc and the scan code for keys such as Up (72). The edit state is 2 when
// Enter itself was pressed and 1 for other endings, so a field that ends by being full gives 13
// with state 1.
struct EditCase {
    const char* name;
    int type;
    int width;
    std::string start;
    std::vector<Key> keys;
    std::string text;
    int exit;
    int edit_state;
    std::string cells;  // the field's cells after the edit
    bool masked = false;
    bool soft_keys = false;
    std::size_t keys_left = 0;
};

// Sets up the state and runs one edit. It uses only the inputs of the case; comparing the results
// is left to the caller.
void run_edit(Console& con, const EditCase& c, std::string& text, double& key) {
    if (c.soft_keys) con.keys.assign_soft_keys();
    for (auto k : c.keys) con.keys.push(k);
    con.s.row = ROW;
    con.s.col = COL;
    con.s.max_len = c.width;
    con.s.field_type = c.type;
    con.s.buffer = c.start;
    // The edit works on the caller's copy, so the starting value in the state's buffer is a
    // separate string.
    text = con.s.buffer;
    // No expected exit is -1, so a key the edit failed to store would be noticed.
    key = -1;
    edit_field(con.s, con.s.col, con.s.row, con.s.max_len, text, key, c.masked);
}

TEST(FieldEditor, KeyScripts) {
    // The first key decides the fate of the old value: a printable one replaces it, while a cursor
    // or editing key keeps it for the rest of the edit. Trimming applies to the starting value
    // only: " 12 " loses its trailing blank, but a typed "a " keeps it. In the filled field of
    // width 4, "abcd" ends the edit and 'e' stays in the queue, hence one key left.
    const std::vector<EditCase> cases = {
        {"first printable key replaces the value", 3, 5, "12", {ch('x'), ENTER}, "x", 13, 2, "x    "},
        {"Home first keeps the value", 3, 5, "12", {HOME, ch('x'), ENTER}, "x12", 13, 2, "x12  "},
        {"End first keeps the value", 3, 5, "12", {END, ch('x'), ENTER}, "12x", 13, 2, "12x  "},
        {"Left first keeps the value", 3, 5, "12", {LEFT, ch('x'), ENTER}, "x12", 13, 2, "x12  "},
        {"Ins first keeps the value", 3, 5, "12", {INS, ch('x'), ENTER}, "x2", 13, 2, "x2   "},
        {"Del first keeps the value", 3, 5, "12", {DEL, ch('x'), ENTER}, "x2", 13, 2, "x2   "},
        {"Backspace on the first cell changes nothing but keeps the value", 3, 5, "abc", {BS, ch('x'), ENTER},
         "xabc", 13, 2, "xabc "},
        {"Del after the last character changes nothing but keeps the value", 3, 5, "abc",
         {END, DEL, ch('x'), ENTER}, "abcx", 13, 2, "abcx "},
        {"Backspace deletes before the cursor", 3, 5, "abc", {END, BS, BS, ENTER}, "a", 13, 2, "a    "},
        {"type 1 drops one leading blank and the trailing ones", 1, 4, " 12 ", {ENTER}, "12", 13, 2, "12  "},
        {"type 1 drops only one leading blank", 1, 4, "  1", {ENTER}, " 1", 13, 2, " 1  "},
        {"type 3 keeps the leading blank", 3, 4, " 12 ", {ENTER}, " 12", 13, 2, " 12 "},
        {"blanks only start empty", 3, 4, "    ", {ENTER}, "", 13, 2, "    "},
        {"a filled field ends the edit as Enter does", 3, 4, "zz", {ch('a'), ch('b'), ch('c'), ch('d'), ch('e')},
         "abcd", 13, 1, "abcd", false, false, 1},
        {"type 1 takes letters too", 1, 4, "", {ch('a'), ch('1'), ENTER}, "a1", 13, 2, "a1  "},
        {"insert into a full field drops the key; End then ends it", 3, 5, "ABCDE",
         {HOME, ch('x'), ch('y'), END}, "ABCDE", 13, 1, "ABCDE"},
        {"Right past the last character of a full field ends it", 3, 5, "ABCDE",
         {HOME, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT}, "ABCDE", 13, 1, "ABCDE"},
        {"Right stops at the end of a short text", 3, 5, "ab", {RIGHT, RIGHT, RIGHT, ch('c'), ENTER}, "abc", 13, 2,
         "abc  "},
        {"overwrite replaces under the cursor and moves on", 3, 5, "abc",
         {HOME, RIGHT, INS, ch('X'), ch('Y'), ENTER}, "aXY", 13, 2, "aXY  "},
        {"overwrite appends at the end and fills the field", 3, 3, "ab", {END, INS, ch('c')}, "abc", 13, 1, "abc"},
        {"Ins twice is insert again", 3, 5, "abc", {HOME, INS, INS, ch('X'), ENTER}, "Xabc", 13, 2, "Xabc "},
        {"Esc returns the text as edited so far", 3, 5, "abc", {END, ch('d'), ESC}, "abcd", 27, 1, "abcd "},
        {"Up at once", 3, 5, "abc", {UP}, "abc", 72, 1, "abc  "},
        {"Down at once", 3, 5, "abc", {DOWN}, "abc", 80, 1, "abc  "},
        {"F1", 3, 5, "abc", {Key::extended(scan::F1)}, "abc", 59, 1, "abc  "},
        {"F10 without the soft keys", 3, 5, "abc", {Key::extended(scan::F10)}, "abc", 68, 1, "abc  "},
        {"F8-F10 ignored once the soft keys are in force", 3, 5, "abc",
         {Key::extended(scan::F8), Key::extended(scan::F10), ch('z'), ENTER}, "z", 13, 2, "z    ", false, true},
        {"other extended keys do nothing but count as first key", 3, 5, "abc",
         {Key::extended(scan::PGUP), ch('x'), ENTER}, "xabc", 13, 2, "xabc "},
        {"a tab changes nothing and is no first key", 3, 5, "abc", {Key::character(9), ch('x'), ENTER}, "x", 13,
         2, "x    "},
        {"accented letters are typed", 3, 3, "", {Key::character(0xA4), ENTER}, "\xA4", 13, 2, "\xA4  "},
        {"typed trailing blanks stay", 3, 5, "", {ch('a'), ch(' '), ENTER}, "a ", 13, 2, "a    "},
        {"a text wider than the field is cut to it", 3, 4, "abcdef", {ENTER}, "abcd", 13, 2, "abcd"},
        {"masked while editing and after", 3, 5, "abc", {END, ch('d'), ENTER}, "abcd", 13, 2, "**** ", true},
    };
    for (const auto& c : cases) {
        // A new console for each case, so that neither leftover keys nor cells pass from one case
        // to the next.
        Console con;
        std::string text;
        double key;
        run_edit(con, c, text, key);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(key, c.exit) << c.name;
        EXPECT_EQ(con.s.exit_code, c.exit) << c.name;
        EXPECT_EQ(con.s.edit_state, c.edit_state) << c.name;
        EXPECT_EQ(con.screen().text(ROW, COL, COL + c.width - 1), c.cells) << c.name;
        for (int col = COL; col < COL + c.width; ++col)
            EXPECT_EQ(con.screen().at(ROW, col).attr, attr(15, 0)) << c.name << " col " << col;
        // The cell right after the field must still be as a new screen has it, so padding stops at
        // the field's width.
        EXPECT_EQ(con.screen().at(ROW, COL + c.width), Cell{}) << c.name;  // nothing past the field
        EXPECT_FALSE(con.screen().cursor_visible()) << c.name;
        EXPECT_EQ(con.screen().foreground(), 15) << c.name;
        EXPECT_EQ(con.screen().background(), 0) << c.name;
        EXPECT_EQ(con.keys.remaining(), c.keys_left) << c.name;
    }
}

TEST(FieldEditor, WhileEditingBlackOnWhiteWithTheCursorShapeOfTheMode) {
    Console con;
    // The expected values are left empty because this test makes its own checks.
    EditCase c{"", 3, 5, "abc", {RIGHT, INS, ch('X'), ENTER}, "", 0, 0, ""};
    std::string text;
    double key;
    run_edit(con, c, text, key);
    ASSERT_EQ(con.keys.at_key.size(), 4u);
    struct Seen { std::string cells; int col; CursorShape shape; };
    // Snapshot i shows the effect of the first i keys. Right moves to the second cell, Ins changes
    // only the cursor's shape, and 'X' then overwrites the 'b' and moves on one cell.
    const Seen seen[] = {
        {"abc  ", COL, CursorShape::underline},     // insert at the start of every call
        {"abc  ", COL + 1, CursorShape::underline},
        {"abc  ", COL + 1, CursorShape::block},     // overwrite
        {"aXc  ", COL + 2, CursorShape::block},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& snap = con.keys.at_key[i];
        EXPECT_EQ(snap.text(ROW, COL, COL + 4), seen[i].cells) << i;
        for (int col = COL; col < COL + 5; ++col) EXPECT_EQ(snap.at(ROW, col).attr, attr(0, 15)) << i;
        EXPECT_TRUE(snap.cursor_visible) << i;
        EXPECT_EQ(snap.row, ROW) << i;
        EXPECT_EQ(snap.col, seen[i].col) << i;
        EXPECT_EQ(snap.shape, seen[i].shape) << i;
    }
}

TEST(FieldEditor, ACharacterWithoutACodeRingsTheBellAndIsNotTaken) {
    // Typed first, it does not count as the first key either: the next letter still replaces
    // the value.
    Console con;
    // The second refused key comes after 'x' and must leave the text alone, so two bells ring and
    // "x" remains.
    EditCase c{"", 3, 5, "abc", {Key::refused(), ch('x'), Key::refused(), ENTER}, "", 0, 0, ""};
    std::string text;
    double key;
    run_edit(con, c, text, key);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(key, 13);
    EXPECT_EQ(con.out.bells, 2);
}

TEST(FieldEditor, MaskedFieldNeverShowsItsCharacters) {
    Console con;
    // The text grows to "abcQ", Left puts the cursor on the 'Q', and Backspace removes the 'c'
    // before it, leaving "abQ".
    EditCase c{"", 3, 5, "abc", {END, ch('Q'), LEFT, BS, ENTER}, "", 0, 0, "", true};
    std::string text;
    double key;
    run_edit(con, c, text, key);
    EXPECT_EQ(text, "abQ");
    // One mask character per character of the text, then blanks, at every step.
    const char* shown[] = {"***  ", "***  ", "**** ", "**** ", "***  "};
    ASSERT_EQ(con.keys.at_key.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(con.keys.at_key[i].text(ROW, COL, COL + 4), shown[i]) << i;
    EXPECT_EQ(con.screen().text(ROW, COL, COL + 4), "***  ");
    // Snapshots see only the moments when a key is read; the list of writes also catches a
    // character shown briefly in between.
    for (const auto& w : con.out.writes)
        EXPECT_TRUE(w.cell.ch == '*' || w.cell.ch == ' ') << "row " << w.row << " col " << w.col;
}

TEST(FieldEditor, EachCallStartsAfresh) {
    Console con;
    // Ins leaves the first edit in overwrite mode and counts as its first key, so both conditions
    // would show if they carried over.
    EditCase first{"", 3, 5, "abc", {INS, ESC}, "", 0, 0, ""};
    std::string text;
    double key;
    run_edit(con, first, text, key);
    con.keys.push_all({ch('z'), ENTER});
    con.s.buffer = text;
    // Here the state's own buffer is the text being edited, so the result lands there directly.
    edit_field(con.s, con.s.col, con.s.row, con.s.max_len, con.s.buffer, key);
    EXPECT_EQ(con.s.buffer, "z");  // insert mode again, and the first key replaces the value
    EXPECT_EQ(con.keys.at_key.back().shape, CursorShape::underline);
}

}  // namespace
}  // namespace zevra::testing
