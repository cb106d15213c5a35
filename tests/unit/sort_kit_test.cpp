/*
 * Checks a file sort driven by one backslash-separated parameter string, which gives the input,
 * output, record length, sort keys and an optional clause for dropping records.
 * parse_sort_parameters is tested alone first; the later tests write a file of fixed-length
 * records into a temporary installation, run sort_kit through Kit and read the file back. They
 * cover key order, ties, dropped records, the 16-bit count, and failures that must leave the input
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/sort_kit.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

// After the record length 16 and three options come the keys, as position, length, order and type:
// 1\1\A\A is one text byte ascending, 2\08\D\D an 8-byte real descending. The same letter thus
// means different things by its place. A 0 ends the keys, Y announces a clause, and 15\2\I\E\0
// drops records whose 2-byte integer at position 15 equals 0.
const std::string PLU_FOOD_FIRST = "2\\1\\0\\0\\C:100VXP.QUE\\C:100VXP.QUE\\0\\16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0";
// Differs from the food string only in the order of the first key, D for A, which reverses the
// class letters.
const std::string PLU_BEVERAGE_FIRST = "2\\1\\0\\0\\C:100VXP.QUE\\C:100VXP.QUE\\0\\16\\N\\N\\0\\1\\1\\D\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0";
const std::string WAITER = "2\\1\\0\\0\\C:100VXM.QUE\\C:100VXM.QUE\\0\\14\\N\\N\\0\\1\\08\\D\\D\\0\\Y\\D\\13\\2\\I\\E\\0\\0";

// 16 bytes: class letter, units, code, keep marker.
std::string plu_rank(char letter, double value, const std::string& code, std::int16_t keep = 1) {
    // Offsets here count from 0 but positions in the parameter string from 1: the units at offset
    // 1 are position 2, and the marker at offset 14 is position 15. code must hold at least 5
    // characters, since 5 bytes are copied whatever its length.
    std::string r(16, '\0');
    r[0] = letter;
    std::memcpy(r.data() + 1, &value, 8);
    std::memcpy(r.data() + 9, code.data(), 5);
    std::memcpy(r.data() + 14, &keep, 2);
    return r;
}

// Without a class letter everything moves forward: the amount is at position 1 and the marker at
// 13. number must hold at least 4 characters.
std::string waiter_rank(double value, const std::string& number, std::int16_t keep = 1) {
    std::string r(14, '\0');
    std::memcpy(r.data(), &value, 8);
    std::memcpy(r.data() + 8, number.data(), 4);
    std::memcpy(r.data() + 12, &keep, 2);
    return r;
}

// pos counts from 0 within the record. An incomplete record at the end is passed over silently, so
// file length needs its own check.
std::vector<std::string> codes_of(const std::string& file, std::size_t len, std::size_t pos, std::size_t width) {
    std::vector<std::string> out;
    for (std::size_t off = 0; off + len <= file.size(); off += len) out.push_back(file.substr(off + pos, width));
    return out;
}

// The start value -99 is no expected result, so a run that failed to set error or count would show
// up.
struct Kit {
    std::int16_t error = -99;
    std::int16_t count = -99;
    void run(FakePlatform& p, std::string parameters) { sort_kit(p.files, p.paths, parameters, error, count); }
};

TEST(SortKitParameters, TheThreeStringsOfTheRankingsParse) {
    auto food = parse_sort_parameters(PLU_FOOD_FIRST);
    // The assertion has to come first, because reading through an empty optional is undefined.
    ASSERT_TRUE(food);
    EXPECT_EQ(food->input, "C:100VXP.QUE");
    EXPECT_EQ(food->output, "C:100VXP.QUE");
    EXPECT_EQ(food->record_length, 16);
    EXPECT_EQ(food->keys, (std::vector<SortKey>{{1, 1, false, 'A'}, {2, 8, true, 'D'}}));
    EXPECT_EQ(food->deletions, (std::vector<SortDeletion>{{15, 2, 'I', 'E', "0"}}));

    auto beverage = parse_sort_parameters(PLU_BEVERAGE_FIRST);
    ASSERT_TRUE(beverage);
    EXPECT_EQ(beverage->keys, (std::vector<SortKey>{{1, 1, true, 'A'}, {2, 8, true, 'D'}}));

    auto waiter = parse_sort_parameters(WAITER);
    ASSERT_TRUE(waiter);
    EXPECT_EQ(waiter->record_length, 14);
    EXPECT_EQ(waiter->keys, (std::vector<SortKey>{{1, 8, true, 'D'}}));
    EXPECT_EQ(waiter->deletions, (std::vector<SortDeletion>{{13, 2, 'I', 'E', "0"}}));

    auto no_clause = parse_sort_parameters("2\\1\\0\\0\\A.QUE\\A.QUE\\0\\4\\N\\N\\0\\1\\4\\A\\A\\0\\N");
    ASSERT_TRUE(no_clause);
    EXPECT_TRUE(no_clause->deletions.empty());
}

TEST(SortKitParameters, ABrokenStringIsRefusedAndTheFileStaysAsItWas) {
    const std::string head = "2\\1\\0\\0\\C:100VXP.QUE\\C:100VXP.QUE\\0\\";
    // The cases mostly change one field of a valid string. Ranges are checked to the last byte: an
    // 8-byte key at position 10 would end at 17 in a 16-byte record, and so would a 2-byte clause
    // at position 16.
    const std::vector<std::string> broken = {
        "",
        head,                                                                   // stops after the options
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0",      // last end missing
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0\\", // trailing separator
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0\\0", // one field too many
        head + "16\\N\\N\\0\\1\\1\\a\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0",    // lower-case order
        head + "16\\N\\N\\0\\1\\1\\A\\X\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0",    // unknown key type
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\04\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0",    // a real of 4 bytes
        head + "16\\N\\N\\0\\1\\1\\A\\A\\10\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0",   // key past the record
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\16\\2\\I\\E\\0\\0",    // clause past the record
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\Q\\0\\0",    // unknown comparison
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\x\\0",    // value not a number
        head + "16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\0",                      // Y without a clause
        head + "16\\N\\N\\0\\0\\Y\\D\\15\\2\\I\\E\\0\\0",                            // no key at all
        head + " 16\\N\\N\\0\\1\\1\\A\\A\\0\\N",                                     // blank in a number
        head + "0\\N\\N\\0\\1\\1\\A\\A\\0\\N",                                       // record length 0
        head + "16\\S\\N\\0\\1\\1\\A\\A\\0\\N",                                      // yes/no option
        head + "16\\N\\N\\5\\1\\1\\A\\A\\0\\N",                                      // drive field
        "2\\1\\0\\0\\\\C:100VXP.QUE\\0\\16\\N\\N\\0\\1\\1\\A\\A\\0\\N",              // empty input name
    };
    for (const auto& s : broken) {
        FakePlatform p;
        // The records are out of order on purpose: had the sort run in spite of the bad string,
        // the file would have changed.
        std::string before = plu_rank('B', 1, "20001") + plu_rank('A', 2, "10001");
        p.install.write_file("100VXP.QUE", before);
        Kit kit;
        kit.run(p, s);
        EXPECT_EQ(kit.error, sort_errors::BAD_PARAMETERS) << s;
        EXPECT_EQ(kit.count, 0) << s;
        EXPECT_EQ(p.install.read_file("100VXP.QUE"), before) << s;
    }
}

TEST(SortKit, FoodFirstOrdersByLetterThenUnitsDownAndDropsTheGapRecords) {
    FakePlatform p;
    std::string file = plu_rank('B', 5, "20001") + plu_rank('A', 3, "10001") + std::string(16, '\0') +
                       plu_rank(' ', 9, "90001") + plu_rank('A', 7, "10002") + plu_rank('B', 8, "20002") +
                       std::string(16, '\0') + plu_rank('A', 3, "10003");
    p.install.write_file("100VXP.QUE", file);
    Kit kit;
    kit.run(p, PLU_FOOD_FIRST);
    EXPECT_EQ(kit.error, 0);
    EXPECT_EQ(kit.count, 6);  // records 3 and 7 were gaps
    std::string sorted = p.install.read_file("100VXP.QUE");
    // The file must shrink from 128 to 96 bytes; codes left over from the old, longer content
    // would otherwise follow the sorted records.
    EXPECT_EQ(sorted.size(), 6u * 16);
    // Blank before A before B; equal units keep their order (10001 before 10003).
    EXPECT_EQ(codes_of(sorted, 16, 9, 5),
              (std::vector<std::string>{"90001", "10002", "10001", "10003", "20002", "20001"}));
    EXPECT_EQ(sorted.substr(16, 16), plu_rank('A', 7, "10002"));  // records move whole
}

// Only the letter order is turned round. Units still run downwards within a letter, so 20002 with
// 4 comes before 20001 with 2.
TEST(SortKit, BeverageFirstPutsBFirstAndTheBlankLettersLast) {
    FakePlatform p;
    p.install.write_file("100VXP.QUE", plu_rank(' ', 9, "90001") + plu_rank('A', 1, "10001") +
                                           plu_rank('B', 2, "20001") + plu_rank('B', 4, "20002"));
    Kit kit;
    kit.run(p, PLU_BEVERAGE_FIRST);
    EXPECT_EQ(kit.error, 0);
    EXPECT_EQ(codes_of(p.install.read_file("100VXP.QUE"), 16, 9, 5),
              (std::vector<std::string>{"20002", "20001", "10001", "90001"}));
}

TEST(SortKit, WaiterFileSortsByAmountDown) {
    FakePlatform p;
    // The third and fifth records both have amount 0, but only the third is dropped: the clause
    // looks at the keep marker and not at the amount.
    p.install.write_file("100VXM.QUE", waiter_rank(10.5, "0001") + waiter_rank(-3, "0002") + waiter_rank(0, "    ", 0) +
                                           waiter_rank(1e6, "0003") + waiter_rank(0, "0004"));
    Kit kit;
    kit.run(p, WAITER);
    EXPECT_EQ(kit.error, 0);
    EXPECT_EQ(kit.count, 4);
    EXPECT_EQ(codes_of(p.install.read_file("100VXM.QUE"), 14, 8, 4),
              (std::vector<std::string>{"0003", "0001", "0004", "0002"}));
}

TEST(SortKit, KeysCompareTextAsUnsignedBytesIntegersAndRealsByValue) {
    FakePlatform p;
    // 4-byte records: one text byte, a 2-byte integer, one pad byte.
    auto rec = [](char c, std::int16_t v) {
        std::string r(4, '\0');
        r[0] = c;
        std::memcpy(r.data() + 1, &v, 2);
        return r;
    };
    // Byte 0xA5 counts as 165 and follows 'a' at 97; read as a signed char it would be negative
    // and come first. The integer key is signed, so -1 comes before 2, where unsigned it would be
    // 65535 and come after.
    p.install.write_file("T.QUE", rec('\xA5', 1) + rec('Z', 2) + rec('Z', -1) + rec('a', 300));
    Kit kit;
    kit.run(p, "2\\1\\0\\0\\T.QUE\\T.QUE\\0\\4\\N\\N\\0\\1\\1\\A\\A\\2\\2\\A\\I\\0\\N");
    EXPECT_EQ(kit.error, 0);
    EXPECT_EQ(p.install.read_file("T.QUE"), rec('Z', -1) + rec('Z', 2) + rec('a', 300) + rec('\xA5', 1));

    // Reals: NaN below every number, so a descending sort puts it last; -0 equals 0 (stable).
    double nan = std::numeric_limits<double>::quiet_NaN();
    // The zeros differ in their bits but compare equal, so 0002 stays ahead of 0003. NaN needs a
    // fixed place because ordinary comparisons with it are false, which would leave a sort without
    // a consistent order; here it falls even behind minus infinity.
    p.install.write_file("R.QUE", waiter_rank(nan, "0001") + waiter_rank(-0.0, "0002") + waiter_rank(0, "0003") +
                                      waiter_rank(-std::numeric_limits<double>::infinity(), "0004") +
                                      waiter_rank(2, "0005"));
    kit.run(p, "2\\1\\0\\0\\R.QUE\\R.QUE\\0\\14\\N\\N\\0\\1\\08\\D\\D\\0\\N");
    EXPECT_EQ(kit.error, 0);
    EXPECT_EQ(codes_of(p.install.read_file("R.QUE"), 14, 8, 4),
              (std::vector<std::string>{"0005", "0002", "0003", "0004", "0001"}));
}

TEST(SortKit, ARecordCountAbove32767ComesBackNegative) {
    FakePlatform p;
    std::string file;
    for (int i = 0; i < 40000; ++i) file += (i % 2 ? "b" : "a");
    p.install.write_file("C.QUE", file);
    Kit kit;
    kit.run(p, "2\\1\\0\\0\\C.QUE\\C.QUE\\0\\1\\N\\N\\0\\1\\1\\A\\A\\0\\N");
    EXPECT_EQ(kit.error, 0);
    // The count keeps its low 16 bits: 40000 - 65536 = -25536. The error is still 0, so a negative
    // count does not mean that the sort failed.
    EXPECT_EQ(kit.count, static_cast<std::int16_t>(40000 - 65536));
    EXPECT_EQ(p.install.read_file("C.QUE"), std::string(20000, 'a') + std::string(20000, 'b'));
}

// The rankings print equal figures in the order of the statistics file, so ties must keep that
// order however many records there are, well past the few that any sort handles by insertion.
TEST(SortKit, TiesKeepTheirFileOrderInAFullSizeFile) {
    FakePlatform p;
    constexpr int RECORDS = 3000;
    std::string file;
    for (int i = 0; i < RECORDS; ++i) {
        char code[6];
        std::snprintf(code, sizeof code, "%05d", i);
        // Units cycle through 0, 1 and 2, which gives three groups of 1000 equal records each,
        // spread evenly over the file.
        file += plu_rank('A', i % 3, code);
    }
    p.install.write_file("100VXP.QUE", file);
    Kit kit;
    kit.run(p, PLU_FOOD_FIRST);
    EXPECT_EQ(kit.error, 0);
    // Units down: the codes with 2 units, then 1, then 0, each run in the file's order.
    std::vector<std::string> expected;
    // Records with a given number of units are those where i % 3 equals it, so each run starts at
    // i = units and goes up by 3: 00002, 00005 and so on come first.
    for (int units = 2; units >= 0; --units)
        for (int i = units; i < RECORDS; i += 3) {
            char code[6];
            std::snprintf(code, sizeof code, "%05d", i);
            expected.push_back(code);
        }
    EXPECT_EQ(codes_of(p.install.read_file("100VXP.QUE"), 16, 9, 5), expected);
}

TEST(SortKit, AnOutputOfAnotherNameLeavesTheInputAlone) {
    FakePlatform p;
    std::string input = plu_rank('B', 1, "20001") + plu_rank('A', 1, "10001");
    p.install.write_file("IN.QUE", input);
    Kit kit;
    kit.run(p, "2\\1\\0\\0\\IN.QUE\\OUT.QUE\\0\\16\\N\\N\\0\\1\\1\\A\\A\\0\\N");
    EXPECT_EQ(kit.error, 0);
    EXPECT_EQ(p.install.read_file("IN.QUE"), input);
    EXPECT_EQ(p.install.read_file("OUT.QUE"), plu_rank('A', 1, "10001") + plu_rank('B', 1, "20001"));
}

TEST(SortKit, EveryFailureLeavesTheInputAsItWasAndNoTemporaryFile) {
    // The input is unsorted and contains a gap record, so either a sort or a deletion that took
    // effect would alter it.
    const std::string input = plu_rank('B', 1, "20001") + std::string(16, '\0') + plu_rank('A', 1, "10001");
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> arrange;
        std::string parameters;
        std::int16_t expected;
    };
    // Each arrange step runs after the standard input is written and may replace it: the partial
    // record case makes the file 48 + 3 = 51 bytes, not a multiple of 16. The last two cases name
    // other files in the parameters, while 100VXP.QUE stays beside them as a witness.
    const std::vector<Case> cases = {
        {"disk full while writing", [](FakePlatform& p) { p.files.fail_write(1, errors::DISK_FULL); },
         PLU_FOOD_FIRST, errors::DISK_FULL},
        {"rename refused", [](FakePlatform& p) { p.files.rename_error = errors::PERMISSION_DENIED; },
         PLU_FOOD_FIRST, errors::PERMISSION_DENIED},
        {"partial last record",
         [&](FakePlatform& p) { p.install.write_file("100VXP.QUE", input + "xyz"); }, PLU_FOOD_FIRST,
         sort_errors::PARTIAL_RECORD},
        {"drive without a directory", [](FakePlatform&) {},
         "2\\1\\0\\0\\D:100VXP.QUE\\D:100VXP.QUE\\0\\16\\N\\N\\0\\1\\1\\A\\A\\0\\N", errors::DEVICE_UNAVAILABLE},
        {"input missing", [](FakePlatform&) {},
         "2\\1\\0\\0\\NOHAY.QUE\\NOHAY.QUE\\0\\16\\N\\N\\0\\1\\1\\A\\A\\0\\N", errors::FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        FakePlatform p;
        p.install.write_file("100VXP.QUE", input);
        c.arrange(p);
        // Read after arrange, so the comparison covers the file as the sort found it, including
        // the added "xyz".
        std::string before = p.install.read_file("100VXP.QUE");
        Kit kit;
        kit.run(p, c.parameters);
        EXPECT_EQ(kit.error, c.expected) << c.what;
        EXPECT_EQ(kit.count, 0) << c.what;
        EXPECT_EQ(p.install.read_file("100VXP.QUE"), before) << c.what;
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(p.install.program_dir()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"100VXP.QUE"}) << c.what;  // nothing left, nothing created
    }
}

}  // namespace
}  // namespace zevra
