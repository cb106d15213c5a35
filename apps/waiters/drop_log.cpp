/*
 * Formats the log entry of a waiter removal and writes it at the end of the log. The caller first
 * gets a record number from drop_log_append_position and then passes it to append_drop_entry,
 * which fills the record through build_drop_entry. The log must not change between the two calls,
 * because the number is not worked out again.
 */
#include "waiters/drop_log.h"

#include "console/dates.h"
#include "console/number_format.h"
#include "records/record_file.h"

namespace zevra {

namespace {

std::string two_digits(int value) {
    std::string out = std::to_string(value % 100);
    return out.size() < 2 ? "0" + out : out;
}

}  // namespace

DropLogRecord build_drop_entry(ConsoleState& s, std::int64_t k, std::string_view emitter_number,
                               std::string_view receptor_number, double annual_sales,
                               float annual_work_days) {
    DropLogRecord e;
    e.entry_number = zero_pad_number(static_cast<float>(k), 6, 4);
    e.emitter_number = std::string(emitter_number);
    e.receptor_number = std::string(receptor_number);
    e.transferred_sales = zero_pad_number(annual_sales, 12, 8);
    e.transferred_days = zero_pad_number(annual_work_days, 3, 4);

    // The date the program started with, even when the removal is made after midnight.
    s.check_date = s.today_yymmdd;
    // Works from check_date and leaves its result in s.date_month for the next line: 240315 gives
    // 15, the month's text, then 24.
    month_abbreviation(s);
    e.drop_date = s.today_yymmdd.substr(4, 2) + s.date_month + s.today_yymmdd.substr(0, 2);

    DateTime now = s.ctx.clock().now();
    e.drop_time = two_digits(now.hour) + ":" + two_digits(now.minute);
    return e;
}

std::int64_t drop_log_append_position(ConsoleState& s) {
    auto path = guard(s.ctx, [&] { return s.ctx.paths().resolve(DROP_LOG_FILE); });
    // Tested before opening, because opening creates a missing file and asking for the position
    // should not leave an empty log behind.
    if (!guard(s.ctx, [&] { return s.ctx.files().exists(path); })) return 1;
    RecordFile log(s.ctx);
    log.open(DROP_LOG_FILE, DROP_LOG_RECORD_LENGTH);
    return log.record_count() + 1;
}

void append_drop_entry(ConsoleState& s, std::int64_t k, std::string_view emitter_number,
                       std::string_view receptor_number, double annual_sales, float annual_work_days) {
    RecordFile log(s.ctx);
    log.open(DROP_LOG_FILE, DROP_LOG_RECORD_LENGTH);
    log.buffer() = build_drop_entry(s, k, emitter_number, receptor_number, annual_sales,
                                    annual_work_days)
                       .encode();
    log.write(k);
    // The entry must be on the disk before the removal's journal, which could still undo it, goes.
    log.sync();
    log.close();
}

}  // namespace zevra
