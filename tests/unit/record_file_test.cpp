/*
 * Runs RecordFile against real files in a FakePlatform's install directory and checks both what
 * the program reads and the bytes left on disk. A file object has one record buffer: read fills
 * it, the set functions change it, and write sends the whole of it to the numbered record, so the
 * order read, set, write keeps the fields that were not set. Record numbers and field positions
 * start at 1. Data read ahead must never hide a later write or a child program's change, except
 * after read_whole_file. Errors go through the handler of the ProgramContext, and a file that is
 * busy is tried again when the handler returns.
 */
#include <gtest/gtest.h>

#include "records/parameter_record.h"
#include "records/record_file.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

// The bytes run from '!' to 'z' and start again after 90, with the seed moving the start: seed 372
// begins at 372 % 90 = 12, which is '-'. Neither a zero byte nor 0xFF can occur, so zero fill and
// bytes set to 255 stand out.
std::string pattern(std::size_t n, int seed = 0) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('!' + (i + static_cast<std::size_t>(seed)) % 90));
    return s;
}

TEST(RecordFile, OpenCreatesMissingFileAndReadPastEndGivesZeros) {
    FakePlatform p;
    RecordFile f(p.ctx);
    f.open("VTATOT.QUE", 256);
    EXPECT_TRUE(std::filesystem::exists(p.install.file("VTATOT.QUE")));
    EXPECT_EQ(std::filesystem::file_size(p.install.file("VTATOT.QUE")), 0u);
    EXPECT_FALSE(f.at_end());
    f.read(1);
    EXPECT_TRUE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string(256, '\0'));
}

TEST(RecordFile, PartialRecordIsCompletedWithZerosAndSetsEnd) {
    FakePlatform p;
    // 13 bytes in records of 10 make one whole record and three bytes of a second. The second
    // still delivers its bytes but counts as the end, and record_count leaves it out.
    p.install.write_file("X.QUE", std::string(10, 'a') + "bcd");
    RecordFile f(p.ctx);
    f.open("X.QUE", 10);
    f.read(1);
    EXPECT_FALSE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string(10, 'a'));
    f.read(2);
    EXPECT_TRUE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string("bcd") + std::string(7, '\0'));
    f.read(1);
    EXPECT_FALSE(f.at_end());
    EXPECT_EQ(f.record_count(), 1);
}

TEST(RecordFile, ReadPastTheLastSlotSetsEndAndTheLastSlotClearsIt) {
    FakePlatform p;
    std::string file;
    for (int n = 1; n <= 372; ++n) file += pattern(256, n);
    p.install.write_file("VTATOT.QUE", file);
    RecordFile f(p.ctx);
    f.open("VTATOT.QUE", 256);
    // The file is 372 * 256 = 95232 bytes, so record 373 starts exactly at its end and has no byte
    // of its own. The reads that follow go backwards, which shows that the end flag belongs to the
    // last read and does not stick.
    f.read(373);
    EXPECT_TRUE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string(256, '\0'));
    f.read(372);
    EXPECT_FALSE(f.at_end());
    EXPECT_EQ(f.buffer(), pattern(256, 372));
    f.read(1);
    EXPECT_EQ(f.buffer(), pattern(256, 1));
}

TEST(RecordFile, WritePastEndExtendsWithZeroRecords) {
    FakePlatform p;
    RecordFile f(p.ctx);
    f.open("Y.QUE", 4);
    // The two letters are padded to "ab  ", and record 3 starts at byte 8, so bytes 0 to 7 have to
    // appear as zeros.
    f.set_text(1, 4, "ab");
    f.write(3);
    f.read(2);
    EXPECT_FALSE(f.at_end());  // the file now holds record 2 whole, as zero bytes
    EXPECT_EQ(f.buffer(), std::string(4, '\0'));
    f.close();
    EXPECT_EQ(p.install.read_file("Y.QUE"), std::string(8, '\0') + "ab  ");
}

