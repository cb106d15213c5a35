/*
 * Runs the annual close on a faked installation and checks that, once confirmed, it fills the
 * three statistics files with empty records. Control goes from the manager key to a warning that
 * wants "1", then through a journal write and one pass for each file, and ends with the transfer
 * to the menu. The AnnualClose fixture holds the installation and the file comparisons, and
 * ProgressRecorder listens to the screen during the passes. Other tests cancel at either prompt,
 * take the menu away or make a disk write fail.
 */
#include "statistics/annual_close.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "records/transaction.h"
#include "statistics_fixture.h"

namespace zevra::testing {
namespace {

const Key ESC = Key::character(27);
const char* const MENU = "\\TOLZVR\\MNUZVR";

// What a closed file must look like: slots records of length bytes, each equal to the text that
// image returns.
struct StatFile {
    const char* name;
    int length;
    int slots;
    std::string (*image)();
};
const StatFile WAITERS{"VTAXME.QUE", 256, 750, empty_waiter_image};
const StatFile DAYS{"VTATOT.QUE", 256, 372, empty_day_image};
const StatFile PLUS{"VTAPLU.QUE", 270, 3000, empty_plu_image};
// In the order of the passes. PASS_MESSAGES follows the same order and is indexed by pass, so the
// two must change together.
const StatFile ALL[] = {WAITERS, DAYS, PLUS};

const std::string PASS_MESSAGES[] = {
    cp437("Inicializando archivo estadística de meseros...Favor de esperar."),
    cp437("Inicializando archivo estadística de ventas...Favor de esperar."),
    cp437("Inicializando archivo estadística de plus...Favor de esperar."),
};

// Notes the progress figure each time its last cell is written, with the pass message beside.
class ProgressRecorder : public ScreenOutput {
public:
    // Copies taken at the moment of writing, because the next record overwrites the same cells on
    // row 23.
    struct Figure {
        std::string message;
        std::string value;
        Cell cell;
    };
    std::vector<Figure> figures;

    // Column 75 is the last cell of a figure, so by then columns 70 to 75 are complete. Both "
    // 0.13" and "100.00" have their point in the fourth place, column 73.
    void cell_written(const TextScreen& screen, int row, int col) override {
        // Clearing the line writes col 75 too; a figure has its point at column 73.
        if (row == 23 && col == 75 && screen.at(23, 73).ch == '.') figures.push_back({screen.text(23, 2, 66), screen.text(23, 70, 75), screen.at(23, 70)});
    }
    void scrolled(const TextScreen&, int, int) override {}
    void repaint(const TextScreen&) override {}
    void cursor_changed(const TextScreen&) override {}
    void bell() override {}
    void flush() override {}
};

struct AnnualClose : ::testing::Test {
    int run() { return t.run(annual_close_main); }
    void type(const std::string& keys) { t.keyboard.type(keys); }

    // Every slot holds the empty record, and what lay beyond the slots is still there.
    void expect_closed(const StatFile& f, const std::string& before) {
        std::string after = t.file(f.name);
        // For the waiters this is 750 records of 256 bytes, 192000 in all.
        const std::size_t slot_bytes = static_cast<std::size_t>(f.slots) * static_cast<std::size_t>(f.length);
        // A shorter file has grown to its full slots and a longer one has kept its size. This must
        // hold before the substr below, which throws if the file ends before slot_bytes. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(after.size(), std::max(slot_bytes, before.size())) << f.name;
        for (int n = 1; n <= f.slots; ++n) ASSERT_EQ(record_of(after, f.length, n), f.image()) << f.name << " record " << n;
        EXPECT_EQ(after.substr(slot_bytes), before.size() > slot_bytes ? before.substr(slot_bytes) : "") << f.name;
    }

    void write_patterned(int extra_records) {
        for (const auto& f : ALL) t.write(f.name, patterned_file(f.length, f.slots + extra_records));
    }
    // Builds the pattern again to compare, so extra_records must be the number given to
    // write_patterned.
    void expect_untouched(int extra_records) {
        for (const auto& f : ALL) EXPECT_EQ(t.file(f.name), patterned_file(f.length, f.slots + extra_records)) << f.name;
    }

