#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "waiters/drop_waiter.h"
#include "records/transaction.h"
#include "waiters_fixture.h"

namespace zevra::testing {
namespace {

// Garbage the length of a small journal.
constexpr int GARBAGE_JOURNAL_LENGTH = 584;

struct Files {
    std::string waiters;
    std::optional<std::string> log;  // nothing when the file is not there
    bool operator==(const Files&) const = default;
};

Files files_of(const FakePlatform& p) {
    Files f;
    f.waiters = p.install.read_file(WAITER_STATS_FILE);
    if (std::filesystem::exists(p.install.file(DROP_LOG_FILE))) f.log = p.install.read_file(DROP_LOG_FILE);
    return f;
}

std::vector<WaiterStatsRecord> staff() {
    WaiterStatsRecord emitter = waiter("0001", "ANA", 2);
    emitter.month_sales[2] = 1000.50;
    emitter.month_work_days[2] = 20;
    emitter.month_sales[4] = 250.25;
    emitter.month_work_days[4] = 10;
    emitter.day_sales = 75.5;
    WaiterStatsRecord receptor = waiter("0002", "BETO", 1);
    receptor.month_sales[2] = 500;
    receptor.month_work_days[2] = 15;
    return {emitter, receptor};
}

struct LogFixture {
    const char* name;
    std::optional<std::string> log;
};

const LogFixture LOGS[] = {
    {"no log yet", std::nullopt},
    {"a log with a torn last record",
     log_entry(1, "0007", "0008", "000000000010", "001") + "0000020009"},
};

void install(FakePlatform& p, const LogFixture& log) {
    install_configuration(p);
    p.install.write_file(WAITER_STATS_FILE, waiter_file(staff()));
    if (log.log) p.install.write_file(DROP_LOG_FILE, *log.log);
}

int run(FakePlatform& p) {
    return p.run([](ProgramContext& ctx) { drop_waiter_main(ctx); });
}

// The removal of ANA into BETO: the journal, the receptor's March, May and day, the log entry
// and the emitter's empty record.
constexpr int REMOVAL_WRITES = 6;

void remove_ana(FakePlatform& p) { type(p, MANAGER_KEY + "0001" "0002" "1"); }

// A new start that only passes the rollback: the wrong key sends it back to the menu.
void start_again(FakePlatform& p) {
    p.files.failed = false;
    p.files.stay_failed = false;
    p.files.writes_until_failure = 0;
    type(p, "?????");
    EXPECT_EQ(run(p), 0);
    EXPECT_EQ(p.transferred_to, MAIN_MENU);
}

TEST(RemovalInterruption, ACutAfterAnyWriteIsRolledBackAtTheNextStart) {
    for (const auto& log : LOGS) {
        FakePlatform whole;
        install(whole, log);
        const Files before = files_of(whole);
        remove_ana(whole);
        press(whole, keys::ESC);
        run(whole);
        ASSERT_EQ(whole.files.writes, REMOVAL_WRITES) << log.name;
        const Files after = files_of(whole);
        ASSERT_NE(after, before);
        start_again(whole);
        EXPECT_EQ(files_of(whole), after) << log.name << ": a finished removal stays";

        for (int cut = 1; cut <= REMOVAL_WRITES; ++cut) {
            FakePlatform p;
            install(p, log);
            p.files.fail_write(cut);
            p.files.stay_failed = true;  // the process is gone: nothing after the cut is written
            remove_ana(p);
            run(p);
            EXPECT_TRUE(p.transferred_to.empty()) << log.name << ", cut " << cut;

            start_again(p);
            // Every write of a removal comes before its journal goes, so a cut always goes back.
            EXPECT_EQ(files_of(p), before) << log.name << ", cut after " << cut - 1 << " writes";
            EXPECT_FALSE(std::filesystem::exists(p.install.file(JOURNAL_FILE)));
        }
    }
}

TEST(RemovalInterruption, ARollbackCutShortIsFinishedByTheStartAfter) {
    FakePlatform p;
    install(p, LOGS[1]);
    const Files before = files_of(p);
    p.files.fail_write(5);  // the emitter's empty record
    p.files.stay_failed = true;
    remove_ana(p);
    run(p);

    p.files.failed = false;
    p.files.fail_write(2);  // the rollback's second write, before the key prompt
    run(p);
    EXPECT_TRUE(std::filesystem::exists(p.install.file(JOURNAL_FILE)));

    start_again(p);
    EXPECT_EQ(files_of(p), before);
    EXPECT_FALSE(std::filesystem::exists(p.install.file(JOURNAL_FILE)));
}

TEST(RemovalInterruption, AJournalThatIsNotWholeIsDroppedWithoutTouchingTheFiles) {
    for (const std::string& garbage : {std::string(), std::string(100, 'x'), std::string(GARBAGE_JOURNAL_LENGTH, 'x')}) {
        FakePlatform p;
        install(p, LOGS[1]);
        const Files before = files_of(p);
        p.install.write_file(JOURNAL_FILE, garbage);
        start_again(p);
        EXPECT_EQ(files_of(p), before);
        EXPECT_FALSE(std::filesystem::exists(p.install.file(JOURNAL_FILE)));
    }
}

}  // namespace
}  // namespace zevra::testing
