/*
 * Opens the three statistics files at their record lengths and compares a typed key with the
 * stored manager key. The two programs call open_all first, right after their common start.
 */
#include "statistics/statistics_files.h"

#include "console/common_start.h"
#include "console/key_box.h"
#include "records/parameter_record.h"
#include "records/statistics_records.h"

namespace zevra {

void StatisticsFiles::open_all() {
    waiters.open(WAITER_STATS_FILE, WAITER_STATS_RECORD_LENGTH);
    days.open(DAY_TOTALS_FILE, DAY_TOTALS_RECORD_LENGTH);
    plus.open(PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH);
}

bool manager_key_accepted(ConsoleState& s) {
    std::string typed = ask_five_character_key(s);
    const auto key = parameter_fields::manager_key;
    return typed == parameter_text(s, key.pos, key.width);
}

}  // namespace zevra
