/*
 * Checks how an order file yields its business date, and how a date yields its weekday and archive
 * name. The date tests put a made-up file, or none, on a fake platform and call find_business_date
 * through a ConsoleState. The weekday tests call plain functions and need no platform.
 */
#include <gtest/gtest.h>

#include <map>

#include "console/console_state.h"
#include "operations/day_backup.h"
#include "operations/order_files.h"
#include "records/record_codec.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

// An order file of `records` records: the header's file date, and orders with mark and date.
std::string order_file(const std::string& header_date, const std::map<int, std::pair<std::string, std::string>>& orders,
                       int records = 500) {
    std::string out;
    for (int r = 1; r <= records; ++r) {
        std::string rec(128, ' ');
        if (r == 1) put_text(rec, 41, 6, header_date);
        if (auto it = orders.find(r); it != orders.end()) {
            put_text(rec, 9, 1, it->second.first);
            put_text(rec, 10, 6, it->second.second);
        } else {
            // Filler orders have mark "1" and 1 January 2001, so a search that ignored the mark
            // would show 01-01-2001 and fail the case.
            put_text(rec, 9, 1, "1");
            put_text(rec, 10, 6, "010101");
        }
        out += rec;
    }
    return out;
}

TEST(BusinessDate, SearchOrderAndFallbacks) {
    // Together the cases fix the order of preference: record 150 before record 20, the lower of
    // two marked records in 2 to 99, then the header, and last no date.
    struct Case {
        const char* what;
        std::string file;
        std::string shown;
    } cases[] = {
        {"record 150 before record 20", order_file("010226", {{20, {"0", "112026"}}, {150, {"0", "122426"}}}), "24-12-2026"},
        {"first mark among 2..99", order_file("010226", {{30, {"0", "121526"}}, {40, {"0", "121626"}}}), "15-12-2026"},
        {"month 13 falls back to the header", order_file("122326", {{150, {"0", "131325"}}}), "23-12-2026"},
        {"bad order date and bad header", order_file("991399", {{150, {"0", "131325"}}}), testing::cp437("No válido")},
        {"no mark: the header date", order_file("060185", {}), "01-06-1985"},
        {"a record past 500 is never read", order_file("010226", {{501, {"0", "122426"}}}, 501), "02-01-2026"},
        {"empty file", "", testing::cp437("No válido")},
    };
    for (auto& c : cases) {
        FakePlatform p;
        p.install.write_file("ORDER3.QUE", c.file);
        ConsoleState s(p.ctx);
        EXPECT_EQ(format_order_date(find_business_date(s, "ORDER3.QUE")), c.shown) << c.what;
    }
}

TEST(BusinessDate, AMissingFileIsCreatedEmptyAndHasNoDate) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    auto date = find_business_date(s, "ORDER5.QUE");
    EXPECT_FALSE(date.has_value());
    EXPECT_TRUE(std::filesystem::exists(p.install.file("ORDER5.QUE")));
    EXPECT_EQ(p.ctx.settings().path, "");  // touches nothing else
}

TEST(Weekday, CalendarCases) {
    // Days count from 1 for Monday to 7 for Sunday. 29 February and 1 March 2028 are neighbours,
    // so a missed leap day would shift the second.
    struct Case { int day, month, year, weekday; const char* archive; } cases[] = {
        {24, 12, 2026, 4, "BACK-TH"}, {1, 9, 2026, 2, "BACK-TU"}, {31, 8, 2026, 1, "BACK-MO"},
        {29, 2, 2028, 2, "BACK-TU"},  {1, 3, 2028, 3, "BACK-WE"}, {1, 1, 2000, 6, "BACK-SA"},
        {2, 1, 2000, 7, "BACK-SU"},   {31, 12, 2099, 4, "BACK-TH"}, {4, 7, 2025, 5, "BACK-FR"},
    };
    for (auto& c : cases) {
        auto w = weekday_of(c.day, c.month, c.year);
        // Stops the test before *w reads an empty optional.
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(*w, c.weekday) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(weekday_archive_name(*w), c.archive);
    }
    // A day or month out of range gives no weekday; 32 January isn't carried over to 1 February.
    EXPECT_FALSE(weekday_of(32, 1, 2026));
    EXPECT_FALSE(weekday_of(0, 1, 2026));
    EXPECT_FALSE(weekday_of(1, 13, 2026));
}

}  // namespace
}  // namespace zevra
