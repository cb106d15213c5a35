/*
 * Checks the byte layouts of the PLU, waiter and day totals statistics records and the numbering
 * of days into slots. Images are filled at fixed positions, decoded, compared field by field and
 * encoded again, so reading and writing must agree on one layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "records/statistics_records.h"

namespace zevra {
namespace {

// Every month takes 31 slots whatever its length: slot = (month - 1) * 31 + day. March 1 is 62 + 1
// = 63 and December 31 is 341 + 31 = 372.
TEST(StatisticsRecords, SlotRuleBothWays) {
    struct Case {
        int month, day, slot;
    };
    const Case cases[] = {{1, 1, 1}, {1, 31, 31}, {2, 1, 32}, {2, 14, 45}, {2, 29, 60}, {3, 1, 63}, {12, 31, 372}};
    for (const auto& c : cases) {
        EXPECT_EQ(day_slot(c.month, c.day), c.slot);
        EXPECT_EQ(slot_month(c.slot), c.month) << c.slot;
        EXPECT_EQ(slot_day(c.slot), c.day) << c.slot;
    }
    // February 30 and 31 exist as slots of no day.
    EXPECT_EQ(slot_month(61), 2);
    EXPECT_EQ(slot_day(62), 31);
}

// A first byte of 0xFF marks the slot as free, which is what in_use() tests. The parts add up to
// the record sizes: 1 + 37 + 232 = 270 and 1 + 36 + 130 + 89 = 256.
TEST(StatisticsRecords, EmptySlotImagesByteByByte) {
    std::string plu = empty_plu_stats_image();
    ASSERT_EQ(plu.size(), 270u);
    EXPECT_EQ(plu.substr(0, 1), "\xFF");
    EXPECT_EQ(plu.substr(1, 37), std::string(37, ' '));
    EXPECT_EQ(plu.substr(38), std::string(232, '\0'));

    std::string waiter = empty_waiter_stats_image();
    ASSERT_EQ(waiter.size(), 256u);
    EXPECT_EQ(waiter.substr(0, 1), "\xFF");
    EXPECT_EQ(waiter.substr(1, 36), std::string(36, ' '));
    EXPECT_EQ(waiter.substr(37, 130), std::string(130, '\0'));
    EXPECT_EQ(waiter.substr(167), std::string(89, ' '));

    std::string day = empty_day_totals_image();
    ASSERT_EQ(day.size(), 256u);
    EXPECT_EQ(day.substr(0, 16), std::string(16, '\0'));

    EXPECT_FALSE(PluStatsRecord::decode(plu).in_use());
    EXPECT_FALSE(WaiterStatsRecord::decode(waiter).in_use());
}

// Positions count from 1, hence the - 1. The type of v decides how many bytes are written: a plain
// int would take four and run into the next field, so the callers spell out std::int16_t. memcpy
// is used as a field may start at an address not aligned for its type.
template <class T>
void put(std::string& s, int pos, T v) {
    std::memcpy(s.data() + pos - 1, &v, sizeof v);
}

TEST(StatisticsRecords, PluFieldsSitAtTheirBytes) {
    std::string b(270, '\0');
    b[0] = 'x';  // any status other than 255 is in use
    std::memcpy(b.data() + 1, "10001", 5);
    std::memcpy(b.data() + 6, "TACOS AL PASTOR         ", 24);
    std::memcpy(b.data() + 30, "TACOS   ", 8);
    put(b, 39, 12.0);
    put(b, 47, 345.5);
    put(b, 55, 1.0);                           // January units
    // 55 + 88 = 143, the last 8 bytes before the amounts start at 151.
    put(b, 55 + 8 * 11, 12.0);                 // December units
    put(b, 151 + 8 * 1, 99.25);                // February amount
    put(b, 247 + 2 * 11, std::int16_t{31});    // December days
    auto r = PluStatsRecord::decode(b);
    EXPECT_TRUE(r.in_use());
    EXPECT_EQ(r.plu_code, "10001");
    EXPECT_EQ(r.plu_name, "TACOS AL PASTOR         ");
    EXPECT_EQ(r.short_name, "TACOS   ");
    EXPECT_EQ(r.day_units, 12.0);
    EXPECT_EQ(r.day_amount, 345.5);
    EXPECT_EQ(r.month_units[0], 1.0);
    EXPECT_EQ(r.month_units[11], 12.0);
    EXPECT_EQ(r.month_amount[1], 99.25);
    EXPECT_EQ(r.month_sale_days[11], 31);
    EXPECT_EQ(r.encode(), b);
}

TEST(StatisticsRecords, WaiterAndDayFieldsSitAtTheirBytes) {
    std::string w = empty_waiter_stats_image();
    w[0] = '\0';
    std::memcpy(w.data() + 1, "0007", 4);
    put(w, 38, std::int16_t{3});
    // The sales follow the two-byte category at 38 directly, without padding.
    put(w, 40, 1500.0);
    put(w, 48 + 8 * 2, 700.0);                  // March sales
    put(w, 144 + 2 * 2, std::int16_t{20});      // March days
    auto r = WaiterStatsRecord::decode(w);
    EXPECT_TRUE(r.in_use());
    EXPECT_EQ(r.waiter_number, "0007");
    EXPECT_EQ(r.category, 3);
    EXPECT_EQ(r.day_sales, 1500.0);
    EXPECT_EQ(r.month_sales[2], 700.0);
    EXPECT_EQ(r.month_work_days[2], 20);
    EXPECT_EQ(r.filler, std::string(89, ' '));
    EXPECT_EQ(r.encode(), w);

    std::string d(256, '\x5A');
    put(d, 1, 1000.0);
    put(d, 9, 50.0);
    auto t = DayTotalsRecord::decode(d);
    EXPECT_EQ(t.gross_sales, 1000.0);
    EXPECT_EQ(t.courtesies, 50.0);
    EXPECT_EQ(t.encode(), d);  // bytes 17-256 come back as read
}

TEST(StatisticsRecords, ShortBytesReadAsCompletedWithZeroBytes) {
    // The literal is split because a hex escape would swallow the digits after it. These are 9
    // bytes: status, five of code and three of name, so the 24-byte name is filled up with 21 zero
    // bytes.
    std::string cut = "\x01" "20001ABC";
    auto r = PluStatsRecord::decode(cut);
    EXPECT_EQ(r.plu_code, "20001");
    EXPECT_EQ(r.plu_name, std::string("ABC") + std::string(21, '\0'));
    EXPECT_EQ(r.day_units, 0.0);
    EXPECT_EQ(DayTotalsRecord::decode("").gross_sales, 0.0);
    EXPECT_EQ(WaiterStatsRecord::decode("\xFF").waiter_number, std::string(4, '\0'));
}

}  // namespace
}  // namespace zevra