TEST(RecordFile, ReadsAfterWritesSeeTheWrittenBytes) {
    FakePlatform p;
    p.install.write_file("W.QUE", "AAAABBBB");
    RecordFile f(p.ctx);
    f.open("W.QUE", 4);
    f.read(1);  // reads ahead the whole file
    f.set_text(1, 4, "CCCC");
    // Record 2 is already in memory from the read ahead; if the write left that copy alone, the
    // next read would still give "BBBB".
    f.write(2);
    f.read(2);
    EXPECT_EQ(f.buffer(), "CCCC");
    // A write far past the block read ahead makes every record before it exist as zeros.
    f.set_text(1, 4, "ZZZZ");
    // This record starts at byte 399996. Record 3 lay past the end when the file had 8 bytes, so
    // an end remembered from then would wrongly set at_end below.
    f.write(100000);
    f.read(3);
    EXPECT_FALSE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string(4, '\0'));
    f.read(100000);
    EXPECT_EQ(f.buffer(), "ZZZZ");
    EXPECT_EQ(f.record_count(), 100000);
}

TEST(RecordFile, TwoOpenFilesOnOneNameSeeEachOthersWrites) {
    FakePlatform p;
    p.install.write_file("VTAXME.QUE", std::string(8, 'a'));
    RecordFile reader(p.ctx), writer(p.ctx);
    reader.open("VTAXME.QUE", 4);
    writer.open("VTAXME.QUE", 4);
    // Puts the old contents in the reader's memory before the other object writes. The reader then
    // has to notice changed bytes in record 1 and a longer file for record 3. The writer's buffer
    // survives its first write, so both records get "bbbb".
    reader.read(1);
    writer.set_text(1, 4, "bbbb");
    writer.write(1);
    writer.write(3);
    reader.read(1);
    EXPECT_EQ(reader.buffer(), "bbbb");
    reader.read(3);
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(reader.buffer(), "bbbb");
}

TEST(RecordFile, AChildThatChangedTheFileIsSeenAfterItReturns) {
    FakePlatform p;
    p.install.write_file("VTAPLU.QUE", "1111");
    RecordFile f(p.ctx);
    f.open("VTAPLU.QUE", 4);
    f.read(1);
    // Stands in for the child's work: it runs during start_child and changes the file without
    // going through any RecordFile, so what f read before the start is stale when the child
    // returns.
    p.starter.on_start = [&](const testing::StartRecord&) {
        p.install.write_file("VTAPLU.QUE", "22223333");
        return 0;
    };
    p.ctx.start_child("\\POS\\STACUM");
    f.read(1);
    EXPECT_EQ(f.buffer(), "2222");
    f.read(2);
    EXPECT_EQ(f.buffer(), "3333");
}

TEST(RecordFile, FieldsAreCutOrPaddedAndNumbersLittleEndian) {
    FakePlatform p;
    RecordFile f(p.ctx);
    f.open(PARAMETER_FILE, PARAMETER_RECORD_LENGTH);
    const auto name = parameter_fields::company_name;
    // The value has 40 characters and the field 35, so "ABCDE" and 30 of the 35 X's stay.
    f.set_text(name.pos, name.width, std::string(40, 'X').replace(0, 5, "ABCDE"));
    EXPECT_EQ(f.text(name.pos, name.width), "ABCDE" + std::string(30, 'X'));
    f.set_text(name.pos, name.width, "ABC");
    EXPECT_EQ(f.text(name.pos, name.width), "ABC" + std::string(32, ' '));

    f.set_real(1, 1.5);
    // 1.5 is the double 0x3FF8000000000000, stored lowest byte first. The literal needs its length
    // given, because it begins with zero bytes. The real fills positions 1 to 8, which puts the
    // next field at 9.
    EXPECT_EQ(f.buffer().substr(0, 8), std::string("\0\0\0\0\0\0\xF8\x3F", 8));
    EXPECT_EQ(f.real(1), 1.5);
    f.set_integer(9, -2);
    // -2 in 16 bits is 0xFFFE, so FE comes first.
    EXPECT_EQ(f.buffer().substr(8, 2), "\xFE\xFF");
    EXPECT_EQ(f.integer(9), -2);
    f.set_integer(11, 0x1234);
    EXPECT_EQ(f.buffer().substr(10, 2), "\x34\x12");
}