    StatisticsInstallation t;
};

// One starting state of the files. records gives the number of records to write beforehand and is
// null when missing is true, so missing has to be tested first.
struct BeforeClose {
    const char* name;
    bool missing;
    int (*records)(const StatFile&);
};

class CloseTable : public AnnualClose, public ::testing::WithParamInterface<BeforeClose> {};

TEST_P(CloseTable, EverySlotOfTheThreeFilesHoldsTheEmptyRecord) {
    std::map<std::string, std::string> before;
    for (const auto& f : ALL) {
        if (GetParam().missing) continue;
        before[f.name] = patterned_file(f.length, GetParam().records(f));
        t.write(f.name, before[f.name]);
    }
    // The parameter file and the two files written next are not part of the close and must read
    // the same afterwards.
    const std::string parameters = t.file("PRMPLU.QUE");
    t.write("BAJMES.LOG", "log");
    t.write("RESULTA.AUD", "aud");
    type(MANAGER_KEY);
    type("1");
    EXPECT_EQ(run(), 0);
    // For a missing file, before has no entry and the lookup yields an empty text, which means
    // that nothing may follow the slots.
    for (const auto& f : ALL) expect_closed(f, before[f.name]);
    EXPECT_EQ(t.transferred_to, MENU);
    // Every queued key was read, so the run did not end ahead of the confirmation.
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_EQ(t.file("PRMPLU.QUE"), parameters);
    EXPECT_EQ(t.file("BAJMES.LOG"), "log");
    EXPECT_EQ(t.file("RESULTA.AUD"), "aud");
    // The last pass's message and figure stay until the transfer.
    EXPECT_EQ(t.row(23, 2, 1 + static_cast<int>(PASS_MESSAGES[2].size())), PASS_MESSAGES[2]);
    EXPECT_EQ(t.row(23, 70, 75), "100.00");
}

// "Shorter" leaves 10 records to be replaced and the rest to be added; "Longer" has five records
// past the slots, and these must survive.
INSTANTIATE_TEST_SUITE_P(Files, CloseTable,
                         ::testing::Values(BeforeClose{"Missing", true, nullptr},
                                           BeforeClose{"Empty", false, [](const StatFile&) { return 0; }},
                                           BeforeClose{"Shorter", false, [](const StatFile&) { return 10; }},
                                           BeforeClose{"Longer", false, [](const StatFile& f) { return f.slots + 5; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnnualClose, ProgressRunsFromTheFirstRecordToOneHundredInEachPass) {
    ProgressRecorder recorder;
    t.fake.screen.attach(&recorder);
    type(MANAGER_KEY);
    type("1");
    run();
    // The recorder is a local and is destroyed before the fixture's screen, so it is detached
    // first.
    t.fake.screen.attach(nullptr);
    struct Expected {
        // The first figure is one record as a percentage with two decimals: 1 of 750 gives 0.13, 1
        // of 372 gives 0.27 and 1 of 3000 gives 0.03.
        int count;
        const char* first;
    } expected[] = {{750, "  0.13"}, {372, "  0.27"}, {3000, "  0.03"}};
    // One figure for each record, 4122 in all; the indexing below relies on this count.
    ASSERT_EQ(recorder.figures.size(), 750u + 372u + 3000u);
    std::size_t at = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const auto& first = recorder.figures[at];
        // With at at 0 the first pass ends at figure 749, the second runs from 750 to 1121 and the
        // third from 1122 to 4121.
        const auto& last = recorder.figures[at + static_cast<std::size_t>(expected[pass].count) - 1];
        EXPECT_EQ(first.message.substr(0, PASS_MESSAGES[pass].size()), PASS_MESSAGES[pass]);
        EXPECT_EQ(last.message.substr(0, PASS_MESSAGES[pass].size()), PASS_MESSAGES[pass]);
        EXPECT_EQ(first.value, expected[pass].first) << "pass " << pass + 1;
        EXPECT_EQ(last.value, "100.00") << "pass " << pass + 1;
        EXPECT_EQ(first.cell.foreground(), PAIR3_FG);
        EXPECT_EQ(first.cell.background(), PAIR3_BG);
        at += static_cast<std::size_t>(expected[pass].count);
    }
    EXPECT_EQ(t.fake.screen.at(23, 2).foreground(), PAIR3_FG);
    EXPECT_EQ(t.fake.screen.at(23, 2).background(), PAIR3_BG);
}

TEST_F(AnnualClose, EachPassReachesTheDiskRightAfterItsLastRecord) {
    type(MANAGER_KEY);
    type("1");
    run();
    // The journal first; then each file's records in one write, flushed before the next pass.
    using Sync = FaultyFileSystem::Sync;
    // The day totals are write 3, which is the number the failure tests below give to fail_write.
    EXPECT_EQ(t.fake.files.syncs, (std::vector<Sync>{{JOURNAL_FILE, 1}, {"VTAXME.QUE", 2}, {"VTATOT.QUE", 3},
                                                     {"VTAPLU.QUE", 4}}));
}

TEST_F(AnnualClose, ShowsTheWarningAndAsksForOne) {
    type(MANAGER_KEY);
    type("x");
    run();
    EXPECT_EQ(t.row(2, 34, 46), "SISTEMA ZEVRA");
    EXPECT_EQ(t.row(3, 3, 14), "Cierre anual");
    EXPECT_EQ(t.row(8, 16, 62), cp437("┌─────────────────────────────────────────────┐"));
    EXPECT_EQ(t.row(10, 16, 62), cp437("│ de enero del año.                           │"));
    EXPECT_EQ(t.row(11, 16, 62), cp437("│ Este proceso borrará toda la estadística    │"));
    EXPECT_EQ(t.row(15, 16, 62), cp437("└─────────────────────────────────────────────┘"));
    // In a text-mode attribute the low half is the foreground, here 14, and the high half the
    // background, here 4.
    EXPECT_EQ(t.fake.screen.at(12, 16).attr, 0x4E);
    EXPECT_EQ(t.row(16, 16, 18), cp437("░░░"));
    const std::string& asked = t.row23.back();
    EXPECT_EQ(asked.substr(1, 18), " <1> para iniciar ");
}

class OtherConfirmationKeys : public AnnualClose, public ::testing::WithParamInterface<Key> {};

TEST_P(OtherConfirmationKeys, WriteNothingAndGoBackToTheMenu) {
    write_patterned(0);
    type(MANAGER_KEY);
    t.keyboard.push(GetParam());
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(t.transferred_to, MENU);
    // One key settles it: a wrong answer is not asked for again.
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    expect_untouched(0);
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherConfirmationKeys,
                         ::testing::Values(Key::character('2'), Key::character('a'), ESC, Key::character(13),
                                           Key::extended(scan::F1)));

TEST_F(AnnualClose, WrongManagerKeyWritesNothing) {
    write_patterned(0);
    type("AB1 9");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(t.transferred_to, MENU);
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    expect_untouched(0);
}

TEST_F(AnnualClose, WrongManagerKeyWithTheMenuMissingEndsSilentlyAndWritesNothing) {
    // With the menu not there to start, transferred_to stays empty, and the program has to end
    // without an error line.
    t.fake.starter.missing.push_back(MENU);
    write_patterned(0);
    type("Ab1 8");
    run();
    EXPECT_EQ(t.transferred_to, "");
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_EQ(t.row(23).find("Error"), std::string::npos);
    expect_untouched(0);
}

TEST_F(AnnualClose, CloseWithTheMenuMissingEndsSilentlyAfterTheLastPass) {
    t.fake.starter.missing.push_back(MENU);
    type(MANAGER_KEY);
    type("1");
    run();
    EXPECT_EQ(t.transferred_to, "");
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_EQ(t.row(23, 1, 1), " ");
    EXPECT_EQ(t.row(23, 2, 1 + static_cast<int>(PASS_MESSAGES[2].size())), PASS_MESSAGES[2]);
    EXPECT_EQ(t.row(23, 70, 75), "100.00");
    // The test wrote none of these files, so each must end exactly at its last slot.
    for (const auto& f : ALL) expect_closed(f, "");
}

TEST_F(AnnualClose, AFileInUseIsRetriedAndTheCloseCompletes) {
    // stay_failed is left alone here, so the fault passes, and the retry succeeds without any
    // further key.
    t.fake.files.fail_write(3, errors::PERMISSION_DENIED);  // the day totals' pass
    type(MANAGER_KEY);
    type("1");
    run();
    EXPECT_EQ(t.transferred_to, MENU);
    for (const auto& f : ALL) expect_closed(f, "");
}

TEST_F(AnnualClose, AFileThatCannotBeWrittenEndsThroughTheHandlerAfterOneKey) {
    write_patterned(0);
    t.fake.files.fail_write(3, errors::DISK_FULL);  // the day totals' pass
    // Keeps the fault up, so the error is final. The "z" typed below is the one key that the error
    // line waits for.
    t.fake.files.stay_failed = true;
    type(MANAGER_KEY);
    type("1");
    type("z");
    EXPECT_NE(run(), 0);
    EXPECT_EQ(t.keyboard.remaining(), 0u);
    EXPECT_EQ(t.transferred_to, "");
    EXPECT_TRUE(t.fake.starter.starts.empty());
    const std::string line = t.row(23);
    EXPECT_EQ(line.substr(0, 30), "Error en los datos  61  Linea ") << line;
    // The number after "Linea" is not compared; only the text on both sides of it is fixed.
    EXPECT_NE(line.find(" . Llame a TOLVAN."), std::string::npos) << line;
    EXPECT_EQ(t.row23.back(), line);
    // The waiters were emptied before the failure. The close was confirmed, and its journal
    // holds what it writes, not what was there: the next start of any program carries it through.
    expect_closed(WAITERS, patterned_file(256, 750));
    // The pass that failed and the one after it have left their files as they were.
    EXPECT_EQ(t.file("VTATOT.QUE"), patterned_file(256, 372));
    EXPECT_EQ(t.file("VTAPLU.QUE"), patterned_file(270, 3000));
    t.fake.files.failed = false;
    t.fake.files.stay_failed = false;
    // No "1" is typed in this second run, so the emptied files can only come from the journal,
    // which must be gone afterwards.
    type("?????");
    run();
    for (const auto& f : ALL) expect_closed(f, patterned_file(f.length, f.slots));
    EXPECT_FALSE(std::filesystem::exists(t.fake.install.file(JOURNAL_FILE)));
}

}  // namespace
}  // namespace zevra::testing
