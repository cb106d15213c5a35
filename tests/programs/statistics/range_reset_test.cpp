/*
 * Drives the range reset dialog from start to end with scripted keys and checks the screen and the
 * bytes left in VTATOT.QUE. A test queues its whole key sequence first, then calls run(), and only
 * afterwards looks at the results. Row 23 is noted once per awaited key, so an index into those
 * notes equals the number of keys consumed before that wait, and the expected prompts are found by
 * counting keys. The data file starts as a non-zero pattern, which lets a zeroed record be told
 * from an untouched one.
 */
#include "statistics/range_reset.h"

#include <gtest/gtest.h>

#include "records/transaction.h"
#include "statistics_fixture.h"

namespace zevra::testing {
namespace {

constexpr int LEN = 256;
constexpr int RECORDS_BEFORE = 380;  // longer than the 372 slots: the rest must survive
const Key ESC = Key::character(27);
const Key ENTER = Key::character(13);

// These prompts double as step markers: each of the four entry steps has its own text, so matching
// row 23 tells which step was waiting. The leading space belongs to the text.
const char* const FROM_DAY_HELP = " Inicia desde: Dia del mes.  De 01 a 31. ";
const char* const FROM_MONTH_HELP = " Inicia desde: Mes.  01=Ene, 02=Feb, 03=Mar,...12=Dic.  ESC=regresar. ";
const char* const TO_DAY_HELP = " Inicia hasta: Dia del mes.  De 01 a 31. ";
const char* const TO_MONTH_HELP = " Inicia hasta: Mes.  01=Ene, 02=Feb, 03=Mar,...12=Dic.  ESC=regresar. ";
const char* const CONFIRM_PROMPT = " <1> iniciar   <ESC> regresar   <C> cancelar";

struct RangeReset : ::testing::Test {
    // The members are declared further down but are initialised before this body runs, so the
    // pattern is complete when it is written.
    RangeReset() { t.write("VTATOT.QUE", before); }

    int run() { return t.run(range_reset_main); }
    void type(const std::string& keys) { t.keyboard.type(keys); }
    void key(Key k) { t.keyboard.push(k); }
    void manager_key() { type(MANAGER_KEY); }
    // Row 23 as it stood when the program waited for its n-th key (0-based; 0-4 are the key box).
    const std::string& row23_at(std::size_t n) const { return t.row23.at(n); }
    // Skips the first character of the row, so the text must start in column 2; whatever follows
    // it on the row is not compared.
    bool shows(std::size_t n, const std::string& text) const { return row23_at(n).substr(1, text.size()) == text; }

    // The slots that now hold zeros, checked against the pattern for every other record.
    std::vector<int> zeroed_slots() const {
        std::string after = t.file("VTATOT.QUE");
        EXPECT_EQ(after.size(), before.size());
        std::vector<int> zeroed;
        // Runs over all 380 records, so a write past slot 372 shows up as well, either as an extra
        // zeroed slot or as a mismatch.
        for (int n = 1; n <= RECORDS_BEFORE; ++n) {
            std::string r = record_of(after, LEN, n);
            // The pattern bytes lie between 1 and 31, so a record can equal the zero image only if
            // the program wrote it.
            if (r == empty_day_image())
                zeroed.push_back(n);
            else
                EXPECT_EQ(r, record_of(before, LEN, n)) << "record " << n;
        }
        return zeroed;
    }