TEST(RecordFile, AFieldOutsideTheRecordIsAnErrorNotAStrayWrite) {
    FakePlatform p;
    RecordFile f(p.ctx);
    f.open(COLOUR_FILE, COLOUR_RECORD_LENGTH);
    // Each case misses the 40-byte record by its position or its width: text at 38 to 41, a real
    // at 35 to 42, text starting at 0, and an integer at 40 and 41.
    for (auto bad : {std::function<void()>([&] { f.set_text(38, 4, "abcd"); }),
                     std::function<void()>([&] { f.set_real(35, 1.0); }),
                     std::function<void()>([&] { (void)f.text(0, 2); }),
                     std::function<void()>([&] { (void)f.integer(40); })}) {
        try {
            bad();
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), errors::ILLEGAL_FUNCTION_CALL);
        }
    }
    // The refused text would have had three of its four bytes inside the record; none of them may
    // be stored.
    EXPECT_EQ(f.buffer(), std::string(40, '\0'));
}

// One record buffer: a writer that sets its own fields and writes record 1 back leaves every other byte
// as it was read.
TEST(RecordFile, WritingTheParameterRecordChangesOnlyTheFieldsSet) {
    using namespace parameter_fields;
    const std::string before = pattern(128);
    // Positions count from 1 and both ends are included: 62 to 68 is substr(61, 7).
    auto bytes = [](const std::string& r, int first, int last) {
        return r.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    };
    struct Writer {
        const char* what;
        std::vector<std::pair<FieldPos, std::string>> fields;
        std::vector<std::pair<int, int>> kept;  // byte ranges that must come back unchanged
    };
    // The ranges leave out only the bytes a writer may touch: 52 to 61 and 69 to 74 for the keys,
    // 1 to 51 and 69 to 74 for the settings.
    const std::vector<Writer> writers = {
        {"the two keys", {{manager_key, "ABC"}, {access_key, "12345"}}, {{1, 51}, {62, 68}, {75, 128}}},
        {"the settings",
         {{close_print_waiter_sales, "1"}, {close_print_plu_sales, "0"}, {max_plus_per_class, "0750"},
          {page_break_per_class, "1"}, {class_vector, "AABBAABB"}, {hard_disk_drive, "D"},
          {company_name, "La Fonda"}, {vat_percent, "16.00"}, {vat_in_plu_prices, "0"}},
         {{52, 68}, {75, 128}}},
    };
    for (const auto& w : writers) {
        FakePlatform p;
        p.install.write_file(PARAMETER_FILE, before);
        RecordFile f(p.ctx);
        f.open(PARAMETER_FILE, PARAMETER_RECORD_LENGTH);
        // The read has to come before the fields are set, since write sends all 128 bytes and the
        // fields not set must already be in the buffer.
        f.read(1);
        for (const auto& [field, value] : w.fields) f.set_text(field.pos, field.width, value);
        f.write(1);
        f.close();
        std::string after = p.install.read_file(PARAMETER_FILE);
        ASSERT_EQ(after.size(), 128u) << w.what;
        for (auto [first, last] : w.kept) EXPECT_EQ(bytes(after, first, last), bytes(before, first, last)) << w.what;
        for (const auto& [field, value] : w.fields) {
            // Shorter values are stored with spaces up to the field's width: "La Fonda" in 35
            // positions is followed by 27 of them.
            std::string stored = value + std::string(static_cast<std::size_t>(field.width) - value.size(), ' ');
            EXPECT_EQ(bytes(after, field.pos, field.pos + field.width - 1), stored) << w.what;
        }
    }
}

TEST(RecordFile, FileInUseIsRetriedThroughTheHandler) {
    FakePlatform p;
    int calls = 0;
    p.ctx.install_handler([&](ProgramContext&, const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::PERMISSION_DENIED);
        ++calls;
    });
    // Three opens fail and the handler returns each time, so the fourth attempt is the one that
    // succeeds.
    p.files.open_error = errors::PERMISSION_DENIED;
    p.files.open_error_times = 3;
    RecordFile f(p.ctx);
    f.open("Z.QUE", 8);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(f.is_open());
}

