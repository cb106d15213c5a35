/*
 * Checks that a change to several record files takes effect as a whole or is settled at the next
 * start, and that a lock keeps programs on one installation apart. A test names its ranges with
 * keep or fill, calls begin_writes, which leaves a journal on disk, and then writes the files. A
 * Transaction destroyed without commit plays the killed program. After that
 * roll_back_interrupted_change reads the journal and puts the old bytes back, or carries a fill to
 * its end. Journals built by hand show which contents are refused, and the lock tests use a second
 * holder in the same process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "console/error_handler.h"
#include "platform/event_log.h"
#include "records/installation_lock.h"
#include "records/record_file.h"
#include "records/transaction.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

bool exists(const FakePlatform& p, const std::string& name) { return std::filesystem::exists(p.install.file(name)); }

// A log that does not exist reads as empty, so a test can check that nothing was noted.
std::string event_log(const FakePlatform& p) {
    return exists(p, EVENT_LOG_FILE) ? p.install.read_file(EVENT_LOG_FILE) : std::string();
}

// Writes bytes at a record of a file, as a program's change does after its journal.
void write_record(FakePlatform& p, const std::string& name, int length, int n, const std::string& bytes) {
    // Opens its own RecordFile for every call. Records count from 1 and bytes may span several: 8
    // bytes at record 4 of length 4 fill records 4 and 5.
    RecordFile f(p.ctx);
    f.open(name, length);
    f.write_run(n, bytes);
    f.sync();
}

// Three records of 4 bytes, a log with a partial record, and no third file yet.
void install(FakePlatform& p) {
    p.install.write_file("A.QUE", "AAAABBBBCCCC");
    p.install.write_file("L.LOG", "xy");
}

void change_all(FakePlatform& p, Transaction& t) {
    // The arguments are file, record length, first record and number of records. The kept ranges
    // cover every write made below, because a rollback can only put back what the journal knows.
    t.keep("A.QUE", 4, 2, 1);
    t.keep("A.QUE", 4, 4, 2);  // past the end
    t.keep("L.LOG", 4, 1, 1);  // over the partial record
    t.keep("N.QUE", 4, 1, 1);  // a file that is not there
    // Has to stand between the last keep and the first write: a program killed after a write but
    // before its journal would leave nothing to restore from.
    t.begin_writes();
    write_record(p, "A.QUE", 4, 2, "2222");
    // A.QUE ends at byte 12, where record 4 begins, so this write makes it 20 bytes long.
    write_record(p, "A.QUE", 4, 4, "44445555");
    write_record(p, "L.LOG", 4, 1, "LLLL");
    write_record(p, "N.QUE", 4, 1, "NNNN");
}

TEST(Transaction, AChangeCutShortIsRolledBackAtTheNextStartAndNoted) {
    FakePlatform p;
    p.ctx.set_program_name("YRIZVR");
    install(p);
    {
        Transaction t(p.ctx);
        change_all(p, t);
        // Shows that the change did reach the file; without this the checks after the rollback
        // could pass on files that were never touched.
        ASSERT_EQ(p.install.read_file("A.QUE"), "AAAA2222CCCC44445555");
    }  // the program is gone before its commit
    EXPECT_TRUE(exists(p, JOURNAL_FILE));

    p.ctx.set_program_name("WTRZVR");
    EXPECT_TRUE(roll_back_interrupted_change(p.ctx));
    // Record 2 gets its old bytes and the file is cut from 20 bytes back to 12. In the same way
    // L.LOG shrinks to its partial record, and N.QUE is deleted because it did not exist before.
    EXPECT_EQ(p.install.read_file("A.QUE"), "AAAABBBBCCCC");
    EXPECT_EQ(p.install.read_file("L.LOG"), "xy");
    EXPECT_FALSE(exists(p, "N.QUE"));
    EXPECT_FALSE(exists(p, JOURNAL_FILE));
    // One line: the time of the clock, the program that rolled back, the one that was cut short.
    const std::string log = event_log(p);
    // With position 0, rfind can match only at the start of the log, so this is a test of its
    // prefix.
    EXPECT_EQ(log.rfind("2026-12-24 10:30:00 WTRZVR ", 0), 0u) << log;
    EXPECT_NE(log.find("YRIZVR"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST(Transaction, ACommittedChangeStaysAndLeavesNoJournal) {
    FakePlatform p;
    install(p);
    {
        Transaction t(p.ctx);
        change_all(p, t);
        t.commit();
    }
    EXPECT_FALSE(exists(p, JOURNAL_FILE));
    // Without a journal there is nothing to undo: the call returns false, leaves the files alone
    // and adds no line to the log.
    EXPECT_FALSE(roll_back_interrupted_change(p.ctx));
    EXPECT_EQ(p.install.read_file("A.QUE"), "AAAA2222CCCC44445555");
    EXPECT_EQ(p.install.read_file("L.LOG"), "LLLL");
    EXPECT_EQ(p.install.read_file("N.QUE"), "NNNN");
    EXPECT_EQ(event_log(p), "");
}

TEST(Transaction, ItsReadsComeFromTheFileNotFromWhatWasReadAhead) {
    FakePlatform p;
    install(p);
    RecordFile f(p.ctx);
    f.open("A.QUE", 4);
    f.read(1);
    p.install.write_file("A.QUE", "ZZZZBBBBCCCC");  // another terminal's write
    // The file was opened and read before the transaction began, yet its next read has to go to
    // disk. Otherwise the change would be worked out from the old "AAAA" and overwrite the other
    // terminal's record.
    Transaction t(p.ctx);
    f.read(1);
    EXPECT_EQ(f.buffer(), "ZZZZ");
}

TEST(Transaction, TheJournalOfTheKeysRecordIsNeverOpenToOthers) {
    FakePlatform p;
    install(p);
    // With an empty mask the permissions are the ones the code itself asks for, not ones the
    // environment has narrowed. The mask belongs to the whole process, so it is put back right
    // after.
    const mode_t old_mask = ::umask(0);
    {
        // Left without a commit, so that the journal is still there when its permissions are read.
        Transaction t(p.ctx);
        t.keep("A.QUE", 4, 1, 1);
        t.begin_writes();
    }
    ::umask(old_mask);
    const auto perms = std::filesystem::status(p.install.file(JOURNAL_FILE)).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none);
}

// Builds a rollback journal for one file: its length before the change, the greatest length the
// change could give it, and a before-image of 4 bytes at offset 0.
Journal journal_of(std::uint64_t length, std::uint64_t limit, const std::string& name = "A.QUE") {
    Journal j;
    j.program = "DRPZVR";
    Journal::File f;
    f.name = name;
    f.existed = true;
    f.length = length;
    f.limit = limit;
    f.ranges.push_back({0, std::string(4, 'Q')});
    j.files.push_back(f);
    return j;
}

TEST(Transaction, AJournalThatDoesNotFitTheFilesIsRefusedAndTheFilesLeftAlone) {
    // A.QUE is 12 bytes long here. An old length of 4.3 GB is more than it has now, and a limit of
    // 8 is less, so neither journal can belong to this file.
    struct Case {
        const char* what;
        Journal journal;
    } cases[] = {
        // A whole, checked journal that says the file was 4.3 GB: putting that back would grow it.
        {"longer before than now", journal_of(4'300'000'000ull, 4'300'000'043ull)},
        {"longer now than the change could make it", journal_of(4, 8)},
        {"a file of the change that is gone", journal_of(4, 12, "GONE.QUE")},
    };
    for (const auto& c : cases) {
        FakePlatform p;
        install(p);
        p.install.write_file(JOURNAL_FILE, c.journal.encode());
        EXPECT_FALSE(roll_back_interrupted_change(p.ctx)) << c.what;
        EXPECT_EQ(p.install.read_file("A.QUE"), "AAAABBBBCCCC") << c.what;
        // A refused journal is removed as well, so the next start does not meet it again; the log
        // keeps the trace.
        EXPECT_FALSE(exists(p, JOURNAL_FILE)) << c.what;
        EXPECT_FALSE(exists(p, "GONE.QUE")) << c.what;
        EXPECT_NE(event_log(p).find("descartado"), std::string::npos) << c.what;
    }
}

TEST(Transaction, OnlyAWholeIntactJournalOfPlainNamesDecodes) {
    const std::string good = journal_of(12, 12).encode();
    // If the unchanged journal did not decode, the refusals below would prove nothing.
    ASSERT_TRUE(Journal::decode(good));
    std::string flipped = good;
    // Changes one bit and keeps the total size, so a check of the size alone would not notice.
    flipped[20] ^= 1;
    // The last four cases are encoded in the normal way, so it is their values that must be
    // refused. With an old length of 2, for example, a before-image of 4 bytes reaches past the
    // end of the old file.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"a changed byte", flipped},
        {"a path upwards", journal_of(12, 12, "../A.QUE").encode()},
        {"a path into a directory", journal_of(12, 12, "DIR/A.QUE").encode()},
        {"a before-image past the old length", journal_of(2, 12).encode()},
        {"a limit below the length", journal_of(12, 4).encode()},
    };
    for (const auto& c : cases) EXPECT_FALSE(Journal::decode(c.bytes)) << c.what;
}

// The annual close writes one empty record over every slot: cut short, it is carried through.
TEST(Transaction, AFillCutShortIsCarriedThroughAtTheNextStart) {
    FakePlatform p;
    p.ctx.set_program_name("YRCZVR");
    install(p);
    p.install.write_file("B.QUE", "bbbbbbbbbbbbbbbbbbbbbbbb");  // 4 records of 6
    {
        Transaction t(p.ctx);
        // The arguments are file, first slot, number of slots and the record to repeat, whose size
        // is the slot length. Four slots of 4 bytes need 16 bytes where the file has 12, so
        // finishing the fill also has to extend it.
        t.fill("A.QUE", 1, 4, "....");  // one slot more than the file holds
        t.fill("B.QUE", 2, 2, "------");
        t.begin_writes();
        write_record(p, "A.QUE", 4, 1, "....");  // killed after its first record
    }
    // The journal holds the two records, not the 36 bytes that were there: its size does not
    // grow with the ranges it fills.
    const std::size_t journal_size = p.install.read_file(JOURNAL_FILE).size();

    p.ctx.set_program_name("PLUZVR");
    // True also when the change is completed instead of undone. The whole range is written again
    // from the journal, so it does not matter how far the killed program got: A.QUE had one slot
    // done and B.QUE none.
    EXPECT_TRUE(roll_back_interrupted_change(p.ctx));
    EXPECT_EQ(p.install.read_file("A.QUE"), "................");
    EXPECT_EQ(p.install.read_file("B.QUE"), "bbbbbb------------bbbbbb");
    EXPECT_FALSE(exists(p, JOURNAL_FILE));
    const std::string log = event_log(p);
    EXPECT_NE(log.find("PLUZVR completado"), std::string::npos) << log;
    EXPECT_NE(log.find("YRCZVR"), std::string::npos) << log;

    // A start after that finds nothing to do.
    EXPECT_FALSE(roll_back_interrupted_change(p.ctx));

    {
        Transaction t(p.ctx);
        // These fills cover 1600 and 1200 bytes against 16 and 12 before, and the journal must
        // keep its size. The two program names are equally long, so the name stored in it makes no
        // difference.
        t.fill("A.QUE", 1, 400, "....");
        t.fill("B.QUE", 2, 200, "------");
        t.begin_writes();
    }
    EXPECT_EQ(p.install.read_file(JOURNAL_FILE).size(), journal_size);
}

TEST(Transaction, AFillJournalOnlyDecodesWithSaneFigures) {
    // Describes a fill of 4-byte records in a file that was 12 bytes long. Offset 0 and count 4
    // end at byte 16, exactly the limit, which is still accepted; count 5 would end at 20.
    auto fill_journal = [](std::uint64_t offset, std::uint64_t count, std::uint64_t limit, bool with_range) {
        Journal j;
        j.program = "YRCZVR";
        j.forward = true;
        Journal::File f;
        f.name = "A.QUE";
        f.existed = true;
        f.length = 12;
        f.limit = limit;
        f.fill = "....";
        f.fill_offset = offset;
        f.fill_count = count;
        if (with_range) f.ranges.push_back({0, "AAAA"});
        j.files.push_back(f);
        return j.encode();
    };
    ASSERT_TRUE(Journal::decode(fill_journal(0, 4, 16, false)));
    EXPECT_FALSE(Journal::decode(fill_journal(0, 4, 16, true))) << "a fill with before-images";
    EXPECT_FALSE(Journal::decode(fill_journal(0, 5, 16, false))) << "a fill past its limit";
    // 2^62 records of 4 bytes make 2^64, which wraps to 0 in 64 bits. A plain product would seem
    // to fit the limit, so the check has to hold without that overflow.
    EXPECT_FALSE(Journal::decode(fill_journal(0, 1ull << 62, 16, false))) << "a count that wraps";
    // Nothing would be written with a count of 0, but offset 20 already lies past the limit of 16.
    EXPECT_FALSE(Journal::decode(fill_journal(20, 0, 16, false))) << "an offset past the limit";
    // This journal does not set forward, so it stands for undoing; a fill record in it contradicts
    // that direction.
    Journal undo = journal_of(12, 12);
    undo.files[0].fill = "....";
    EXPECT_FALSE(Journal::decode(undo.encode())) << "a rollback journal with a fill";
}

TEST(Transaction, FillsAndKeptRangesDoNotMix) {
    FakePlatform p;
    install(p);
    Transaction t(p.ctx);
    t.fill("A.QUE", 1, 3, "....");
    // One forward flag covers the whole journal, so it is either undone or completed. A
    // transaction that has a fill therefore cannot take a before-image too.
    EXPECT_THROW(t.keep("A.QUE", 4, 1, 1), std::logic_error);
}

TEST(InstallationLock, SharedLocksMeetExclusiveOnesExcludeEveryOther) {
    FakePlatform p;
    // Both locks are taken from this one process and still have to exclude each other, which locks
    // owned by the process as a whole would not do.
    PosixFileSystem fs;
    const auto path = p.install.file(LOCK_FILE);
    struct Case {
        LockMode held, wanted;
        bool granted;
    } cases[] = {
        {LockMode::shared, LockMode::shared, true},
        {LockMode::shared, LockMode::exclusive, false},
        {LockMode::exclusive, LockMode::shared, false},
        {LockMode::exclusive, LockMode::exclusive, false},
    };
    for (const auto& c : cases) {
        auto held = fs.try_lock(path, c.held);
        ASSERT_TRUE(held);
        EXPECT_EQ(static_cast<bool>(fs.try_lock(path, c.wanted)), c.granted);
        // Frees the first lock, so the same request must now succeed. The lock it gets is a
        // temporary that ends with the statement, which leaves the file free for the next case.
        held.reset();
        EXPECT_TRUE(fs.try_lock(path, c.wanted)) << "free once released";
    }
}

TEST(InstallationLock, ALockOfAnotherProgramIsError70ForTheHandlerUntilItGoes) {
    FakePlatform p;
    PosixFileSystem fs;
    auto other = fs.try_lock(p.install.file(LOCK_FILE), LockMode::shared);
    int calls = 0;
    // The handler runs once for each failed try, and when it returns the lock is tried again. The
    // third call releases the other lock, so the next try succeeds and the count stays at 3.
    p.ctx.install_handler([&](ProgramContext&, const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::PERMISSION_DENIED);
        if (++calls == 3) other.reset();
    });
    InstallationLock lock(p.ctx, LockMode::exclusive);
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(calls, 3);
}

TEST(InstallationLock, WithoutAHandlerTheProgramWaitsQuietly) {
    FakePlatform p;
    PosixFileSystem fs;
    auto other = fs.try_lock(p.install.file(LOCK_FILE), LockMode::exclusive);
    // The other lock is held to the end of the test, so the wait cannot succeed; the limit on the
    // fake clock is what ends it.
    p.clock.sleep_limit = 3;
    EXPECT_THROW(InstallationLock(p.ctx, LockMode::shared), std::runtime_error);
    EXPECT_GE(p.clock.sleeps, 3);
    // Each wait is 200 ms, so three of them make 600 ms.
    EXPECT_EQ(p.clock.slept, p.clock.sleeps * std::chrono::milliseconds(200));
}

TEST(InstallationLock, AStartDuringAnotherProgramsChangeWaitsForItInsteadOfUndoingIt) {
    FakePlatform p;
    install(p);
    Transaction t(p.ctx);
    t.keep("A.QUE", 4, 1, 1);
    t.begin_writes();
    write_record(p, "A.QUE", 4, 1, "1111");

    // The second program on the same installation: its start finds the journal of a change
    // still running; by the time it gets the lock, that change is committed.
    ProgramContext starting(Platform{p.screen, p.keyboard, p.printer, p.clock, p.starter, p.files, p.paths, p.settings});
    int waits = 0;
    // There is one thread, so the first program can only finish from inside the handler that the
    // waiting start calls. The start must get the lock before it acts on the journal; acting first
    // would turn "1111" back into "AAAA".
    starting.install_handler([&](ProgramContext&, const RuntimeError& e) {
        ASSERT_EQ(e.number(), errors::PERMISSION_DENIED);
        ++waits;
        t.commit();
    });
    EXPECT_FALSE(roll_back_interrupted_change(starting));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(p.install.read_file("A.QUE"), "1111BBBBCCCC");
}

TEST(InstallationLock, AnErrorThatEndsTheProgramLetsTheLockGoBeforeItsKey) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    p.ctx.install_handler(make_error_handler(s, handler_variants::range_reset()));
    // Stays in scope until the test ends, so its destructor cannot be what frees the lock by the
    // time of the key.
    InstallationLock lock(p.ctx, LockMode::exclusive);
    PosixFileSystem fs;
    bool free_at_the_key = false;
    // Runs just before the key is handed over and tries the lock at that moment; a lock it gets is
    // dropped at once.
    p.keyboard.before_each_key = [&] {
        free_at_the_key = static_cast<bool>(fs.try_lock(p.install.file(LOCK_FILE), LockMode::exclusive));
    };
    // Queued before the error is raised, because the handler waits for a key on this same thread.
    p.keyboard.type("z");
    EXPECT_THROW(guard(p.ctx, [] { raise_error(errors::DISK_FULL); }), ProgramExit);
    EXPECT_TRUE(free_at_the_key);
}

}  // namespace
}  // namespace zevra
