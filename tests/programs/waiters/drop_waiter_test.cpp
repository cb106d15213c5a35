/*
 * Drives drop_waiter_main with scripted keys through the manager key, the emitter, the receptor
 * and the confirmation, then checks the screen, the waiter file, the drop log and the journal.
 * Removal installs a file of six slots and keeps its bytes in waiters_before, the baseline for
 * showing that a refused or cancelled removal changed nothing. Tests that try several cases build
 * a new FakePlatform for each. A run that ends in ScriptExhausted stopped at a prompt, and the
 * screen is read as it stood there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "waiters/drop_waiter.h"
#include "records/transaction.h"
#include "waiters_fixture.h"

namespace zevra::testing {
namespace {

// ANA hands over March and May; February has work days but no sales.
WaiterStatsRecord ana() {
    WaiterStatsRecord w = waiter("0001", "ANA", 2);
    w.month_work_days[1] = 5;  // February, sales exactly 0
    // Over the year ANA has sales of 1000.50 + 250.25 = 1250.75 and 5 + 20 + 10 = 35 work days,
    // the figures the screen and the log must show.
    w.month_sales[2] = 1000.50;
    w.month_work_days[2] = 20;
    w.month_sales[4] = 250.25;
    w.month_work_days[4] = 10;
    w.day_sales = 75.5;
    return w;
}

// March overlaps with ANA, so its figures must be added; May is empty here, so ANA's simply
// arrive; January must stay as it is. The year makes 600 in sales and 18 days.
WaiterStatsRecord beto() {
    WaiterStatsRecord w = waiter("0002", "BETO", 1);
    w.month_sales[0] = 100;
    w.month_work_days[0] = 3;
    w.month_sales[2] = 500;
    w.month_work_days[2] = 15;
    w.day_sales = 20;
    return w;
}

// Every month with sales and 31 days: 372 days in the year.
WaiterStatsRecord carlos() {
    WaiterStatsRecord w = waiter("0003", "CARLOS", 3);
    for (int m = 0; m < 12; ++m) {
        w.month_sales[m] = 10;
        w.month_work_days[m] = 31;
    }
    return w;
}

// Sales of the day only.
WaiterStatsRecord diego() {
    WaiterStatsRecord w = waiter("0004", "DIEGO", 1);
    w.day_sales = 30;
    return w;
}

std::string shades(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += cp437("░");
    return out;
}

// A function rather than a constant, so that it can also stand in the table of ChangeMeanwhile
// cases.
WaiterStatsRecord free_slot() { return WaiterStatsRecord{}; }

// The order fixes the slots the tests name: 1 ANA, 2 BETO, 3 free, 4 CARLOS, 5 a second record
// numbered 0002, 6 DIEGO.
std::vector<WaiterStatsRecord> staff() {
    return {ana(), beto(), free_slot(), carlos(), waiter("0002", "DUPLICADO", 4), diego()};
}

struct Removal : ::testing::Test {
    FakePlatform p;
    std::string waiters_before;

    void SetUp() override {
        install_configuration(p);
        // Kept as encoded bytes, so that a comparison covers whole records and not just the fields
        // a test thinks of.
        waiters_before = waiter_file(staff());
        p.install.write_file(WAITER_STATS_FILE, waiters_before);
    }

    int run() {
        return p.run([](ProgramContext& ctx) { drop_waiter_main(ctx); });
    }
    // Runs until the program waits for a key the script does not have.
    void run_until_waiting() { EXPECT_THROW(run(), ScriptExhausted); }

    std::string waiters_now() const { return p.install.read_file(WAITER_STATS_FILE); }
    std::string message_line() const { return p.row(23, 2, 79); }
};

TEST_F(Removal, MovesTheMonthsWithSalesAndTheDaySalesThenFreesTheEmitterAndLogsIt) {
    // Five characters of key, four of emitter, four of receptor and the confirmation. No Enter is
    // needed, because a field that is full ends by itself.
    type(p, MANAGER_KEY + "0001" "0002" "1");
    // After the removal the program is back at the emitter step, where Esc leaves.
    press(p, keys::ESC);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(p.transferred_to, MAIN_MENU);

    std::string after = waiters_now();
    // A removal blanks the emitter's slot in place; the file keeps its length and the other
    // records keep their positions.
    ASSERT_EQ(after.size(), waiters_before.size());
    EXPECT_EQ(waiter_slot(after, 1), empty_waiter_stats_image());

    WaiterStatsRecord expected = beto();
    // March is 500 + 1000.50 in sales and 15 + 20 in days. May takes 250.25 and 10 days unchanged,
    // and the sales of the day become 20 + 75.5.
    expected.month_sales[2] = 1500.50;
    expected.month_work_days[2] = 35;
    expected.month_sales[4] = 250.25;
    expected.month_work_days[4] = 10;
    expected.day_sales = 95.5;  // February's 5 days go nowhere
    EXPECT_EQ(waiter_slot(after, 2), expected.encode());
    for (int slot = 3; slot <= 6; ++slot)
        EXPECT_EQ(waiter_slot(after, slot), waiter_slot(waiters_before, slot)) << "slot " << slot;

    // 12-month sums as read before the transfer; February's days counted.
    EXPECT_EQ(p.install.read_file(DROP_LOG_FILE), "00000100010002000001250.7503524Dic2610:30\r\n");
    // The journal has to be gone once the removal is complete, as one left behind would make the
    // next start undo it.
    EXPECT_FALSE(std::filesystem::exists(p.install.file(JOURNAL_FILE)));
    EXPECT_TRUE(std::filesystem::exists(p.install.file(DAY_TOTALS_FILE)));  // opened, created empty
    // Back in the emitter step with both rows blank.
    EXPECT_EQ(p.row(8, 19, 22), "    ");
    EXPECT_EQ(p.row(9, 19, 22), "    ");
    EXPECT_EQ(p.row(8, 24, 77), shades(54));
    EXPECT_EQ(p.row(9, 24, 77), shades(54));
}

TEST_F(Removal, ShowsBothWaitersAndTheWarningBeforeAskingToTransmit) {
    type(p, MANAGER_KEY + "0001" "0002");
    // Without a key for the confirmation the run stops there, with the warning still on the
    // screen.
    run_until_waiting();
    EXPECT_EQ(p.row(8, 2, 17), "MESERO EMISOR   ");
    // The values over the shade of the entry row.
    EXPECT_EQ(p.row(8, 19, 70), cp437("0001░░ANA                     ░░2░░ 35░░    1,250.75"));
    EXPECT_EQ(p.row(9, 19, 70), cp437("0002░░BETO                    ░░1░░ 18░░      600.00"));
    EXPECT_EQ(p.row(7, 25, 70), cp437("   NOMBRE DEL MESERO    ░░C░░ DT░░VTAS ANUALES"));
    EXPECT_EQ(p.screen.at(8, 25).foreground(), 14);  // pair 3
    EXPECT_EQ(p.screen.at(8, 25).background(), 2);
    EXPECT_EQ(p.screen.at(7, 25).foreground(), 15);  // pair 2
    EXPECT_EQ(p.screen.at(7, 25).background(), 3);
    EXPECT_EQ(p.row(12, 18, 64), cp437("┌─────────────────────────────────────────────┐"));
    EXPECT_EQ(p.row(15, 18, 64), cp437("│          receptor, y dará de baja al emisor.│"));
    EXPECT_EQ(p.screen.at(13, 20).foreground(), 14);
    EXPECT_EQ(p.screen.at(13, 20).background(), 4);
    EXPECT_EQ(p.row(23, 2, 22), " <1> para transmitir ");
    EXPECT_EQ(p.row(2, 34, 46), "SISTEMA ZEVRA");
    EXPECT_EQ(p.row(3, 3, 17), "Baja de Meseros");
    // Showing the pair and the warning writes nothing to the waiter file.
    EXPECT_EQ(waiters_now(), waiters_before);
}

TEST_F(Removal, DaysAbove365AreShownAndLoggedAs365) {
    type(p, MANAGER_KEY + "0003" "0004" "1");
    press(p, keys::ESC);
    run();
    std::string log = p.install.read_file(DROP_LOG_FILE);
    // One entry is 43 bytes: 6 for its number, 4 + 4 for the waiters, 12 for sales, 3 for days, 7
    // for the date, 5 for the time and the line end. Sales therefore start at offset 14 and days
    // at 26.
    ASSERT_EQ(log.size(), 43u);
    // Twelve months of 10 make 120.
    EXPECT_EQ(log.substr(14, 12), "000000000120");
    EXPECT_EQ(log.substr(26, 3), "365");
    // The receptor's record keeps the true days.
    WaiterStatsRecord d = WaiterStatsRecord::decode(waiter_slot(waiters_now(), 6));
    // The limit of 365 applies to the yearly total on screen and in the log; the months move over
    // one by one with their 31 days each.
    EXPECT_EQ(d.month_work_days[11], 31);
    EXPECT_DOUBLE_EQ(d.month_sales[11], 10);
}

TEST_F(Removal, DaysAbove365AreShownAs365) {
    type(p, MANAGER_KEY + "0003" "0001");
    run_until_waiting();
    EXPECT_EQ(p.row(8, 54, 56), "365");
}

TEST_F(Removal, DaysBeyondATwoByteIntegerEndTheProgramBeforeAnythingIsWritten) {
    // March moves first; December's days, 20000 + 20000, fit no 2-byte integer.
    WaiterStatsRecord emitter = ana();
    // December needs sales of its own, since a month without them is not transferred and its days
    // would not be added.
    emitter.month_sales[11] = 10;
    emitter.month_work_days[11] = 20000;
    WaiterStatsRecord receptor = beto();
    receptor.month_work_days[11] = 20000;
    waiters_before = waiter_file({emitter, receptor});
    p.install.write_file(WAITER_STATS_FILE, waiters_before);
    type(p, MANAGER_KEY + "0001" "0002" "1");
    // 40000 is above 32767, the largest 2-byte integer. The run returns the error code instead of
    // going back to the menu.
    EXPECT_EQ(run(), errors::OVERFLOW);
    EXPECT_EQ(p.row(23, 1, 24), "Error en los datos  6  L");
    // March's sum fits and is worked out before December's, so an unchanged file shows that all
    // the sums are checked before the first write.
    EXPECT_EQ(waiters_now(), waiters_before);
    EXPECT_FALSE(std::filesystem::exists(p.install.file(DROP_LOG_FILE)));
    EXPECT_FALSE(std::filesystem::exists(p.install.file(JOURNAL_FILE)));
}

TEST_F(Removal, DaySalesMoveEvenWhenNoMonthHasSales) {
    // DIEGO has no monthly figures, only 30 for the day, which makes ANA's day 75.5 + 30 = 105.5.
    type(p, MANAGER_KEY + "0004" "0001" "1");
    press(p, keys::ESC);
    run();
    WaiterStatsRecord expected = ana();
    expected.day_sales = 105.5;
    EXPECT_EQ(waiter_slot(waiters_now(), 1), expected.encode());
    EXPECT_EQ(waiter_slot(waiters_now(), 6), empty_waiter_stats_image());
    // The log's sales and days come from the months alone, so the 30 moved for the day does not
    // appear there.
    EXPECT_EQ(p.install.read_file(DROP_LOG_FILE).substr(14, 15), "000000000000000");
}

TEST_F(Removal, DuplicateNumbersUseTheLowerRecord) {
    // Slots 2 and 5 both carry 0002. Slot 2 must get the sales of the day, 20 + 30 = 50, and slot
    // 5 must stay as it was.
    type(p, MANAGER_KEY + "0004" "0002" "1");
    press(p, keys::ESC);
    run();
    WaiterStatsRecord first = beto();
    first.day_sales = 50;
    EXPECT_EQ(waiter_slot(waiters_now(), 2), first.encode());
    EXPECT_EQ(waiter_slot(waiters_now(), 5), waiter_slot(waiters_before, 5));
}

TEST_F(Removal, TheRemovedNumberIsNoLongerFound) {
    // The last four digits are typed into the emitter field that comes back after the removal.
    type(p, MANAGER_KEY + "0001" "0002" "1" "0001");
    run_until_waiting();
    EXPECT_EQ(message_line().substr(0, 12), "No existe...");
}

TEST_F(Removal, EntriesAreNumberedAfterTheLastWholeRecordOfTheLog) {
    const std::string two = log_entry(1, "0007", "0008", "000000000010", "001") +
                            log_entry(2, "0009", "0008", "000000000020", "002");
    const std::string torn = "000003000500";  // a record cut short: not an entry
    p.install.write_file(DROP_LOG_FILE, two + torn);
    type(p, MANAGER_KEY + "0004" "0001" "1");
    press(p, keys::ESC);
    run();
    std::string log = p.install.read_file(DROP_LOG_FILE);
    // The new entry starts at byte 86, over the torn bytes, so the log is again a whole number of
    // records.
    ASSERT_EQ(log.size(), 3u * 43);
    EXPECT_EQ(log.substr(0, 86), two);
    // Two whole records give the new one number 3; the torn text also starts with 000003 but does
    // not count.
    EXPECT_EQ(log.substr(86, 14), "00000300040001");
}

TEST_F(Removal, NegativeFiguresKeepTheirSignInTheLog) {
    WaiterStatsRecord refund = waiter("0005", "EVA");
    refund.month_sales[0] = -100.5;
    refund.month_work_days[0] = 2;
    auto records = staff();
    // EVA goes into slot 7, after the usual staff, so the other slots keep their numbers.
    records.push_back(refund);
    p.install.write_file(WAITER_STATS_FILE, waiter_file(records));
    type(p, MANAGER_KEY + "0005" "0001" "1");
    press(p, keys::ESC);
    run();
    // The sign takes the first of the 12 places and zeros fill the rest, followed by the days as
    // 002.
    EXPECT_EQ(p.install.read_file(DROP_LOG_FILE).substr(14, 15), "-000000100.5002");
}

// --- the state table -------------------------------------------------------------------------

TEST_F(Removal, AWrongManagerKeyTransfersBackWithoutTheScreen) {
    // The same letters as the manager key in lower case: the comparison respects case.
    type(p, "abcde");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(p.transferred_to, MAIN_MENU);
    // Row 8 without its label shows that the entry screen was not drawn.
    EXPECT_NE(p.row(8, 2, 17), "MESERO EMISOR   ");
    EXPECT_EQ(p.keyboard.remaining(), 0u);
}

TEST_F(Removal, EscOrUpInTheEmitterStepLeaves) {
    // -1 stands for Esc, which is an ordinary character; Up arrives as an extended key and needs
    // its scan code.
    for (int scan_or_esc : {-1, scan::UP}) {
        FakePlatform q;
        install_configuration(q);
        type(q, MANAGER_KEY);
        if (scan_or_esc < 0) press(q, keys::ESC);
        else press_extended(q, scan_or_esc);
        EXPECT_EQ(q.run([](ProgramContext& ctx) { drop_waiter_main(ctx); }), 0);
        EXPECT_EQ(q.transferred_to, MAIN_MENU);
        // Nothing left in the script shows that the key was read by the emitter step and not
        // skipped.
        EXPECT_EQ(q.keyboard.remaining(), 0u);
    }
}

// The keys follow the manager key, and the message is compared only with the start of row 23.
struct EntryError {
    const char* name;
    std::string keys;
    const char* message;
};

TEST_F(Removal, EntryErrorsAreReportedAndChangeNothing) {
    // In each case the last key brings up the message, so the run stops while it is showing. A
    // short number needs \r to end its field; a full one does not. Four blanks get "Invalido...",
    // the answer for an empty field, and not the "No existe..." of an unknown number.
    const EntryError cases[] = {
        {"empty emitter", "\r", "Invalido..."},
        {"short emitter", "12\r", "No existe..."},
        {"unknown emitter", "9999", "No existe..."},
        {"free slot as emitter", "    ", "Invalido..."},
        {"empty receptor", "0001\r", "Invalido..."},
        {"short receptor", "00012\r", "No existe..."},
        {"receptor equal to emitter", "00010001", "Invalido..."},
        {"free slot as receptor", "0001    ", "Invalido..."},
        {"lower-case c at the confirmation", "00010002c", "Invalido..."},
        {"Enter at the confirmation", "00010002\r", "Invalido..."},
    };
    for (const auto& c : cases) {
        // Each case ends by an exception in the middle of a run, so none of them may inherit the
        // screen or keys of the one before.
        FakePlatform q;
        install_configuration(q);
        q.install.write_file(WAITER_STATS_FILE, waiters_before);
        type(q, MANAGER_KEY + c.keys);
        EXPECT_THROW(q.run([](ProgramContext& ctx) { drop_waiter_main(ctx); }), ScriptExhausted) << c.name;
        EXPECT_EQ(q.row(23, 2, 79).substr(0, std::string(c.message).size()), c.message) << c.name;
        EXPECT_EQ(q.install.read_file(WAITER_STATS_FILE), waiters_before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(q.install.file(DROP_LOG_FILE))) << c.name;
    }
}

TEST_F(Removal, AfterAnEntryErrorTheStepIsRepeatedWithTheTextJustTyped) {
    // "9999" is not found; the field then offers 9999, and Enter gives "No existe..." again.
    type(p, MANAGER_KEY + "9999");
    press(p, ' ');  // the message's key
    press(p, keys::ENTER);
    run_until_waiting();
    EXPECT_EQ(message_line().substr(0, 12), "No existe...");
    EXPECT_EQ(p.keyboard.remaining(), 0u);
}

TEST_F(Removal, EscOrUpInTheReceptorStepDrawsTheScreenAgainWithBothNumbersBlank) {
    for (bool up : {false, true}) {
        FakePlatform q;
        install_configuration(q);
        q.install.write_file(WAITER_STATS_FILE, waiters_before);
        type(q, MANAGER_KEY + "0001");
        if (up) press_extended(q, scan::UP);
        else press(q, keys::ESC);
        // Enter on an empty field gives "Invalido...". Had 0001 been kept, the same key would have
        // accepted it and moved on to the receptor.
        press(q, keys::ENTER);  // the emitter field starts empty again
        EXPECT_THROW(q.run([](ProgramContext& ctx) { drop_waiter_main(ctx); }), ScriptExhausted);
        EXPECT_EQ(q.row(23, 2, 12), "Invalido...") << (up ? "Up" : "Esc");
        // The emitter's name must go too: the shade shows again in the columns where it stood.
        EXPECT_EQ(q.row(8, 24, 29), shades(6)) << (up ? "Up" : "Esc");
    }
}

TEST_F(Removal, EscAtTheConfirmationReturnsToTheReceptorStepWithTheEmitterShown) {
    type(p, MANAGER_KEY + "0001" "0002");
    press(p, keys::ESC);
    press(p, keys::ENTER);  // the receptor field offers 0002 again: the warning comes back
    run_until_waiting();
    EXPECT_EQ(p.row(8, 19, 28), cp437("0001░░ANA "));
    EXPECT_EQ(p.row(23, 2, 22), " <1> para transmitir ");
    EXPECT_EQ(waiters_now(), waiters_before);
}

TEST_F(Removal, ConfirmationCancelBlanksBothRowsAndReturnsToTheEmitterStep) {
    // Cancelling takes the capital C; the lower-case one is refused, as the table of entry errors
    // shows.
    type(p, MANAGER_KEY + "0001" "0002" "C");
    press(p, keys::ENTER);  // the emitter field starts empty
    run_until_waiting();
    EXPECT_EQ(message_line().substr(0, 11), "Invalido...");
    EXPECT_EQ(p.row(9, 19, 22), "    ");
    EXPECT_EQ(p.row(9, 24, 29), cp437("░░░░░░"));
    EXPECT_EQ(p.row(13, 18, 23), cp437("░░░░░░"));  // the box is gone
    EXPECT_EQ(waiters_now(), waiters_before);
    EXPECT_FALSE(std::filesystem::exists(p.install.file(DROP_LOG_FILE)));
}

// Another terminal's change of the pair, made while this one waits at the confirmation.
struct ChangeMeanwhile {
    const char* what;
    int slot;
    // Builds the record that replaces the one in the slot, numbered from 1.
    WaiterStatsRecord (*record)();
};

WaiterStatsRecord ana_credited() {
    WaiterStatsRecord w = ana();
    // Only one month's sales differ while number and name stay the same, so checking just the
    // identity would miss the change.
    w.month_sales[0] += 50;
    return w;
}
WaiterStatsRecord beto_credited() {
    WaiterStatsRecord w = beto();
    w.month_sales[2] += 100;
    return w;
}

TEST_F(Removal, APairThatChangedSinceTheScreenShowedItIsRefusedWithNothingWritten) {
    const ChangeMeanwhile cases[] = {
        {"the emitter got sales", 1, ana_credited},
        {"the emitter was removed", 1, free_slot},
        {"the receptor got sales", 2, beto_credited},
        {"the receptor was removed", 2, free_slot},
    };
    for (const auto& c : cases) {
        FakePlatform q;
        install_configuration(q);
        q.install.write_file(WAITER_STATS_FILE, waiters_before);
        std::string changed = waiters_before;
        // Slot 1 starts at byte 0 and slot 2 one record length further; replacing an equal length
        // leaves the other slots where they are.
        changed.replace(static_cast<std::size_t>(c.slot - 1) * WAITER_STATS_RECORD_LENGTH, WAITER_STATS_RECORD_LENGTH,
                        c.record().encode());
        bool done = false;
        std::vector<std::string> messages;
        // Called before each key is handed over, which gives the test a moment between two keys.
        // It notes row 23 every time and, the first time the confirmation prompt is up, swaps the
        // file under the waiting program.
        q.keyboard.before_each_key = [&] {
            messages.push_back(q.row(23, 2, 79));
            if (!done && messages.back().find("para transmitir") != std::string::npos) {
                q.install.write_file(WAITER_STATS_FILE, changed);
                done = true;
            }
        };
        // The 1 confirms against the changed file, the space dismisses the refusal, and Esc twice
        // leads back to the menu.
        type(q, MANAGER_KEY + "0001" "0002" "1" " ");
        press(q, keys::ESC);
        press(q, keys::ESC);
        q.run([](ProgramContext& ctx) { drop_waiter_main(ctx); });
        EXPECT_EQ(q.transferred_to, MAIN_MENU) << c.what;
        // The file must hold the other terminal's version, not the one read before the
        // confirmation.
        EXPECT_EQ(q.install.read_file(WAITER_STATS_FILE), changed) << c.what;
        EXPECT_FALSE(std::filesystem::exists(q.install.file(DROP_LOG_FILE))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(q.install.file(JOURNAL_FILE))) << c.what;
        ASSERT_GE(messages.size(), 15u);
        // The script has 5 + 4 + 4 = 13 keys up to the confirmation, the 1 is key 14 and the space
        // key 15. Index 14 is therefore what row 23 said just before the space.
        EXPECT_EQ(messages[14].substr(0, 11), "Invalido...") << c.what;
    }
}

TEST_F(Removal, SalesNoFieldOrLogTextCanHoldStopWithError6BeforeAnyWrite) {
    // Each case breaks a different limit. Two values of 1.7e308 are valid by themselves, but their
    // sum exceeds the largest double. 1e12 fits a double easily, yet its 13 digits do not fit the
    // log's 12 places.
    struct Case {
        const char* what;
        double emitter_march;
        double receptor_march;
    } cases[] = {
        {"not a number", std::nan(""), 500},
        {"infinite", HUGE_VAL, 500},
        {"a sum beyond a real", 1.7e308, 1.7e308},
        {"an annual figure of 13 digits", 1e12, 500},
    };
    for (const auto& c : cases) {
        FakePlatform q;
        install_configuration(q);
        WaiterStatsRecord a = ana(), b = beto();
        a.month_sales[2] = c.emitter_march;
        b.month_sales[2] = c.receptor_march;
        const std::string before = waiter_file({a, b});
        q.install.write_file(WAITER_STATS_FILE, before);
        type(q, MANAGER_KEY + "0001" "0002" "1");
        EXPECT_EQ(q.run([](ProgramContext& ctx) { drop_waiter_main(ctx); }), errors::OVERFLOW) << c.what;
        EXPECT_EQ(q.row(23, 1, 22), "Error en los datos  6 ") << c.what;
        EXPECT_EQ(q.install.read_file(WAITER_STATS_FILE), before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(q.install.file(DROP_LOG_FILE))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(q.install.file(JOURNAL_FILE))) << c.what;
        // The counter covers the program's own writes, not the test's setup, so zero means that
        // not even a journal was begun and taken away again.
        EXPECT_EQ(q.files.writes, 0) << c.what;
    }
}

}  // namespace
}  // namespace zevra::testing
