#include <gtest/gtest.h>

#include <fstream>
#include <sodium.h>

#include "demo/demo_data.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"
#include "setup/installation.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;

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
    auto hash_of = [&](const std::string& key) {
        auto at = conf.find(key + " = ");
        EXPECT_NE(at, std::string::npos);
        auto start = at + key.size() + 3;
        return conf.substr(start, conf.find('\n', start) - start);
    };
    ASSERT_GE(sodium_init(), 0);
    std::string ops = hash_of("operations_key_hash");
    EXPECT_EQ(crypto_pwhash_str_verify(ops.c_str(), "OPERA1", 6), 0);
    EXPECT_NE(crypto_pwhash_str_verify(ops.c_str(), "opera1", 6), 0);
    std::string acc = hash_of("accumulation_key_hash");
    EXPECT_EQ(crypto_pwhash_str_verify(acc.c_str(), "ACUMULA", 7), 0);
    Settings s = parse_settings(conf, "zevra.conf");
    EXPECT_EQ(s.drives.at('D'), (root / "DDRIVE").string());
}

TEST(Setup, RefusesExistingDataFilesUnlessForced) {
    testing::TempInstallation t;
    fs::path root = t.root() / "inst";
    ASSERT_EQ(install::run_setup(options_for(root)), "");
    { std::ofstream(root / "TOLZVR/PRMPLU.QUE", std::ios::binary | std::ios::trunc) << "MINE"; }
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
    std::string failure = install::run_setup(options_for(t.root() / "plain-file" / "inst"));
    EXPECT_NE(failure.find("no se puede crear"), std::string::npos) << failure;
}

TEST(Setup, KeyLengthsAreChecked) {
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
    o.until = DateTime{2026, 12, 24, 22, 0, 0};
    ASSERT_EQ(demo::generate(o), "");
    demo::DemoOptions o2 = o;
    o2.root = t.root() / "b";
    ASSERT_EQ(demo::generate(o2), "");
    for (auto f : {"VTAPLU.QUE", "VTATOT.QUE", "VTAXME.QUE", "BAJMES.LOG", "POS-B", "ORDER1.QUE"})
        EXPECT_EQ(testing::read_file_bytes(o.root / "TOLZVR" / f), testing::read_file_bytes(o2.root / "TOLZVR" / f)) << f;

    std::string plu = testing::read_file_bytes(o.root / "TOLZVR/VTAPLU.QUE");
    ASSERT_EQ(plu.size(), 3000u * 270u);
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
    ASSERT_EQ(totals.size(), 372u * 256u);
    auto day = DayTotalsRecord::decode(std::string_view(totals).substr((day_slot(12, 24) - 1) * 256u, 256));
    EXPECT_GT(day.gross_sales, 0);
    EXPECT_GT(day.courtesies, 0);
    EXPECT_LT(day.courtesies, day.gross_sales);
    auto after = DayTotalsRecord::decode(std::string_view(totals).substr((day_slot(12, 25) - 1) * 256u, 256));
    EXPECT_EQ(after.gross_sales, 0);

    std::string log = testing::read_file_bytes(o.root / "TOLZVR/BAJMES.LOG");
    ASSERT_EQ(log.size() % 43, 0u);
    EXPECT_EQ(log.substr(41, 2), "\r\n");

    // ORDER1.QUE's business day is the last day; its header holds the same date.
    std::string order1 = testing::read_file_bytes(o.root / "TOLZVR/ORDER1.QUE");
    EXPECT_EQ(get_text(order1, 41, 6), "122426");
    EXPECT_EQ(get_text(order1, 128 + 9, 1), "0");
    EXPECT_EQ(get_text(order1, 128 + 10, 6), "122426");
    EXPECT_TRUE(fs::exists(o.root / "ORDERS/ORDE1223.ZIP"));

    // The last backup was four days before: TOLVAN.PRU names FECHA + characters 9-12.
    std::string control = testing::read_file_bytes(o.root / "TOLZVR/TOLVAN.PRU");
    EXPECT_EQ(testing::read_file_bytes(o.root / "TOLZVR" / ("FECHA" + control.substr(8, 4))), "26122023:15");
}

}  // namespace
}  // namespace zevra