    StatisticsInstallation t;
    std::string before = patterned_file(LEN, RECORDS_BEFORE);
};

// Both ends are included; a first above last gives an empty list.
std::vector<int> slots(int first, int last) {
    std::vector<int> v;
    for (int n = first; n <= last; ++n) v.push_back(n);
    return v;
}

// A slot is (month - 1) * 31 + day, with 31 slots for every month: 15 March is 2 * 31 + 15 = 77,
// and 31 December is 11 * 31 + 31 = 372.
struct RangeCase {
    const char* name;
    const char* keys;  // from-day, from-month, to-day, to-month; two digits end a field
    int first;
    int last;
};

class RangeTable : public RangeReset, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTable, WritesEverySlotFromTheFirstToTheLastAndNothingElse) {
    manager_key();
    type(GetParam().keys);
    type("1");
    key(ESC);  // the dialog is back at the from-day step
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(zeroed_slots(), slots(GetParam().first, GetParam().last));
    // Nothing left over means the program asked for every scripted key; a dialog that ended early
    // would leave some behind.
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_TRUE(shows(t.row23.size() - 1, FROM_DAY_HELP));
    EXPECT_EQ(t.transferred_to, "");
    EXPECT_TRUE(t.fake.starter.starts.empty());
}

// EndOfFebruary runs from 31 + 28 = 59 to 62 + 1 = 63, so the slots of 29, 30 and 31 February are
// zeroed too. OneDigitEntries needs Enter after each digit, because only a second digit ends a
// field by itself.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeTable,
                         ::testing::Values(RangeCase{"WholeYear", "01013112", 1, 372},
                                           RangeCase{"OneDay", "15031503", 77, 77},
                                           RangeCase{"EndOfFebruary", "28020103", 59, 63},
                                           RangeCase{"OneDigitEntries", "5\r1\r5\r1\r", 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RangeReset, ShowsTheFormAndTheEnteredRangeWithMonthNames) {
    std::filesystem::remove(t.fake.install.file("VTAPLU.QUE"));
    manager_key();
    key(ESC);
    run();
    // The form as it waits for the first day.
    EXPECT_TRUE(shows(5, FROM_DAY_HELP));
    EXPECT_EQ(t.row(2, 33, 47), "INTERFASE ZEVRA");
    EXPECT_EQ(t.row(3, 3, 25), "Inicializa Vtas Anuales");
    EXPECT_EQ(t.row(6, 9, 11), "DIA");
    EXPECT_EQ(t.row(6, 13, 15), "MES");
    EXPECT_EQ(t.fake.screen.at(6, 9).attr, 0x4E);
    EXPECT_EQ(t.row(7, 3, 7), "DESDE");
    EXPECT_EQ(t.row(8, 3, 7), "HASTA");
    EXPECT_EQ(t.fake.screen.at(7, 3).attr, 0x7F);
    EXPECT_EQ(t.row(7, 10, 11), "  ");
    EXPECT_EQ(t.fake.screen.at(7, 10).attr, 0x1E);
    // Before a month is entered, its name field holds three shade characters; cp437 turns the
    // literal into one byte per screen column.
    EXPECT_EQ(t.row(8, 17, 19), cp437("░░░"));
    EXPECT_EQ(t.fake.screen.at(8, 17).attr, 0x07);
    EXPECT_EQ(t.row(7, 24, 65), cp437("┌────────────────────────────────────────┐"));
    EXPECT_EQ(t.row(12, 24, 65), cp437("│ ventas anuales TOLZVR.                 │"));
    EXPECT_EQ(t.row(13, 24, 65), cp437("└────────────────────────────────────────┘"));
    EXPECT_EQ(t.fake.screen.at(9, 24).attr, 0x4E);
    EXPECT_EQ(t.row(8, 26, 63), "CUIDADO!!!.. Este proceso es delicado.");
    EXPECT_EQ(t.fake.screen.at(8, 26).attr, 0x1F);
    // The common start opened the other two statistics files, creating the missing one empty.
    EXPECT_TRUE(t.exists("VTAPLU.QUE"));
    EXPECT_EQ(t.file("VTAPLU.QUE").size(), 0u);
    EXPECT_EQ(zeroed_slots(), std::vector<int>{});
}

TEST_F(RangeReset, EnteredValuesAreShownBackWithTheirMonthNames) {
    manager_key();
    type("28020103");
    // Five Escs are needed: one from the confirmation to the to-month, three back to the from-day,
    // and one to leave.
    key(ESC);  // at the confirmation: back to the to-month step
    key(ESC);
    key(ESC);
    key(ESC);
    key(ESC);
    run();
    // Days sit in columns 10-11, months in 14-15 and names in 17-19; a leading zero is shown as a
    // blank, so 02 reads " 2".
    EXPECT_EQ(t.row(7, 10, 19), cp437("28░░ 2░Feb"));
    EXPECT_EQ(t.row(8, 10, 19), cp437(" 1░░ 3░Mar"));
    EXPECT_EQ(t.fake.screen.at(7, 17).attr, 0x1E);
    EXPECT_EQ(zeroed_slots(), std::vector<int>{});
}

struct BadEntry {
    const char* name;
    const char* to_reach;  // valid entries before the step
    std::vector<Key> bad;
    const char* help;  // of the step that must be asked again
    int steps_back;    // Esc presses from that step to the end
};

class InvalidEntries : public RangeReset, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(InvalidEntries, AreRefusedAndTheStepIsAskedAgain) {
    const BadEntry& c = GetParam();
    manager_key();
    type(c.to_reach);
    for (Key k : c.bad) key(k);
    // Taken before run(), the count of queued keys is the index of the next one, the acknowledging
    // key. For DayZero that is 5 + 2 = 7: row 23 shows the refusal at wait 7 and the step's help
    // again at wait 8.
    std::size_t invalid_at = t.keyboard.remaining();
    type("x");  // acknowledges the message
    for (int i = 0; i < c.steps_back; ++i) key(ESC);
    run();
    EXPECT_TRUE(shows(invalid_at, "Invalido... ")) << row23_at(invalid_at);
    EXPECT_TRUE(shows(invalid_at + 1, c.help)) << row23_at(invalid_at + 1);
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_EQ(zeroed_slots(), std::vector<int>{});
}

Key k(char c) { return Key::character(static_cast<unsigned char>(c)); }

// The order of the dates is checked once the to-month is in: from 2 February (slot 33) to 1
// February (slot 32) is refused there, and only the to-month is asked again.
INSTANTIATE_TEST_SUITE_P(
    Entries, InvalidEntries,
    ::testing::Values(BadEntry{"DayZero", "", {k('0'), k('0')}, FROM_DAY_HELP, 1},
                      BadEntry{"Day32", "", {k('3'), k('2')}, FROM_DAY_HELP, 1},
                      BadEntry{"MinusBeforeDigit", "", {k('-'), k('5')}, FROM_DAY_HELP, 1},
                      BadEntry{"EnterOnEmptyField", "", {ENTER}, FROM_DAY_HELP, 1},
                      BadEntry{"MonthZero", "05", {k('0'), ENTER}, FROM_MONTH_HELP, 2},
                      BadEntry{"Month13", "05", {k('1'), k('3')}, FROM_MONTH_HELP, 2},
                      BadEntry{"ToDay32", "0503", {k('3'), k('2')}, TO_DAY_HELP, 3},
                      BadEntry{"ToMonth13", "050306", {k('1'), k('3')}, TO_MONTH_HELP, 4},
                      BadEntry{"ToDateBeforeFromDate", "020201", {k('0'), k('2')}, TO_MONTH_HELP, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RangeReset, EscStepsBackThroughEachStepWithTheEarlierValuesStillShown) {
    manager_key();
    type("020201");
    type("02");  // 1 February before 2 February
    type("x");   // acknowledges "Invalido..."
    key(ESC);    // to-month -> to-day
    key(ESC);    // to-day -> from-month
    key(ESC);    // from-month -> from-day
    key(ESC);    // leaves
    run();
    // Five keys for the key box, eight for the range and one for the acknowledgement put the first
    // Esc at index 14.
    const std::size_t first_esc = 5 + 8 + 1;
    EXPECT_TRUE(shows(first_esc - 1, "Invalido... "));
    EXPECT_TRUE(shows(first_esc, TO_MONTH_HELP));
    EXPECT_TRUE(shows(first_esc + 1, TO_DAY_HELP));
    EXPECT_TRUE(shows(first_esc + 2, FROM_MONTH_HELP));
    EXPECT_TRUE(shows(first_esc + 3, FROM_DAY_HELP));
    EXPECT_EQ(t.row(7, 10, 19), cp437(" 2░░ 2░Feb"));
    EXPECT_EQ(t.row(8, 10, 19), cp437(" 1░░ 2░Feb"));
    EXPECT_EQ(zeroed_slots(), std::vector<int>{});
}

TEST_F(RangeReset, EscAtTheConfirmationGoesBackToTheToMonth) {
    manager_key();
    type("15031503");
    key(ESC);
    type("04");  // the to-month again: 15 April
    type("1");
    key(ESC);
    run();
    const std::size_t confirmation = 5 + 8;
    EXPECT_TRUE(shows(confirmation, CONFIRM_PROMPT)) << row23_at(confirmation);
    EXPECT_TRUE(shows(confirmation + 1, TO_MONTH_HELP));
    // Only the to-month was replaced, so the range runs from 15 March, slot 77, to 15 April, 3 *
    // 31 + 15 = 108.
    EXPECT_EQ(zeroed_slots(), slots(77, 108));
}

class ConfirmationAnswers : public RangeReset, public ::testing::WithParamInterface<Key> {};

// No Esc is queued after the answer, so the program must end on that key alone. Esc is not among
// the values because it steps back instead of leaving.
TEST_P(ConfirmationAnswers, OtherThanOneLeaveWithoutWriting) {
    manager_key();
    type("01013112");
    key(GetParam());
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shows(5 + 8, CONFIRM_PROMPT));
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_EQ(t.transferred_to, "");
    EXPECT_EQ(zeroed_slots(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmationAnswers,
                         ::testing::Values(k('c'), k('C'), ENTER, k('2'), k('x'), Key::character(2)));

TEST_F(RangeReset, SecondRangeAfterAReset) {
    manager_key();
    type("01011001");
    type("1");
    type("31013101");
    type("1");
    key(ESC);
    run();
    std::vector<int> expected = slots(1, 10);
    expected.push_back(31);
    EXPECT_EQ(zeroed_slots(), expected);
    // Each range is on the disk before the dialog asks for the next one: its journal, then its
    // records in one write.
    using Sync = FaultyFileSystem::Sync;
    // The order matters as much as the names: the journal has to be synced before the records it
    // covers. Two writes per range make the numbers run from 1 to 4.
    EXPECT_EQ(t.fake.files.syncs, (std::vector<Sync>{{JOURNAL_FILE, 1}, {"VTATOT.QUE", 2}, {JOURNAL_FILE, 3},
                                                     {"VTATOT.QUE", 4}}));
}

TEST_F(RangeReset, WrongManagerKeyEndsWithoutWritingOrDrawing) {
    t.fake.screen.locate(1, 1);
    t.fake.screen.write("PANTALLA ANTERIOR");
    // Differs from the manager key only in its first letter.
    type("ab1 9");  // case counts
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_EQ(t.transferred_to, "");
    EXPECT_EQ(t.row(1, 1, 17), "PANTALLA ANTERIOR");
    EXPECT_EQ(t.row(9, 31, 46), "Clave de acceso:");
    EXPECT_EQ(t.file("VTATOT.QUE"), before);
}

TEST_F(RangeReset, AFileThatCannotBeWrittenEndsThroughTheHandlerAfterOneKey) {
    t.fake.files.fail_write(2, errors::DISK_FULL);  // the range, after its journal
    t.fake.files.stay_failed = true;
    manager_key();
    type("01013112");
    type("1");
    type("z");  // the one key the error line waits for
    EXPECT_NE(run(), 0);
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    const std::string line = t.row(23);
    EXPECT_EQ(line.substr(0, 30), "Error en los datos  61  Linea ") << line;
    EXPECT_NE(line.find(" . Llame a TOLVAN."), std::string::npos) << line;
    // The row noted at the last wait equals the row after the end, so the error line is still on
    // the screen when the program has gone.
    EXPECT_EQ(t.row23.back(), line);
    EXPECT_EQ(t.transferred_to, "");
    // The failed write left no record changed, yet the journal written ahead of it must still be
    // on the disk.
    EXPECT_EQ(zeroed_slots(), std::vector<int>{});
    EXPECT_TRUE(std::filesystem::exists(t.fake.install.file(JOURNAL_FILE)));
}

}  // namespace
}  // namespace zevra::testing
