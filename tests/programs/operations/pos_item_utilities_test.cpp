/*
 * Checks which item records count as PLU items and the two programs that work on them: one copies
 * names from POS-B into VTAPLU.QUE, the other lists items on the screen. The helpers item and plu
 * build raw records that are joined into files; a program then runs on a fake platform, and its
 * result is read back as file bytes or screen rows.
 */
#include <gtest/gtest.h>

#include "operations/item_file_lister.h"
#include "operations/plu_name_refresh.h"
#include "operations/pos_item_file.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

// Columns count from 1: type in 1 and 2, code in 3 to 7, long name in 23 to 46, short name in 47
// to 54.
std::string item(const std::string& type, const std::string& code, const std::string& long_name,
                 const std::string& short_name) {
    std::string r(128, 'x');  // bytes the programs never read hold something else than blanks
    put_text(r, 1, 2, type);
    put_text(r, 3, 5, code);
    put_text(r, 23, 24, long_name);
    put_text(r, 47, 8, short_name);
    return r;
}

// Old names and figures other than zero, so a refresh that changed more than the names would show.
// Status 255 marks a free record.
std::string plu(const std::string& code, std::uint8_t status = 1, double units = 7) {
    PluStatsRecord p;
    p.status = status;
    p.plu_code = code;
    p.plu_name = "VIEJO NOMBRE            ";
    p.short_name = "VIEJO   ";
    p.day_units = units;
    p.day_amount = 123.45;
    p.month_units[2] = 40;
    p.month_sale_days[2] = 9;
    return p.encode();
}

TEST(PosItemRule, TypeEighteenWithoutZeroInSecondAndThirdCharacter) {
    // Only "0" in the second or third place rules out a type 18 code: 10345 and 12045 fail, while
    // the blanks in "1  45" and the letters in A1B2C pass.
    struct Case { std::string type, code; bool plu; } cases[] = {
        {"18", "12345", true},  {"18", "10345", false}, {"18", "12045", false}, {"18", "00045", false},
        {"17", "12345", false}, {" 18", "12345", false}, {"18", "1  45", true}, {"\0\0", "12345", false},
        {"18", "A1B2C", true},  {"19", "12345", false},
    };
    for (auto& c : cases) {
        auto rec = PosItemRecord::decode(item(c.type, c.code, "N", "S"));
        EXPECT_EQ(rec.is_plu_item(), c.plu) << c.type << "/" << c.code;
    }
}

TEST(PluNameRefresh, CopiesTheFirstMatchingItemsNamesAndNothingElse) {
    FakePlatform p;
    // The first item has the right code but type 12, and two type 18 items share 12345, of which
    // the earlier must win.
    p.install.write_file("POS-B", item("12", "12345", "GRUPO", "G") +
                                      item("18", "12345", "SOPA DE TORTILLA", "SOPA") +
                                      item("18", "12345", "SEGUNDA SOPA", "SOPA2") +
                                      item("18", "20345", "NO ES PLU", "NO") +
                                      item("18", "22222", "CERVEZA CLARA", "CERVEZA"));
    // In order: a match, a free record, a code with "0" in second place, a code without an item,
    // and a match that shows the run goes on after skipping records.
    std::string before = plu("12345") + plu("22222", 255) + plu("20345") + plu("99999") + plu("22222");
    p.install.write_file("VTAPLU.QUE", before);
    EXPECT_EQ(p.run(plu_name_refresh_main), 0);
    std::string after = p.install.read_file("VTAPLU.QUE");
    ASSERT_EQ(after.size(), before.size());
    // Records count from 1 and take 270 bytes, so record 3 starts at offset 540. The size check
    // above keeps these offsets inside the file.
    auto rec = [&](const std::string& s, int n) { return s.substr(static_cast<std::size_t>(n - 1) * 270, 270); };

    // Record 1: the names of the first PLU item with its code; bytes outside 7-38 as they were.
    EXPECT_EQ(get_text(rec(after, 1), 7, 24), "SOPA DE TORTILLA        ");
    EXPECT_EQ(get_text(rec(after, 1), 31, 8), "SOPA    ");
    EXPECT_EQ(rec(after, 1).substr(0, 6), rec(before, 1).substr(0, 6));
    EXPECT_EQ(rec(after, 1).substr(38), rec(before, 1).substr(38));
    // A free record is skipped even when its code matches; a code with "0" in second place is
    // never a PLU item; a code without an item is not written.
    EXPECT_EQ(rec(after, 2), rec(before, 2));
    EXPECT_EQ(rec(after, 3), rec(before, 3));
    EXPECT_EQ(rec(after, 4), rec(before, 4));
    EXPECT_EQ(get_text(rec(after, 5), 7, 24), "CERVEZA CLARA           ");
    EXPECT_EQ(rec(after, 5).substr(38), rec(before, 5).substr(38));

    // The progress figure of the last record.
    EXPECT_EQ(p.row(23, 70, 76), "100.00%");
}

