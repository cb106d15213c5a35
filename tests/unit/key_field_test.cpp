/*
 * Runs scripted keys through the two field readers, read_key_field and read_key_field_old, on a
 * fresh Console for each case. expect_field takes the reader as a function pointer, so both tables
 * share one set of checks: buffer, ending key, echoed cells, bells, cursor and unread keys. The
 * readers take place, length and type from the ConsoleState and leave their results there. The
 * last test looks at colours instead, using the record made when the first key was asked for.
 */
#include "console/key_field.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "unit/console_fixture.h"

namespace zevra::testing {
namespace {

const Key ENTER = Key::character(13), ESC = Key::character(27), BS = Key::character(8);
// The cast keeps a code above 127 from turning negative where char is signed.
Key ch(char c) { return Key::character(static_cast<unsigned char>(c)); }

// Cases are filled by position, so the order of the members matters. A case that names cursor_row
// must also spell out keys_left: the tail "0, 1, 0, 11" means no bell, column 1, no keys left, row
// 11.
struct FieldCase {
    const char* name;
    int type;
    int max_len;
    std::vector<Key> keys;
    std::string buffer;
    // The key that ended the field, with soft keys already turned into characters: F9 is expected
    // as character 2 and F10 as character 3.
    Key typed_key;
    std::string cells;  // row 10 from column 20, over a field pre-drawn as "_"
    int bells;
    int cursor_col;
    // Above zero when the field ended by itself before the script ran out.
    std::size_t keys_left = 0;
    int cursor_row = 10;
};

// Runs one case with the field at row 10, column 20, drawn first as "_".
void expect_field(void (*read)(ConsoleState&), const FieldCase& c) {
    Console con;
    write_line_at(con.s, 10, 20, std::string(static_cast<std::size_t>(c.max_len), '_'));
    // Counting starts here, so only bells rung by the reader are compared.
    con.out.bells = 0;
    for (auto k : c.keys) con.keys.push(k);
    // Set after the drawing, so that nothing the drawing does to the state can move the field.
    con.s.row = 10;
    con.s.col = 20;
    con.s.max_len = c.max_len;
    con.s.field_type = c.type;
    read(con.s);
    EXPECT_EQ(con.s.buffer, c.buffer) << c.name;
    EXPECT_EQ(con.s.typed_key, c.typed_key) << c.name;
    // The last column is inclusive: a length of 2 reads columns 20 to 21, and a length of 0 gives
    // the empty range 20 to 19.
    EXPECT_EQ(con.screen().text(10, 20, 19 + c.max_len), c.cells) << c.name;
    EXPECT_EQ(con.out.bells, c.bells) << c.name;
    EXPECT_EQ(con.screen().cursor_row(), c.cursor_row) << c.name;
    EXPECT_EQ(con.screen().cursor_col(), c.cursor_col) << c.name;
    EXPECT_EQ(con.keys.remaining(), c.keys_left) << c.name;
    EXPECT_TRUE(con.keys.soft_keys_assigned()) << c.name;
}

TEST(KeyField, KeyScripts) {
    // Type 1 takes digits and the minus, type 2 also the point, type 3 other characters too. A
    // refused key rings and uses no cell, while Backspace on an empty field is silent: with length
    // 0 the keys 1, a, Backspace, Enter ring twice. With length 2 the keys 1, 2, 9 end on the 2
    // and leave the 9 unread.
    const std::vector<FieldCase> cases = {
        {"Enter first", 1, 2, {ENTER}, "", ENTER, "__", 0, 20},
        {"Esc after one digit", 1, 2, {ch('5'), ESC}, "5", ESC, "5_", 0, 21},
        {"full field ends by itself", 1, 2, {ch('1'), ch('2'), ch('9')}, "12", ch('2'), "12", 0, 22, 1},
        {"letter rejected, minus taken", 1, 3, {ch('a'), ch('-'), ch('4'), ch('-')}, "-4-", ch('-'), "-4-", 1, 23},
        {"point rejected by type 1", 1, 3, {ch('.'), ENTER}, "", ENTER, "___", 1, 20},
        {"point taken by type 2", 2, 3, {ch('1'), ch('.'), ch('5')}, "1.5", ch('5'), "1.5", 0, 23},
        {"unknown type filters as type 1", 7, 2, {ch('x'), ch('3'), ENTER}, "3", ENTER, "3_", 1, 21},
        {"Backspace first does nothing", 1, 2, {BS, ch('7'), ENTER}, "7", ENTER, "7_", 0, 21},
        {"Backspace blanks the cell and stays there", 1, 2, {ch('7'), BS, ENTER}, "", ENTER, " _", 0, 20},
        {"F9 ends with code 2", 1, 2, {ch('3'), Key::extended(scan::F9)}, "3", Key::character(2), "3_", 0, 21},
        {"Ctrl-A ends as F8 does", 3, 4, {ch('a'), Key::character(1)}, "a", Key::character(1), "a___", 0, 21},
        {"one-character type 3 takes any key", 3, 1, {BS, ch('q'), ch('r')}, "q", ch('q'), "q", 0, 21, 1},
        {"one-character type 3 ends on Esc", 3, 1, {ESC}, "", ESC, "_", 0, 20},
        {"type 3 takes a tab as a character", 3, 2, {Key::character(9), ENTER}, "\t", ENTER, "\t_", 0, 21},
        {"type 3 takes accented letters", 3, 2, {Key::character(0xA4), ENTER}, "\xA4", ENTER, "\xA4_", 0, 21},
        {"max length 0 takes nothing", 3, 0, {ch('1'), ch('a'), BS, ENTER}, "", ENTER, "", 2, 20},
        {"keys without a character are passed over", 1, 2,
         {Key::extended(scan::LEFT), Key::extended(scan::F1), ch('4'), ENTER}, "4", ENTER, "4_", 0, 21},
    };
    for (const auto& c : cases) expect_field(read_key_field, c);
}

// Here filling the last cell does not end the field. With length 2 the keys 1, 2, 9, 8, Enter keep
// "12", ring for the 9 and the 8, and end on Enter.
TEST(KeyField, TheOldFormEndsTheLineOnEnterAndNeverEndsWhenFull) {
    // Enter leaves the cursor at the start of row 11; every other ending leaves it on row 10.
    const std::vector<FieldCase> cases = {
        {"Enter ends the screen line", 1, 2, {ch('5'), ENTER}, "5", ENTER, "5_", 0, 1, 0, 11},
        {"Enter first ends the line too", 1, 2, {ENTER}, "", ENTER, "__", 0, 1, 0, 11},
        {"Esc does not end the line", 1, 2, {ch('5'), ESC}, "5", ESC, "5_", 0, 21},
        {"a full field rings until Enter", 1, 2, {ch('1'), ch('2'), ch('9'), ch('8'), ENTER}, "12", ENTER, "12",
         2, 1, 0, 11},
        {"a full field ends on Esc", 3, 1, {ch('q'), ch('r'), ESC}, "q", ESC, "q", 1, 21},
        {"a full field ends on a soft key", 1, 2, {ch('1'), ch('2'), Key::extended(scan::F10)}, "12",
         Key::character(3), "12", 0, 22},
        {"Backspace on a full field takes the last back", 1, 2, {ch('1'), ch('2'), BS, ch('4'), ENTER}, "14",
         ENTER, "14", 0, 1, 0, 11},
        {"the type filter still rings", 1, 2, {ch('a'), ch('7'), ESC}, "7", ESC, "7_", 1, 21},
    };
    for (const auto& c : cases) expect_field(read_key_field_old, c);
}

TEST(KeyField, EchoesInTheColoursInForceAndLeavesThem) {
    Console con;
    set_color_preset(con.s, 14, 4);
    con.keys.type("9\r");
    con.s.row = 23;
    con.s.col = 44;
    con.s.max_len = 2;
    con.s.field_type = 1;
    read_key_field(con.s);
    EXPECT_EQ(con.screen().at(23, 44), (Cell{'9', attr(14, 4)}));
    EXPECT_EQ(con.screen().foreground(), 14);
    EXPECT_EQ(con.screen().background(), 4);
    // The cursor waits visible on the field's first cell.
    EXPECT_TRUE(con.keys.at_key.at(0).cursor_visible);
    // The recorded column is the start of the field, before the 9 is echoed and moves the cursor
    // on.
    EXPECT_EQ(con.keys.at_key.at(0).col, 44);
}

}  // namespace
}  // namespace zevra::testing
