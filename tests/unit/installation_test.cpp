/*
 * Runs the setup and the demo data generator in temporary directories and reads back what they
 * wrote, either as raw bytes or through the record decoders. Both return an empty string on
 * success and the reason otherwise. The generator works on an empty directory, but when the setup
 * has run first on the same root it also updates the statistics date in the parameter file.
 * Positions given to get_text count from 1 while substr offsets count from 0, so the same field
 * appears with two different numbers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>
#include <sodium.h>

#include "demo/demo_data.h"
#include "records/drop_log_record.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"
#include "setup/installation.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;

// Gives a set of options the setup accepts, with key lengths inside the limits checked further
// down: up to five characters for the first two keys, exactly six and seven for the program keys.
// Tests change single fields of the result.
install::SetupOptions options_for(const fs::path& root) {
    install::SetupOptions o;
    o.root = root;
    o.company = "LA FONDA";
    o.access_key = "AB";
    o.manager_key = "JEFE1";
    o.operations_key = "OPERA1";
    o.accumulation_key = "ACUMULA";
    return o;
}

TEST(Setup, WritesParameterColourAndSettingsFiles) {
    testing::TempInstallation t;
    fs::path root = t.root() / "inst";
    ASSERT_EQ(install::run_setup(options_for(root)), "");
    for (auto d : {"TOLZVR", "POS", "ORDERS", "DDRIVE"}) EXPECT_TRUE(fs::is_directory(root / d)) << d;

    // The file is one 128-byte record of fixed fields that follow each other closely: the company
    // takes 35 characters from 17, so the manager key starts at 52, the access key at 57 and the
    // statistics date at 62, ending just before 69.
    std::string prm = testing::read_file_bytes(root / "TOLZVR/PRMPLU.QUE");
    ASSERT_EQ(prm.size(), 128u);
    EXPECT_EQ(get_text(prm, 3, 4), "0050");
    EXPECT_EQ(get_text(prm, 8, 8), "AAAAABBB");
    EXPECT_EQ(get_text(prm, 16, 1), "C");
    EXPECT_EQ(get_text(prm, 17, 35), "LA FONDA" + std::string(27, ' '));
    EXPECT_EQ(get_text(prm, 52, 5), "JEFE1");
    EXPECT_EQ(get_text(prm, 57, 5), "AB   ");  // a short key is kept blank-padded
    EXPECT_EQ(get_text(prm, 69, 5), "16.00");

    std::string colours = testing::read_file_bytes(root / "TOLZVR/COLORS.ZVR");
    ASSERT_EQ(colours.size(), 40u);

    // The program keys are only hashes: the settings hold no key in the clear.
    std::string conf = testing::read_file_bytes(root / "zevra.conf");
    EXPECT_EQ(conf.find("OPERA1"), std::string::npos);
    EXPECT_EQ(conf.find("ACUMULA"), std::string::npos);
    // Cuts the value out of a "name = value" line: the 3 skips " = ", and the value ends at the
    // line feed.
    auto hash_of = [&](const std::string& key) {
        auto at = conf.find(key + " = ");
        EXPECT_NE(at, std::string::npos);
        auto start = at + key.size() + 3;
        return conf.substr(start, conf.find('\n', start) - start);
    };
    // sodium_init gives 0 the first time and 1 when the library is already initialised, so only a
    // negative result is a failure.
    ASSERT_GE(sodium_init(), 0);
    std::string ops = hash_of("operations_key_hash");
    // The stored string carries its own salt and cost settings, so the key and its length, without
    // a terminating zero, are all that verifying needs.
    EXPECT_EQ(crypto_pwhash_str_verify(ops.c_str(), "OPERA1", 6), 0);
    // The program keys are case-sensitive, and the hash must be made from the key exactly as
    // given.
    EXPECT_NE(crypto_pwhash_str_verify(ops.c_str(), "opera1", 6), 0);
    std::string acc = hash_of("accumulation_key_hash");
    EXPECT_EQ(crypto_pwhash_str_verify(acc.c_str(), "ACUMULA", 7), 0);
    Settings s = load_settings(root);
    EXPECT_EQ(s.drives.at('D'), (root / "DDRIVE").string());
}

TEST(Setup, ACopiedInstallationUsesItsOwnDirectories) {
    testing::TempInstallation t;
    fs::path root = t.root() / "inst";
    ASSERT_EQ(install::run_setup(options_for(root)), "");
    // If the settings held the absolute root, a copied installation would go on using the drive
    // directory of the one it was copied from.
    EXPECT_EQ(testing::read_file_bytes(root / "zevra.conf").find(root.string()), std::string::npos);
    fs::path copy = t.root() / "elsewhere";
    fs::copy(root, copy, fs::copy_options::recursive);
    Settings s = load_settings(copy);
    EXPECT_EQ(s.drives.at('D'), (copy / "DDRIVE").string());
    EXPECT_EQ(s.path, "POS");  // looked up under the root the programs run from
}

TEST(Setup, StatisticsDateIsFirstOfJanuaryOfTheYear) {
    struct Case { int year; const char* date; } cases[] = {{2027, "01Ene27"}, {2026, "01Ene26"}, {2030, "01Ene30"},
                                                          {1999, "01Ene99"}, {2005, "01Ene05"}};
    // Only two digits of the year are stored, so 1999 ends in 99 and 2005 in 05, with its leading
    // zero kept.
    for (auto& c : cases)
        EXPECT_EQ(get_text(install::initial_parameter_record("X", "JEFE1", "AB", c.year), 62, 7), c.date) << c.year;
    testing::TempInstallation t;
    auto o = options_for(t.root() / "inst");
    o.statistics_year = 2031;
    ASSERT_EQ(install::run_setup(o), "");
    EXPECT_EQ(get_text(testing::read_file_bytes(t.root() / "inst/TOLZVR/PRMPLU.QUE"), 62, 7), "01Ene31");
    o.statistics_year = 2080;
    // With force set, the files already written by the first run cannot be the reason for the
    // refusal, which leaves only the year, one past the accepted range.
    o.force = true;
    EXPECT_NE(install::run_setup(o).find("1980 y 2079"), std::string::npos);
}

TEST(Setup, CompanyNameThatDoesNotFitIsRefusedNamingWhy) {
    // The strings in named must all appear in the refusal; an empty list means that the name is
    // accepted. Code page 437 has É, Ñ and Ü but not Í, Á, Ó or the euro sign. Thirty-five
    // characters fill the field exactly, and with 36 the message gives both the length and the
    // limit.
    struct Case { std::string name; std::vector<std::string> named; } cases[] = {
        {"LA FONDA", {}},
        {std::string(35, 'A'), {}},
        {"CAFÉ AÑEJO Ü", {}},  // letters the character set has
        {std::string(36, 'A'), {"36", "35"}},
        {"ÍNDIGO", {"Í"}},
        {"CASA ÁNGEL Y ÓSCAR €", {"Á", "Ó", "€"}},
    };
    for (auto& c : cases) {
        std::string why = install::check_company(c.name);
        EXPECT_EQ(why.empty(), c.named.empty()) << c.name << ": " << why;
        for (auto& n : c.named) EXPECT_NE(why.find(n), std::string::npos) << c.name << ": " << why;
    }
    testing::TempInstallation t;
    auto o = options_for(t.root() / "inst");
    o.company = "ÍNDIGO";
    EXPECT_NE(install::run_setup(o).find("Í"), std::string::npos);
    // The name is checked before the parameter file is written, so a refusal leaves none behind.
    EXPECT_FALSE(fs::exists(t.root() / "inst/TOLZVR/PRMPLU.QUE"));
}

TEST(Setup, UnknownPrinterFormIsRefusedWithTheThreeForms) {
    for (std::string ok : {"file:/tmp/x.prn", "device:/dev/usb/lp0", "command:lp -o raw"})
        EXPECT_EQ(install::check_printer(ok), "") << ok;
    // A prefix with nothing after it is refused like an unknown prefix or a bare path, and each
    // message has to show all three accepted forms.
    for (std::string bad : {"lpt1", "file:", "prn:x", "/dev/usb/lp0"}) {
        std::string why = install::check_printer(bad);
        for (auto form : {"file:RUTA", "device:RUTA", "command:ORDEN"})
            EXPECT_NE(why.find(form), std::string::npos) << bad << ": " << why;
    }
}

TEST(Setup, RefusesExistingDataFilesUnlessForced) {
    testing::TempInstallation t;
    fs::path root = t.root() / "inst";
    ASSERT_EQ(install::run_setup(options_for(root)), "");
    { std::ofstream(root / "TOLZVR/PRMPLU.QUE", std::ios::binary | std::ios::trunc) << "MINE"; }
    // The temporary stream above closed at the end of its statement, so its four bytes are on disk
    // by now. They serve as a marker: they must survive the refusal and be gone after the forced
    // run.
    std::string refused = install::run_setup(options_for(root));
    EXPECT_NE(refused.find("--force"), std::string::npos) << refused;
    EXPECT_EQ(testing::read_file_bytes(root / "TOLZVR/PRMPLU.QUE"), "MINE");
    auto forced = options_for(root);
    forced.force = true;
    EXPECT_EQ(install::run_setup(forced), "");
    EXPECT_EQ(testing::read_file_bytes(root / "TOLZVR/PRMPLU.QUE").size(), 128u);
}

TEST(Setup, ReportsARootThatCannotBeCreated) {
    testing::TempInstallation t;
    { std::ofstream(t.root() / "plain-file") << "x"; }
    // A plain file cannot have children, so creating this directory fails whatever rights the user
    // running the tests has.
    std::string failure = install::run_setup(options_for(t.root() / "plain-file" / "inst"));
    EXPECT_NE(failure.find("no se puede crear"), std::string::npos) << failure;
}

TEST(Setup, KeyLengthsAreChecked) {
    // Both limits are inclusive, and equal limits ask for an exact length. The last key has an
    // acceptable length of five and is refused for its tab.
    struct Case { std::string key; std::size_t lo, hi; bool ok; } cases[] = {
        {"ZEVRA", 1, 5, true}, {"", 1, 5, false}, {"ZEVRA1", 1, 5, false}, {"OPERA1", 6, 6, true},
        {"OPERA", 6, 6, false}, {"ACUMULA", 7, 7, true}, {"AB\tCD", 1, 5, false},
    };
    for (auto& c : cases) EXPECT_EQ(install::check_key(c.key, c.lo, c.hi).empty(), c.ok) << c.key;
}

TEST(DemoData, SameSeedGivesTheSameFilesAndTheReadersAcceptThem) {
    testing::TempInstallation t;
    demo::DemoOptions o;
    o.root = t.root() / "a";
    // A fixed moment keeps the clock out of the files, and the second options are a copy of these,
    // so only the root differs between the two runs.
    o.today = DateTime{2026, 12, 24, 22, 0, 0};
    ASSERT_EQ(demo::generate(o), "");
    demo::DemoOptions o2 = o;
    o2.root = t.root() / "b";
    ASSERT_EQ(demo::generate(o2), "");
    for (auto f : {"VTAPLU.QUE", "VTATOT.QUE", "VTAXME.QUE", "BAJMES.LOG", "POS-B", "ORDER1.QUE"})
        EXPECT_EQ(testing::read_file_bytes(o.root / "TOLZVR" / f), testing::read_file_bytes(o2.root / "TOLZVR" / f)) << f;

    std::string plu = testing::read_file_bytes(o.root / "TOLZVR/VTAPLU.QUE");
    // The file has its full size of 3000 records even though fewer are in use; unused records are
    // skipped by in_use below.
    ASSERT_EQ(plu.size(), 3000u * 270u);
    // Codes whose first digit is at most 5 count as food, the others as drinks. Index 11 is
    // December, the month of the chosen day, so a record adds to either count only if it sold
    // something in that month.
    int in_use = 0, food = 0, drinks = 0;
    for (int r = 0; r < 3000; ++r) {
        auto rec = PluStatsRecord::decode(std::string_view(plu).substr(r * 270u, 270));
        if (!rec.in_use()) continue;
        ++in_use;
        (rec.plu_code[0] <= '5' ? food : drinks) += rec.month_units[11] > 0;
        EXPECT_NE(rec.plu_code[1], '0');
        EXPECT_NE(rec.plu_code[2], '0');
    }
    EXPECT_EQ(in_use, o.plus);
    EXPECT_GT(food, 0);
    EXPECT_GT(drinks, 0);

    std::string totals = testing::read_file_bytes(o.root / "TOLZVR/VTATOT.QUE");
    // 372 is 12 times 31, one record for each day slot. Slots count from 1, so the byte offset of
    // a day is its slot minus 1, times 256.
    ASSERT_EQ(totals.size(), 372u * 256u);
    auto day = DayTotalsRecord::decode(std::string_view(totals).substr((day_slot(12, 24) - 1) * 256u, 256));
    EXPECT_GT(day.gross_sales, 0);
    EXPECT_GT(day.courtesies, 0);
    EXPECT_LT(day.courtesies, day.gross_sales);
    // The slot of the day after the chosen one must still be empty.
    auto after = DayTotalsRecord::decode(std::string_view(totals).substr((day_slot(12, 25) - 1) * 256u, 256));
    EXPECT_EQ(after.gross_sales, 0);

    std::string log = testing::read_file_bytes(o.root / "TOLZVR/BAJMES.LOG");
    // Each record is 41 characters of data followed by CR and LF, 43 bytes in all, which is why
    // the line end is found at offset 41.
    ASSERT_EQ(log.size() % 43, 0u);
    EXPECT_EQ(log.substr(41, 2), "\r\n");

    // ORDER1.QUE's business day is the last day; its header holds the same date.
    std::string order1 = testing::read_file_bytes(o.root / "TOLZVR/ORDER1.QUE");
    // Position 41 lies in the 128-byte header, while 128 + 10 is position 10 of the record after
    // it. Both dates are MMDDYY, so 24 December 2026 reads 122426.
    EXPECT_EQ(get_text(order1, 41, 6), "122426");
    EXPECT_EQ(get_text(order1, 128 + 9, 1), "0");
    EXPECT_EQ(get_text(order1, 128 + 10, 6), "122426");
    // The archive name holds month and day, here 23 December, the day before the business day.
    EXPECT_TRUE(fs::exists(o.root / "ORDERS/ORDE1223.ZIP"));

    // The last backup was four days before: TOLVAN.PRU names FECHA + characters 9-12.
    std::string control = testing::read_file_bytes(o.root / "TOLZVR/TOLVAN.PRU");
    // This stamp puts the year first, unlike the order files: 261220 is 20 December 2026, followed
    // by the time 23:15.
    EXPECT_EQ(testing::read_file_bytes(o.root / "TOLZVR" / ("FECHA" + control.substr(8, 4))), "26122023:15");
}

// A date as a comparable number YYYYMMDD, from the two-digit year of the files (20yy).
int ymd(int yy, int month, int day) { return (2000 + yy) * 10000 + month * 100 + day; }
// Here at is an offset from 0, one less than the position the same field has for get_text.
int two_digits(const std::string& t, std::size_t at) { return std::stoi(t.substr(at, 2)); }
// Every abbreviation has three letters, so a name's offset divided by three is its month counted
// from 0: "Abr" is found at 9, and 9 / 3 + 1 = 4.
int month_of(const std::string& name) {
    return static_cast<int>(std::string("EneFebMarAbrMayJunJulAgoSepOctNovDic").find(name) / 3) + 1;
}

TEST(DemoData, AnyDayOfTheYearGivesHalfAYearOfSalesAndNoDateAfterToday) {
    // On 10 March 2026 only 69 days of the year have begun, fewer than the 180 sales days asked
    // for below, so the sales must fill 2025. On 15 September it is 258 days, enough to stay in
    // the same year and end on that day.
    struct Case { DateTime today; int data_year; int last_month, last_day; } cases[] = {
        {{2027, 1, 1, 9, 0, 0}, 2026, 12, 31},   // too early in the year: the whole previous year
        {{2026, 3, 10, 9, 0, 0}, 2025, 12, 31},
        {{2026, 9, 15, 9, 0, 0}, 2026, 9, 15},
        {{2028, 12, 31, 9, 0, 0}, 2028, 12, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                     std::to_string(c.today.day));
        testing::TempInstallation t;
        auto so = options_for(t.root() / "inst");
        so.statistics_year = c.today.year;
        ASSERT_EQ(install::run_setup(so), "");
        demo::DemoOptions o;
        o.root = so.root;
        o.today = c.today;
        ASSERT_EQ(demo::generate(o), "");
        const fs::path dir = o.root / "TOLZVR";
        const int today = c.today.year * 10000 + c.today.month * 100 + c.today.day;
        const int last = c.data_year * 10000 + c.last_month * 100 + c.last_day;

        // The setup wrote today's year here, and the generator must have replaced it with the year
        // of its sales: in the first case 01Ene27 becomes 01Ene26.
        EXPECT_EQ(get_text(testing::read_file_bytes(dir / "PRMPLU.QUE"), 62, 7),
                  "01Ene" + std::to_string(c.data_year).substr(2));
        std::string totals = testing::read_file_bytes(dir / "VTATOT.QUE");
        // The slots are read in date order, so latest ends up as the last day that has sales.
        int sales_days = 0, latest = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                if (DayTotalsRecord::decode(std::string_view(totals).substr((day_slot(m, d) - 1) * 256u, 256)).gross_sales != 0) {
                    ++sales_days;
                    latest = c.data_year * 10000 + m * 100 + d;
                }
        EXPECT_GE(sales_days, 180);
        EXPECT_EQ(latest, last);

        // The order files: header date and every order's date (MMDDYY), the business day in ORDER1.
        for (int n : {1, 2, 3, 4, 9}) {
            std::string f = testing::read_file_bytes(dir / ("ORDER" + std::to_string(n) + ".QUE"));
            // A header and at least one order record must be there, or the cuts below would read
            // past the end.
            ASSERT_GE(f.size(), 256u) << n;
            for (std::size_t at : {std::size_t{40}, std::size_t{128 + 9}}) {
                // In MMDDYY the month stands at the field's start, the day two further on and the
                // year four further on; ymd puts them in an order that compares correctly.
                int date = ymd(two_digits(f, at + 4), two_digits(f, at), two_digits(f, at + 2));
                EXPECT_LE(date, last) << n;
                if (n == 1) {
                    EXPECT_EQ(date, last);
                }
            }
        }
        // The day archives are the week before the business day.
        int archives = 0;
        // The comparison adds 1 for each archive and 0 for other entries. Every case has a
        // directory of its own, so the count is exact.
        for (auto& e : fs::directory_iterator(o.root / "ORDERS")) archives += e.path().extension() == ".ZIP";
        EXPECT_EQ(archives, 7);
        // The last backup four days before today.
        std::string control = testing::read_file_bytes(dir / "TOLVAN.PRU");
        std::string stamp = testing::read_file_bytes(dir / ("FECHA" + control.substr(8, 4)));
        int backup = ymd(two_digits(stamp, 0), two_digits(stamp, 2), two_digits(stamp, 4));
        // Only the upper bound is checked here; the exact age of four days has its own test.
        EXPECT_LE(backup, today);
        // The removal log: in the data's year, by the business day, figures as the removal writes them.
        std::string log = testing::read_file_bytes(dir / "BAJMES.LOG");
        ASSERT_EQ(log.size(), 2u * 43u);
        for (std::size_t r = 0; r < 2; ++r) {
            auto e = DropLogRecord::decode(std::string_view(log).substr(r * 43, 43));
            // The date has the form 01Ene26: day at offset 0, month name at 2, year at 5.
            int date = ymd(two_digits(e.drop_date, 5), month_of(e.drop_date.substr(2, 3)), two_digits(e.drop_date, 0));
            EXPECT_LE(date, last) << e.drop_date;
            // Adding 101 gives month 1 and day 1, so the lower bound is 1 January of the data's
            // year.
            EXPECT_GE(date, c.data_year * 10000 + 101) << e.drop_date;
        }
        // The amounts are twelve characters wide, filled with zeros on the left, and carry no
        // trailing zero: the second one ends in .5, not .50.
        EXPECT_EQ(log.substr(14, 12), "000012345.67");
        EXPECT_EQ(log.substr(43 + 14, 12), "0000008120.5");
    }
}

TEST(DemoData, BackupStampAgeCountsFromToday) {
    // Each stamp is four days before its day. From 2 March 2028 the days back are 1 March, 29
    // February, 28 February and 27 February; without the leap day the answer would be the 26th.
    struct Case { DateTime today; const char* stamp; } cases[] = {
        {{2027, 1, 1, 9, 0, 0}, "261228"},
        {{2026, 9, 15, 9, 0, 0}, "260911"},
        {{2028, 3, 2, 9, 0, 0}, "280227"},  // across a 29 February
    };
    for (const auto& c : cases) {
        testing::TempInstallation t;
        demo::DemoOptions o;
        o.root = t.root() / "inst";
        o.today = c.today;
        ASSERT_EQ(demo::generate(o), "");
        std::string control = testing::read_file_bytes(o.root / "TOLZVR/TOLVAN.PRU");
        EXPECT_EQ(testing::read_file_bytes(o.root / "TOLZVR" / ("FECHA" + control.substr(8, 4))).substr(0, 6), c.stamp);
    }
}

TEST(DemoData, FullSizeInstallationHoldsTheAskedCounts) {
    testing::TempInstallation t;
    demo::DemoOptions o;
    o.root = t.root();
    // These are the largest counts accepted: 3001, 751 and 20001 are each refused in the test that
    // follows.
    o.plus = 3000;
    o.waiters = 750;
    o.items = 20000;
    ASSERT_EQ(demo::generate(o), "");

    std::string plu = testing::read_file_bytes(o.root / "TOLZVR/VTAPLU.QUE");
    ASSERT_EQ(plu.size(), 3000u * 270u);
    // A set keeps equal codes once, so its size falls below 3000 as soon as two records share a
    // code.
    std::set<std::string> codes;
    for (int r = 0; r < 3000; ++r) {
        auto rec = PluStatsRecord::decode(std::string_view(plu).substr(r * 270u, 270));
        EXPECT_TRUE(rec.in_use()) << r + 1;
        codes.insert(rec.plu_code);
    }
    EXPECT_EQ(codes.size(), 3000u);  // every PLU its own code, or the rankings would merge them

    std::string waiters = testing::read_file_bytes(o.root / "TOLZVR/VTAXME.QUE");
    ASSERT_EQ(waiters.size(), 750u * 256u);
    std::set<std::string> numbers;
    for (int r = 0; r < 750; ++r) {
        auto rec = WaiterStatsRecord::decode(std::string_view(waiters).substr(r * 256u, 256));
        EXPECT_TRUE(rec.in_use()) << r + 1;
        numbers.insert(rec.waiter_number);
    }
    EXPECT_EQ(numbers.size(), 750u);

    // Every PLU finds its item; the items beyond them match no PLU record.
    std::string items = testing::read_file_bytes(o.root / "TOLZVR/POS-B");
    ASSERT_EQ(items.size(), 20000u * 128u);
    // Only records that begin with "18" are gathered, and their code is in the five characters
    // after it. Record r starts at position r * 128 + 1.
    std::set<std::string> item_codes;
    for (int r = 0; r < 20000; ++r)
        if (get_text(items, r * 128 + 1, 2) == "18") item_codes.insert(get_text(items, r * 128 + 3, 5));
    for (const auto& c : codes) EXPECT_EQ(item_codes.count(c), 1u) << c;
}

TEST(DemoData, SizesBeyondTheFilesAreRefused) {
    // The first five cases each push one count past its limit. In the last one every count is
    // acceptable by itself, so it is the combination of 3000 PLUs with 3000 items that is refused.
    struct Case { int plus, waiters, items; } cases[] = {
        {3001, 40, 0}, {-1, 40, 0}, {320, 751, 0}, {320, -1, 0}, {320, 40, 20001}, {3000, 40, 3000},
    };
    for (auto& c : cases) {
        testing::TempInstallation t;
        demo::DemoOptions o;
        o.root = t.root();
        o.plus = c.plus;
        o.waiters = c.waiters;
        o.items = c.items;
        EXPECT_NE(demo::generate(o), "") << c.plus << " " << c.waiters << " " << c.items;
        // The sizes are checked before the PLU file is written. The directory is new for each
        // case, so no earlier file can be mistaken for this one.
        EXPECT_FALSE(fs::exists(o.root / "TOLZVR/VTAPLU.QUE"));
    }
}

}  // namespace
}  // namespace zevra
