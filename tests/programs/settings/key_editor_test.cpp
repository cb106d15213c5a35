/*
 * Runs the key form on a faked screen, keyboard and installation, then checks the parameter file,
 * the transfer to the menu and that no key was visible. Each test builds a KeyForm, which writes
 * the two files the program starts from, queues its keystrokes in advance and calls run. The usual
 * order of keys is the manager key, the access key field, the manager key field, an answer at the
 * confirmation, and Esc or Up to leave from the first field. Expected files start from
 * stored_record, so a change to any other byte fails the comparison.
 */
#include <gtest/gtest.h>

#include "records/record_codec.h"
#include "settings/key_editor.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
const Key UP = Key::extended(72);

// The keys hold characters that appear nowhere else on the form, so a cell showing one of them
// can only be a key drawn on the screen.
const std::string MANAGER = "+=?;@";
const std::string ACCESS = "#$&~^";

std::string stored_record() {
    std::string r(128, '\0');
    // Gives the 128 bytes the values 0x80 to 0xFF, each once, so a byte that is moved or
    // overwritten shows. put_text counts positions from 1: the manager key takes bytes 52 to 56
    // and the access key 57 to 61.
    for (int i = 0; i < 128; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>(0x80 + i);
    put_text(r, 17, 35, "LA FONDA");
    put_text(r, 52, 5, MANAGER);
    put_text(r, 57, 5, ACCESS);
    return r;
}

struct KeyForm {
    FakePlatform p;
    // Characters that must not reach the screen; a test that types new keys adds theirs before
    // run.
    std::string secrets = MANAGER + ACCESS;
    bool key_seen = false;
    KeyForm() {
        p.install.write_file("PRMPLU.QUE", stored_record());
        p.install.write_file("COLORS.ZVR", std::string("1501140115000700140407000") + std::string(15, ' '));
        // The hook holds this, so a KeyForm has to stay where it was built: a copy's hook would
        // still check the first object.
        p.keyboard.before_each_key = [this] { check_screen(); };
    }
    void check_screen() {
        for (auto& cell : p.screen.cells())
            if (secrets.find(static_cast<char>(cell.ch)) != std::string::npos) key_seen = true;
    }
    int run() {
        int status = p.run(key_editor_main);
        // The hook looks ahead of each key, so whatever is drawn after the last key needs this
        // extra look.
        check_screen();
        return status;
    }
    std::string file() { return p.install.read_file("PRMPLU.QUE"); }
};

TEST(KeyEditor, AWrongManagerKeyReturnsToTheMenuWithoutTheForm) {
    // The three entries agree with the right key in four characters and differ at the fifth:
    // another character, a blank, and Enter ending the entry early.
    for (std::string wrong : {std::string("+=?;#"), std::string("+=?; "), std::string("+=?;") + "\r"}) {
        KeyForm f;
        f.p.keyboard.type(wrong);
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(f.p.transferred_to, "\\TOLZVR\\MNUZVR");
        EXPECT_NE(f.p.row(8, 2, 17), "CLAVE DE ACCESO ");
        EXPECT_EQ(f.file(), stored_record());
        EXPECT_FALSE(f.key_seen);
    }
}

TEST(KeyEditor, NewAccessKeyIsStoredBlankPaddedAndTheOtherBytesStay) {
    KeyForm f;
    f.secrets += "%()";
    f.p.keyboard.type(MANAGER);
    f.p.keyboard.type("%()");
    f.p.keyboard.push(ENTER);  // access key: three characters
    f.p.keyboard.push(ENTER);  // manager key: empty, kept
    f.p.keyboard.type("1");
    f.p.keyboard.push(ESC);
    EXPECT_EQ(f.run(), 0);
    std::string expected = stored_record();
    put_text(expected, 57, 5, "%()");
    EXPECT_EQ(f.file(), expected);
    EXPECT_EQ(get_text(f.file(), 57, 5), "%()  ");
    EXPECT_FALSE(f.key_seen);
    EXPECT_EQ(f.p.row(8, 2, 17), "CLAVE DE ACCESO ");
    EXPECT_EQ(f.p.row(9, 2, 17), "CLAVE GERENCIAL ");
    EXPECT_EQ(f.p.row(8, 19, 23), "     ");
    EXPECT_EQ(f.p.row(9, 19, 23), "     ");
}

TEST(KeyEditor, EnterInBothFieldsWritesBothKeysBackUnchanged) {
    KeyForm f;
    f.p.keyboard.type(MANAGER);
    f.p.keyboard.push_all({ENTER, ENTER});
    f.p.keyboard.type("1");
    f.p.keyboard.push(UP);
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(f.file(), stored_record());
    EXPECT_FALSE(f.key_seen);
}

TEST(KeyEditor, CaseMattersAndFiveCharactersEndTheFieldByThemselves) {
    KeyForm f;
    f.secrets += "jkqwxJKQWX";
    // No Enter is queued for any of the three entries; a field that waited for one would put the
    // following characters in the wrong place.
    f.p.keyboard.type(MANAGER);
    f.p.keyboard.type("jkqwx");  // fills the access key field
    f.p.keyboard.type("JKQWX");  // fills the manager key field
    f.p.keyboard.type("1");
    f.p.keyboard.push(ESC);
    f.run();
    EXPECT_EQ(get_text(f.file(), 57, 5), "jkqwx");
    EXPECT_EQ(get_text(f.file(), 52, 5), "JKQWX");
    EXPECT_FALSE(f.key_seen);
}

TEST(KeyEditor, ConfirmationAnswersAndLeavingWriteNothingUnasked) {
    // Esc at the confirmation reopens field 2 with the new access key pending; "c" is invalid;
    // "C" drops everything.
    {
        KeyForm f;
        f.secrets += "%()]";
        f.p.keyboard.type(MANAGER);
        f.p.keyboard.type("%()");
        f.p.keyboard.push(ENTER);
        f.p.keyboard.push(ENTER);
        f.p.keyboard.push(ESC);  // confirmation -> field 2
        f.p.keyboard.type("]");
        f.p.keyboard.push(ENTER);
        f.p.keyboard.type("c");
        f.p.keyboard.type(" ");  // closes "Invalido..."
        f.p.keyboard.type("1");
        f.p.keyboard.push(ESC);
        f.run();
        EXPECT_EQ(get_text(f.file(), 57, 5), "%()  ");
        EXPECT_EQ(get_text(f.file(), 52, 5), "]    ");
        EXPECT_FALSE(f.key_seen);
    }
    {
        KeyForm f;
        f.p.keyboard.type(MANAGER);
        f.p.keyboard.type("ZZ");
        f.p.keyboard.push(ENTER);
        f.p.keyboard.push(ENTER);
        f.p.keyboard.type("C");
        f.p.keyboard.push(ESC);
        f.run();
        EXPECT_EQ(f.file(), stored_record());
    }
    {
        KeyForm f;
        f.p.keyboard.type(MANAGER);
        f.p.keyboard.type("ZZ");
        f.p.keyboard.push(ENTER);
        f.p.keyboard.push(UP);   // field 2 -> field 1, box blank again
        f.p.keyboard.push(ESC);  // leave
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(f.file(), stored_record());
        EXPECT_EQ(f.p.transferred_to, "\\TOLZVR\\MNUZVR");
    }
}

TEST(KeyEditor, ASaveKeepsWhatAnotherProgramSavedInTheOtherFieldsMeanwhile) {
    KeyForm f;
    bool done = false;
    // Replaces the hook that KeyForm set, so it has to call check_screen itself.
    f.p.keyboard.before_each_key = [&] {
        f.check_screen();
        // The prompt on row 23 marks the confirmation, so the other save lands after the form has
        // read the record and before it writes. done keeps it to one write.
        if (done || f.p.row(23, 1, 80).find("para transmitir") == std::string::npos) return;
        std::string r = f.file();
        put_text(r, 17, 35, "OTRA FONDA");  // SETZVR's save on another terminal
        f.p.install.write_file("PRMPLU.QUE", r);
        done = true;
    };
    f.p.keyboard.type(MANAGER);
    f.p.keyboard.type("jkqwx");
    f.p.keyboard.type("JKQWX");
    f.p.keyboard.type("1");
    f.p.keyboard.push(ESC);
    f.run();
    // Writing back the record as first read would restore LA FONDA; the save has to change bytes
    // 52 to 61 in the current record.
    std::string expected = stored_record();
    put_text(expected, 17, 35, "OTRA FONDA");
    put_text(expected, 52, 5, "JKQWX");
    put_text(expected, 57, 5, "jkqwx");
    EXPECT_EQ(f.file(), expected);
}

}  // namespace
}  // namespace zevra
