/*
 * Checks the box that asks for a key: how it is drawn, that typing leaves no trace on the screen,
 * and which keys become part of the answer. Keys are queued on the fixture's console beforehand,
 * the box reads them, and key_matches compares the result with a stored key. The box returns once
 * the wanted number of characters is in, without waiting for Enter.
 */
#include "console/key_box.h"

#include <gtest/gtest.h>

#include "unit/console_fixture.h"

namespace zevra::testing {
namespace {

Key ch(char c) { return Key::character(static_cast<unsigned char>(c)); }

TEST(KeyBox, DrawsTheBoxAndTheBlockInItsColours) {
    Console con;
    // The x background shows how far the box reaches: columns 28 and 51 and rows 6 and 12 must
    // still hold it afterwards.
    con.fill('x', 2, 0);
    con.keys.type("abcde");
    ask_five_character_key(con.s);
    const char* lines[] = {
        "┌────────────────────┐",
        "│                    │",
        "│ Clave de acceso: █ │",  // the block on the entry cell
        "│                    │",
        "└────────────────────┘",
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(con.screen().text(7 + i, 29, 50), cp437(lines[i])) << i;
        EXPECT_EQ(con.screen().at(7 + i, 28).ch, 'x');
        EXPECT_EQ(con.screen().at(7 + i, 51).ch, 'x');
    }
    for (int r = 7; r <= 11; ++r)
        for (int c = 29; c <= 50; ++c) {
            if (r == 9 && c == 48) continue;
            EXPECT_EQ(con.screen().at(r, c).attr, attr(14, 4)) << r << "," << c;
        }
    // The entry cell: a solid light-grey block.
    EXPECT_EQ(con.screen().at(9, 48), (Cell{0xDB, attr(7, 7)}));
    EXPECT_EQ(con.screen().text(6, 29, 50), std::string(22, 'x'));
    EXPECT_EQ(con.screen().text(12, 29, 50), std::string(22, 'x'));
    EXPECT_EQ(con.screen().foreground(), 7);
    EXPECT_EQ(con.screen().background(), 0);
}

TEST(KeyBox, NothingTypedIsEverDrawn) {
    Console con;
    con.keys.type("S3cr\r");
    ask_five_character_key(con.s);
    // One snapshot for each key read: four characters and the CR, which counts as the fifth. All
    // must equal the first, so not even the number of keys typed can be seen.
    ASSERT_EQ(con.keys.at_key.size(), 5u);
    const ScreenCells after_box = con.keys.at_key[0].cells;
    for (const auto& snap : con.keys.at_key) {
        EXPECT_EQ(snap.cells, after_box);
        EXPECT_EQ(snap.row, 9);
        EXPECT_EQ(snap.col, 48);
        EXPECT_TRUE(snap.cursor_visible);
    }
    EXPECT_EQ(con.screen().cells(), after_box);
}

// keys_left is how many queued keys are still unread when the box returns.
struct KeyCase {
    const char* name;
    std::string stored;
    std::vector<Key> typed;
    std::string read;
    bool right;
    std::size_t keys_left = 0;
};

TEST(KeyBox, ReadsExactlyFiveCharactersComparedAsTheyAre) {
    const Key ENTER = Key::character(13), ESC = Key::character(27), BS = Key::character(8);
    // Nothing is trimmed or padded: the stored "ab" with three blanks matches only if the blanks
    // are typed. Backspace erases nothing, so a, Backspace, b, Esc and Enter already make five
    // characters and the x stays unread. Arrow and function keys are read but not counted, which
    // is why seven keys give "abcde".
    const std::vector<KeyCase> cases = {
        {"right key", "Zev26", {ch('Z'), ch('e'), ch('v'), ch('2'), ch('6')}, "Zev26", true},
        {"wrong case", "Zev26", {ch('z'), ch('E'), ch('V'), ch('2'), ch('6')}, "zEV26", false},
        {"trailing blanks typed", "ab   ", {ch('a'), ch('b'), ch(' '), ch(' '), ch(' ')}, "ab   ", true},
        {"two characters and Enter", "ab   ", {ch('a'), ch('b'), ENTER, ch(' '), ch(' ')}, "ab\r  ", false},
        {"Enter, Esc and Backspace are characters", "ab   ", {ch('a'), BS, ch('b'), ESC, ENTER, ch('x')},
         "a\bb\x1b\r", false, 1},
        {"keys without a character do not count", "abcde",
         {Key::extended(scan::LEFT), ch('a'), ch('b'), Key::extended(scan::F1), ch('c'), ch('d'), ch('e')}, "abcde",
         true},
        {"zero bytes of an empty record", std::string(5, '\0'), {ch('a'), ch('b'), ch('c'), ch('d'), ch('e')},
         "abcde", false},
    };
    for (const auto& c : cases) {
        Console con;
        for (auto k : c.typed) con.keys.push(k);
        const std::string read = ask_five_character_key(con.s);
        EXPECT_EQ(read, c.read) << c.name;
        EXPECT_EQ(key_matches(read, c.stored), c.right) << c.name;
        EXPECT_EQ(con.keys.remaining(), c.keys_left) << c.name;
    }
}

TEST(KeyBox, OtherPlacesColoursAndLengths) {
    Console con;
    con.keys.type("1234567");
    // The last argument is the number of characters to read, and the box keeps its shape for
    // seven. The entry cell stays two rows below and 19 columns right of the corner: 10 + 2 = 12
    // and 5 + 19 = 24.
    const std::string read = ask_key_box(con.s, 10, 5, 15, 1, 7);
    EXPECT_EQ(read, "1234567");
    EXPECT_EQ(con.screen().text(12, 5, 26), cp437("│ Clave de acceso: █ │"));
    EXPECT_EQ(con.screen().at(12, 5).attr, attr(15, 1));
    EXPECT_EQ(con.screen().at(12, 24), (Cell{0xDB, attr(7, 7)}));
}

}  // namespace
}  // namespace zevra::testing
