/*
 * Drives the nine-field parameter form with queued keystrokes and compares the whole 128-byte
 * record, or one field of it, with what should be stored. An Editor supplies the two starting
 * files, pass queues the keys for fields 1 to 9, and the test then adds the answer at the
 * confirmation and the key that leaves. That order matters, because the form returns to field 1
 * after a save or a dropped change and still needs Esc or Up there. The last tests use
 * save_meanwhile to change the file while the form is waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "records/parameter_record.h"
#include "records/record_codec.h"
#include "settings/parameter_editor.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
const Key UP = Key::extended(72);

// A parameter record whose unowned bytes are all distinct from blanks, so any change shows.
std::string stored_record() {
    // Positions count from 1. The form owns bytes 1 to 51 and 69 to 74; bytes 52 to 68 and the
    // filler from 75 on must come through a save unchanged.
    std::string r(128, '\0');
    for (int i = 0; i < 128; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>(0x80 + i);
    put_text(r, 1, 1, "1");
    put_text(r, 2, 1, "1");
    put_text(r, 3, 4, "0100");
    put_text(r, 7, 1, "1");
    put_text(r, 8, 8, "AAAAABBB");
    put_text(r, 16, 1, "C");
    put_text(r, 17, 35, "LA FONDA");
    put_text(r, 52, 5, "JEFE1");
    put_text(r, 57, 5, "ZEVRA");
    put_text(r, 62, 7, "01Ene26");
    put_text(r, 69, 5, "16.00");
    put_text(r, 74, 1, "0");
    return r;
}

struct Editor {
    FakePlatform p;
    Editor() {
        p.install.write_file("PRMPLU.QUE", stored_record());
        // Four digits make a colour pair, foreground then background: the second group, 1401, is
        // 14 on 1 and the third, 1500, is 15 on 0.
        p.install.write_file("COLORS.ZVR", std::string("1501140115000700140407000") + std::string(15, ' '));
    }
    // Keys for field k (1-9); a field not given is left with Enter.
    void pass(std::map<int, std::vector<Key>> fields) {
        // Fields are queued in form order whatever the map holds. The keys given for a field must
        // also finish it, or the Enter meant for the next field is used up here and all later keys
        // shift by one.
        for (int k = 1; k <= 9; ++k) {
            auto it = fields.find(k);
            if (it == fields.end()) p.keyboard.push(ENTER);
            else for (auto key : it->second) p.keyboard.push(key);
        }
    }
    // Pass enter as false when the text fills its field, since a full field ends by itself: "0" in
    // a field of one character, or "BBBBAAAA" in the field of eight. An extra Enter would go to
    // the next field.
    static std::vector<Key> typed(const std::string& text, bool enter = true) {
        std::vector<Key> keys;
        // Taking each byte as unsigned char keeps codes above 127 from turning negative where char
        // is signed.
        for (unsigned char c : text) keys.push_back(Key::character(c));
        if (enter) keys.push_back(ENTER);
        return keys;
    }
    int run() { return p.run(parameter_editor_main); }
    std::string file() { return p.install.read_file("PRMPLU.QUE"); }
};

TEST(ParameterEditor, SavesTheNineFieldsAndKeepsEveryOtherByte) {
    Editor e;
    e.pass({{1, Editor::typed("0", false)},
            {2, Editor::typed("0", false)},
            {3, Editor::typed("5")},
            {4, Editor::typed("0", false)},
            {5, Editor::typed("BBBBAAAA", false)},
            {6, Editor::typed("D", false)},
            {7, Editor::typed("NUEVA EMPRESA")},
            {8, Editor::typed("7.5")},
            {9, Editor::typed("X", false)}});
    e.p.keyboard.type("1");  // transmit
    e.p.keyboard.push(ESC);  // field 1 again: leave
    EXPECT_EQ(e.run(), 0);
    EXPECT_EQ(e.p.transferred_to, "\\TOLZVR\\MNUZVR");

    // Built from the original record, so the comparison covers the nine new values and the bytes
    // between them alike. Entries shorter than their field are padded: 5 becomes 0005 and 7.5
    // becomes 07.50.
    std::string expected = stored_record();
    put_text(expected, 1, 1, "0");
    put_text(expected, 2, 1, "0");
    put_text(expected, 3, 4, "0005");
    put_text(expected, 7, 1, "0");
    put_text(expected, 8, 8, "BBBBAAAA");
    put_text(expected, 16, 1, "D");
    put_text(expected, 17, 35, "NUEVA EMPRESA");
    put_text(expected, 69, 5, "07.50");
    put_text(expected, 74, 1, "X");
    EXPECT_EQ(e.file(), expected);

    // After the save the form shows the stored values again.
    EXPECT_EQ(e.p.row(10, 19, 22), "0005");
    // The percent sign belongs to the screen alone; the record holds the five characters 07.50.
    EXPECT_EQ(e.p.row(15, 19, 24), "07.50%");
    EXPECT_EQ(e.p.row(14, 19, 53), "NUEVA EMPRESA" + std::string(22, ' '));
}

TEST(ParameterEditor, EachFieldsCheckAndTreatment) {
    // Field 3 is filled with zeros on the left and still takes 750, while 751 is among the
    // rejected entries further down. In field 8, 1.155 has five characters, so it ends without
    // Enter and is cut to 01.15. A single blank in field 7 counts as text and replaces the name
    // with 35 blanks, unlike an empty entry, which keeps it.
    struct Case { int field; std::vector<Key> keys; FieldPos pos; std::string stored; } cases[] = {
        {3, Editor::typed("5"), {3, 4}, "0005"},
        {3, Editor::typed("75"), {3, 4}, "0075"},
        {3, Editor::typed("750"), {3, 4}, "0750"},
        {3, Editor::typed("abc"), {3, 4}, "0abc"},
        {5, Editor::typed("ABABABAB", false), {8, 8}, "ABABABAB"},
        {6, Editor::typed("C", false), {16, 1}, "C"},
        {9, Editor::typed("X", false), {74, 1}, "X"},
        {8, Editor::typed("16"), {69, 5}, "16.00"},
        {8, Editor::typed("0.5"), {69, 5}, "00.50"},
        {8, Editor::typed("1.155", false), {69, 5}, "01.15"},
        {8, Editor::typed("abc"), {69, 5}, "00.00"},
        {8, Editor::typed("-5.25", false), {69, 5}, "06.75"},
        {7, Editor::typed(" "), {17, 35}, std::string(35, ' ')},
    };
    for (auto& c : cases) {
        // A new Editor for each case, so that no stored value or leftover key carries over to the
        // next one.
        Editor e;
        e.pass({{c.field, c.keys}});
        e.p.keyboard.type("1");
        e.p.keyboard.push(ESC);
        e.run();
        EXPECT_EQ(get_text(e.file(), c.pos.pos, c.pos.width), c.stored) << "field " << c.field;
    }
}

TEST(ParameterEditor, RejectedEntriesKeepThePreviousValue) {
    // The rejected entry, then the key that closes "Invalido...", then Enter on the reopened
    // field, which shows the previous value.
    struct Case { int field; std::vector<Key> keys; FieldPos pos; } cases[] = {
        {1, Editor::typed("2", false), {1, 1}},
        {3, Editor::typed("751"), {3, 4}},
        {5, Editor::typed("ABAB"), {8, 8}},
        {5, Editor::typed("abababab", false), {8, 8}},
        {6, Editor::typed("c", false), {16, 1}},
        {8, Editor::typed("100"), {69, 5}},
    };
    for (auto& c : cases) {
        Editor e;
        auto keys = c.keys;
        keys.push_back(Key::character(' '));
        keys.push_back(ENTER);
        e.pass({{c.field, keys}});
        // The form is still transmitted, so the previous values really are written back; leaving
        // with Esc would keep the file equal even if the bad entry had been accepted.
        e.p.keyboard.type("1");
        e.p.keyboard.push(ESC);
        e.run();
        EXPECT_EQ(e.file(), stored_record()) << "field " << c.field;
    }
}

TEST(ParameterEditor, AnEmptyEntryKeepsTheValue) {
    Editor e;
    // The company name: End, then eight Backspaces delete "LA FONDA" and Enter takes the empty text.
    std::vector<Key> clear_and_enter = {Key::extended(79)};
    // One Backspace for each character of LA FONDA. They are needed because the field opens with
    // its stored text, and Enter alone would take that text rather than an empty one.
    for (int i = 0; i < 8; ++i) clear_and_enter.push_back(Key::character(8));
    clear_and_enter.push_back(ENTER);
    e.pass({{7, clear_and_enter}});
    e.p.keyboard.type("1");
    e.p.keyboard.push(ESC);
    e.run();
    EXPECT_EQ(e.file(), stored_record());
}

TEST(ParameterEditor, UpStepsBackAndEscAtTheConfirmationReopensFieldNine) {
    Editor e;
    // Fields 1-4 with Enter, Up in field 5 reopens field 4, which now takes "0".
    for (int k = 1; k <= 4; ++k) e.p.keyboard.push(ENTER);
    e.p.keyboard.push(UP);
    e.p.keyboard.type("0");
    // The "0" fills field 4 and moves on by itself, so the Enters resume at field 5 and the fifth
    // one reaches the confirmation.
    for (int k = 5; k <= 9; ++k) e.p.keyboard.push(ENTER);
    // Esc at the confirmation: field 9 again, with field 4's change still pending.
    e.p.keyboard.push(ESC);
    // Fills field 9 and brings the confirmation back, where "1" then saves both changes: field 4
    // is byte 7 and field 9 is byte 74.
    e.p.keyboard.type("Y");
    e.p.keyboard.type("1");
    e.p.keyboard.push(ESC);
    e.run();
    std::string expected = stored_record();
    put_text(expected, 7, 1, "0");
    put_text(expected, 74, 1, "Y");
    EXPECT_EQ(e.file(), expected);
}

TEST(ParameterEditor, ConfirmationAnswers) {
    // "C" drops the changes; "c" is invalid and asks again; Esc or Up in field 1 leaves
    // without writing.
    {
        Editor e;
        e.pass({{1, Editor::typed("0", false)}});
        e.p.keyboard.type("C");
        e.p.keyboard.push(UP);
        EXPECT_EQ(e.run(), 0);
        EXPECT_EQ(e.file(), stored_record());
        EXPECT_EQ(e.p.row(8, 19, 19), "1");  // the stored value shown again
        EXPECT_EQ(e.p.transferred_to, "\\TOLZVR\\MNUZVR");
    }
    {
        Editor e;
        e.pass({{1, Editor::typed("0", false)}});
        e.p.keyboard.type("c");
        e.p.keyboard.type(" ");  // closes "Invalido..."
        // Enter is refused like "c", and each refusal shows a message that takes one key to close;
        // hence the blank after both.
        e.p.keyboard.push(ENTER);  // not a transmit either
        e.p.keyboard.type(" ");
        e.p.keyboard.type("1");
        e.p.keyboard.push(ESC);
        e.run();
        EXPECT_EQ(get_text(e.file(), 1, 1), "0");
    }
    {
        Editor e;
        // The "0" is accepted and the form moves to field 2, but going back and leaving from field
        // 1 drops it, as no confirmation was given.
        e.p.keyboard.type("0");
        e.p.keyboard.push(UP);  // field 2 -> field 1
        e.p.keyboard.push(ESC);
        e.run();
        EXPECT_EQ(e.file(), stored_record());
    }
}

TEST(ParameterEditor, DrawsTheFormWithItsLabelsAndBoxes) {
    Editor e;
    e.p.keyboard.push(ESC);
    e.run();
    const char* labels[] = {"VENTAS X MESERO ", "VENTAS X PLU    ", "MAXIMO PLUS A/B ", "BRINCO DE HOJA  ",
                            "VECTOR ALI/BEB  ", "CARA DISCO DURO ", "NOMBRE EMPRESA  ", "PORCENTAJE IVA  ",
                            "IVA EN PLUS     "};
    // Field k stands on row 7 + k, so field 5 is on row 12 and field 8 on row 15. Labels take
    // columns 2 to 17, and the values begin at column 19.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(e.p.row(8 + i, 2, 17), labels[i]);
        // Labels in colour pair 2 (14 on 1 in the fixture), values in pair 3 (15 on 0).
        EXPECT_EQ(e.p.screen.at(8 + i, 2).foreground(), 14);
        EXPECT_EQ(e.p.screen.at(8 + i, 2).background(), 1);
    }
    EXPECT_EQ(e.p.row(3, 3, 12), testing::cp437("Parámetros"));
    EXPECT_EQ(e.p.row(12, 19, 26), "AAAAABBB");
    EXPECT_EQ(e.p.row(15, 19, 24), "16.00%");
    EXPECT_EQ(e.p.screen.at(12, 19).foreground(), 15);
}

// Another terminal saves in PRMPLU.QUE while the form waits at its confirmation.
void save_meanwhile(Editor& e, const std::function<void(std::string&)>& change, std::vector<std::string>* company_rows) {
    // The hook runs after this function has returned, so the flag is shared with it; a reference
    // to a local would dangle. The Editor and company_rows are held by reference and pointer and
    // must outlive run.
    auto done = std::make_shared<bool>(false);
    e.p.keyboard.before_each_key = [&e, change, company_rows, done] {
        // Noted ahead of the write below, so each entry is what the screen showed before that key
        // was read.
        if (company_rows) company_rows->push_back(e.p.row(14, 19, 28));
        if (*done || e.p.row(23, 1, 80).find("para transmitir") == std::string::npos) return;
        std::string r = e.file();
        change(r);
        e.p.install.write_file("PRMPLU.QUE", r);
        *done = true;
    };
}

TEST(ParameterEditor, ASaveKeepsTheKeysAnotherProgramSavedMeanwhile) {
    Editor e;
    // Ten characters from byte 52 replace both keys at once: NUEVA in 52 to 56 and NUEV2 in 57 to
    // 61.
    save_meanwhile(e, [](std::string& r) { put_text(r, 52, 10, "NUEVANUEV2"); }, nullptr);
    e.pass({{1, Editor::typed("0", false)}});
    e.p.keyboard.type("1");
    e.p.keyboard.push(ESC);
    EXPECT_EQ(e.run(), 0);
    std::string expected = stored_record();
    put_text(expected, 1, 1, "0");
    put_text(expected, 52, 10, "NUEVANUEV2");
    EXPECT_EQ(e.file(), expected);
}

TEST(ParameterEditor, CShowsWhatAnotherProgramSavedMeanwhile) {
    Editor e;
    std::vector<std::string> company_rows;
    save_meanwhile(e, [](std::string& r) { put_text(r, 17, 35, "OTRA FONDA"); }, &company_rows);
    e.pass({});
    e.p.keyboard.type("C");
    e.p.keyboard.push(ESC);  // field 1 again: leave
    EXPECT_EQ(e.run(), 0);
    // Stops the test here if the hook did not run, since front and back on an empty vector are
    // undefined.
    ASSERT_FALSE(company_rows.empty());
    EXPECT_EQ(company_rows.front(), "LA FONDA  ");
    // The last entry is taken before the final Esc, when "C" has already made the form show the
    // record as it now stands in the file.
    EXPECT_EQ(company_rows.back(), "OTRA FONDA");
}

}  // namespace
}  // namespace zevra