TEST(RecordFile, AWriteTheSystemRefusesGoesToTheHandlerWithItsLine) {
    FakePlatform p;
    std::vector<RuntimeError> seen;
    p.ctx.install_handler([&](ProgramContext&, const RuntimeError& e) { seen.push_back(e); });
    RecordFile f(p.ctx);
    f.open("BAJMES.LOG", 4);
    f.set_text(1, 4, "0001");
    p.files.fail_write(1, errors::PERMISSION_DENIED);
    // The error must carry the line of the calling statement, so the write has to stay directly
    // below this line.
    int line = __LINE__ + 1;
    f.write(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].number(), errors::PERMISSION_DENIED);
    EXPECT_EQ(seen[0].line(), line);
    EXPECT_EQ(p.files.writes, 1);  // retried once, written once
    EXPECT_EQ(p.install.read_file("BAJMES.LOG"), "0001");
}

TEST(RecordFile, WithoutAHandlerARefusedWriteEndsTheStatement) {
    FakePlatform p;
    RecordFile f(p.ctx);
    f.open("BAJMES.LOG", 4);
    p.files.fail_write(1, errors::PERMISSION_DENIED);
    try {
        f.write(1);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::PERMISSION_DENIED);
    }
    // The open had already created the file; it stays empty because the refused write left nothing
    // behind.
    EXPECT_EQ(p.install.read_file("BAJMES.LOG"), "");
}

