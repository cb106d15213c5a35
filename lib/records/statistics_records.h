#pragma once
// The three statistics files. VTATOT.QUE holds one record per day slot of a 12 x 31 calendar;
// VTAPLU.QUE and VTAXME.QUE hold one record per PLU and per waiter, found by code, with the
// status byte 255 marking a free record. decode() takes the bytes of one record; fewer bytes
// (the end of a cut file) read as if completed with zero bytes, as a record read past the
// end of the file does.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zevra {

constexpr int DAY_SLOTS = 372;
constexpr int PLU_SLOTS = 3000;
constexpr int WAITER_SLOTS = 750;
constexpr std::uint8_t SLOT_FREE = 255;

constexpr const char* DAY_TOTALS_FILE = "VTATOT.QUE";
constexpr const char* PLU_STATS_FILE = "VTAPLU.QUE";
constexpr const char* WAITER_STATS_FILE = "VTAXME.QUE";
constexpr int DAY_TOTALS_RECORD_LENGTH = 256;
constexpr int PLU_STATS_RECORD_LENGTH = 270;
constexpr int WAITER_STATS_RECORD_LENGTH = 256;

// Record number of day d of month m: every month has 31 slots whatever its length.
constexpr int day_slot(int month, int day) { return (month - 1) * 31 + day; }
// The month and day of a slot (1 to 372), the other way round.
constexpr int slot_month(int slot) { return (slot + 30) / 31; }
constexpr int slot_day(int slot) { return slot - (31 * slot_month(slot) - 31); }

struct DayTotalsRecord {
    double gross_sales = 0;  // courtesies included; not 0 marks a day with sales
    double courtesies = 0;
    // Bytes 17-256 carry no data; kept as read so a rewrite does not disturb them.
    std::string rest = std::string(240, '\0');

    static DayTotalsRecord decode(std::string_view bytes);
    std::string encode() const;
};

struct PluStatsRecord {
    std::uint8_t status = SLOT_FREE;
    std::string plu_code = std::string(5, ' ');
    std::string plu_name = std::string(24, ' ');
    std::string short_name = std::string(8, ' ');
    double day_units = 0;
    double day_amount = 0;
    std::array<double, 12> month_units{};
    std::array<double, 12> month_amount{};
    std::array<std::int16_t, 12> month_sale_days{};

    bool in_use() const { return status != SLOT_FREE; }
    static PluStatsRecord decode(std::string_view bytes);
    std::string encode() const;
};

struct WaiterStatsRecord {
    std::uint8_t status = SLOT_FREE;
    std::string waiter_number = std::string(4, ' ');
    std::string waiter_name = std::string(24, ' ');
    std::string aux_text = std::string(8, ' ');
    std::int16_t category = 0;
    double day_sales = 0;
    std::array<double, 12> month_sales{};
    std::array<std::int16_t, 12> month_work_days{};
    std::string filler = std::string(89, ' ');

    bool in_use() const { return status != SLOT_FREE; }
    static WaiterStatsRecord decode(std::string_view bytes);
    std::string encode() const;
};

// The empty-slot images that the annual close and the waiter removal write.
std::string empty_day_totals_image();
std::string empty_plu_stats_image();
std::string empty_waiter_stats_image();

}  // namespace zevra