TEST(PluNameRefresh, MissingFilesAreCreatedEmptyAndNothingIsWritten) {
    FakePlatform p;
    EXPECT_EQ(p.run(plu_name_refresh_main), 0);
    EXPECT_TRUE(std::filesystem::exists(p.install.file("POS-B")));
    EXPECT_EQ(std::filesystem::file_size(p.install.file("VTAPLU.QUE")), 0u);

    // Sales records without any items: the old names stay and are not blanked.
    FakePlatform q;
    std::string stats = plu("12345");
    q.install.write_file("VTAPLU.QUE", stats);
    EXPECT_EQ(q.run(plu_name_refresh_main), 0);
    EXPECT_EQ(q.install.read_file("VTAPLU.QUE"), stats);
}

TEST(ItemFileLister, OneItemPerKeyLowerCaseGoesOnUpperCaseStops) {
    FakePlatform p;
    p.install.write_file("POS-B", item("18", "12345", "SOPA DE TORTILLA", "SOPA") +
                                      item("17", "11111", "OTRO TIPO", "X") +
                                      item("18", "22222", "CERVEZA CLARA", "CERVEZA") +
                                      item("18", "33333", "NUNCA SE VE", "NO"));
    // One key for each item listed: "c" after 12345 goes on, "C" after 22222 stops before 33333.
    // The type 17 record takes neither a row nor a key.
    p.keyboard.type("cC");
    EXPECT_EQ(p.run(item_file_lister_main), 0);
    EXPECT_EQ(p.row(1, 1, 53), "PLU:12345 NLAR:SOPA DE TORTILLA         NCOR:SOPA    ");
    EXPECT_EQ(p.row(2, 1, 53), "PLU:22222 NLAR:CERVEZA CLARA            NCOR:CERVEZA ");
    EXPECT_EQ(p.row(3), std::string(80, ' '));
    EXPECT_EQ(p.keyboard.remaining(), 0u);
}

TEST(ItemFileLister, EndOfFileEndsTheListingAndTheScreenScrollsLikeAConsole) {
    FakePlatform p;
    std::string items;
    // Codes run from 11100 to 11129, with "1" in second and third place, so all 30 count as PLU
    // items.
    for (int i = 0; i < 30; ++i) items += item("18", "1" + std::to_string(1100 + i), "PLATO " + std::to_string(i), "P");
    p.install.write_file("POS-B", items);
    for (int i = 0; i < 30; ++i) p.keyboard.type(" ");
    EXPECT_EQ(p.run(item_file_lister_main), 0);
    // 30 lines in a 24-row region: the last item stands on row 23 with the cursor below it.
    EXPECT_EQ(p.row(23, 1, 9), "PLU:11129");
    // Rows 1 to 23 hold the last 23 of the 30 items; the first seven, 11100 to 11106, have
    // scrolled off.
    EXPECT_EQ(p.row(1, 1, 9), "PLU:11107");

    FakePlatform empty;
    EXPECT_EQ(empty.run(item_file_lister_main), 0);
    EXPECT_EQ(empty.row(1), std::string(80, ' '));
}

// Started from a prompt on the bottom row, below the scrolling region: the listing makes room
// as a console does, the prompt's line moving up with the items under it.
TEST(ItemFileLister, FromThePromptOnTheBottomRowTheItemsScrollUpUnderIt) {
    FakePlatform p;
    p.install.write_file("POS-B", item("18", "12345", "SOPA DE TORTILLA", "SOPA") +
                                      item("18", "22222", "CERVEZA CLARA", "CERVEZA"));
    p.screen.locate(24, 1);
    p.screen.write("C:\\TOLZVR>LSTZVR");
    p.screen.locate(25, 1);
    p.keyboard.type(" C");
    EXPECT_EQ(p.run(item_file_lister_main), 0);
    // Written on row 24, the prompt ends on row 21: the screen moved up three lines to fit two
    // items and an empty row below them.
    EXPECT_EQ(p.row(21, 1, 16), "C:\\TOLZVR>LSTZVR");
    EXPECT_EQ(p.row(22, 1, 9), "PLU:12345");
    EXPECT_EQ(p.row(23, 1, 9), "PLU:22222");
    EXPECT_EQ(p.row(24), std::string(80, ' '));
    EXPECT_EQ(p.row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace zevra