TEST(RecordFile, BadRecordNumbersAndUnopenedFilesReachTheHandlerOnce) {
    FakePlatform p;
    std::vector<int> seen;
    // The handler returns, yet these errors still reach the caller: the same statement with the
    // same bad number could only fail again. Three statements therefore give three entries, not an
    // endless retry.
    p.ctx.install_handler([&](ProgramContext&, const RuntimeError& e) { seen.push_back(e.number()); });
    RecordFile f(p.ctx);
    auto error_of = [](const std::function<void()>& op) {
        try {
            op();
        } catch (const RuntimeError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(error_of([&] { f.read(1); }), errors::BAD_FILE_NUMBER);
    f.open("A.QUE", 4);
    EXPECT_EQ(error_of([&] { f.read(0); }), errors::BAD_RECORD_NUMBER);
    EXPECT_EQ(error_of([&] { f.write(-1); }), errors::BAD_RECORD_NUMBER);
    EXPECT_EQ(seen, (std::vector<int>{errors::BAD_FILE_NUMBER, errors::BAD_RECORD_NUMBER, errors::BAD_RECORD_NUMBER}));
}

TEST(RecordFile, CloseAllFilesClosesEveryFileOfTheProgram) {
    FakePlatform p;
    RecordFile a(p.ctx), b(p.ctx);
    a.open("A.QUE", 4);
    b.open("B.QUE", 8);
    // Only the context is passed, so the open files are found through it. The objects themselves
    // stay usable.
    close_all_files(p.ctx);
    EXPECT_FALSE(a.is_open());
    EXPECT_FALSE(b.is_open());
    a.open("A.QUE", 4);  // and they open again
    EXPECT_TRUE(a.is_open());
}

// Counts the system calls under the record files.
class CountingFileSystem : public FileSystem {
public:
    struct Counts {
        int reads = 0;
        int writes = 0;
        std::vector<std::size_t> write_sizes;
    };
    std::unique_ptr<FileHandle> open(const std::filesystem::path& path) override {
        struct Handle : FileHandle {
            // The handle keeps a reference to the file system's counters, so the
            // CountingFileSystem must outlive every handle it opened. The scan test declares it
            // before the RecordFile for that reason to hold.
            Handle(std::unique_ptr<FileHandle> r, Counts& c) : real(std::move(r)), counts(c) {}
            std::size_t read_at(std::uint64_t o, std::span<std::byte> out) override {
                ++counts.reads;
                return real->read_at(o, out);
            }
            void write_at(std::uint64_t o, std::span<const std::byte> d) override {
                ++counts.writes;
                counts.write_sizes.push_back(d.size());
                real->write_at(o, d);
            }
            std::uint64_t size() override { return real->size(); }
            void truncate(std::uint64_t s) override { real->truncate(s); }
            void sync() override { real->sync(); }
            std::unique_ptr<FileHandle> real;
            Counts& counts;
        };
        return std::make_unique<Handle>(real_.open(path), counts);
    }
    bool exists(const std::filesystem::path& p) override { return real_.exists(p); }
    void remove(const std::filesystem::path& p) override { real_.remove(p); }
    Counts counts;

private:
    PosixFileSystem real_;
};

TEST(RecordFile, AScanOf3000RecordsReadsInBlocksAndEachWriteIsOneWholeRecord) {
    FakePlatform p;
    CountingFileSystem counting;
    // A context of its own is needed to put the counting file system underneath; the paths are
    // still those of p, so names lead to the same install directory.
    ProgramContext ctx(Platform{p.screen, p.keyboard, p.printer, p.clock, p.starter, counting, p.paths, p.settings});
    std::string file;
    for (int n = 1; n <= 3000; ++n) file += pattern(270, n);
    p.install.write_file("VTAPLU.QUE", file);
    RecordFile f(ctx);
    f.open("VTAPLU.QUE", 270);
    int n = 0;
    for (;;) {
        f.read(n + 1);
        if (f.at_end()) break;
        ++n;
        ASSERT_EQ(f.buffer(), pattern(270, n));
    }
    EXPECT_EQ(n, 3000);
    // 3000 * 270 = 810000 bytes fill 12 blocks of 64 KiB and part of a 13th. The limit is 14,
    // which leaves one read for finding the end.
    EXPECT_LE(counting.counts.reads, 3000 * 270 / (64 * 1024) + 2);

    // Reading each record and writing it back keeps the reads in blocks too.
    int reads_before = counting.counts.reads;
    // If each write threw away the block read ahead, this loop would need about one read per
    // record, far above the limit.
    for (int r = 1; r <= 3000; ++r) {
        f.read(r);
        f.set_byte(1, 255);
        f.write(r);
    }
    EXPECT_LE(counting.counts.reads - reads_before, 3000 * 270 / (64 * 1024) + 2);
    EXPECT_EQ(counting.counts.writes, 3000);
    for (std::size_t size : counting.counts.write_sizes) ASSERT_EQ(size, 270u);
    f.close();
    std::string after = p.install.read_file("VTAPLU.QUE");
    ASSERT_EQ(after.size(), file.size());
    for (int r = 1; r <= 3000; ++r) {
        std::string expected = pattern(270, r);
        expected[0] = '\xFF';
        ASSERT_EQ(after.substr(static_cast<std::size_t>(r - 1) * 270, 270), expected) << r;
    }
}

TEST(RecordFile, ARunOfRecordsIsOneWriteAndReadsSeeIt) {
    FakePlatform p;
    p.install.write_file("X.QUE", pattern(40));
    RecordFile f(p.ctx);
    f.open("X.QUE", 10);
    f.read(1);
    const int writes = p.files.writes;
    // The run starts at byte 10 and has 40 bytes, so it ends at 50 and makes the 40-byte file one
    // record longer. The end known from the earlier read has to move with it, or record 5 would
    // read as zeros.
    f.write_run(2, std::string(20, 'r') + std::string(20, 's'));  // records 2 to 5, one past the end
    EXPECT_EQ(p.files.writes, writes + 1);
    EXPECT_EQ(p.install.read_file("X.QUE"), pattern(10) + std::string(20, 'r') + std::string(20, 's'));
    f.read(5);
    EXPECT_EQ(f.buffer(), std::string(10, 's'));
    EXPECT_FALSE(f.at_end());
}

TEST(RecordFile, AFileReadWholeKeepsOneStateWhateverOthersWriteLater) {
    FakePlatform p;
    p.install.write_file("X.QUE", std::string(10, 'a') + std::string(10, 'b'));
    RecordFile f(p.ctx);
    f.open("X.QUE", 10);
    // From here reads are served from the copy taken now. The file on disk grows to three records,
    // but record 3 is still past the end of the copy.
    f.read_whole_file();
    p.install.write_file("X.QUE", std::string(30, 'z'));  // another terminal's change
    f.read(2);
    EXPECT_EQ(f.buffer(), std::string(10, 'b'));
    f.read(3);
    EXPECT_TRUE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string(10, '\0'));
}

}  // namespace
}  // namespace zevra
