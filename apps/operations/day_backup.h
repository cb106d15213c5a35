#pragma once
#include <optional>
#include <string>

#include "platform/program_context.h"

namespace zevra {

// The weekday of day d, month m, year y (2000-2099; every year divisible by 4 a leap year):
// 1 = Monday ... 7 = Sunday; nothing for a day outside 1..31 or a month outside 1..12.
std::optional<int> weekday_of(int day, int month, int year);
// "BACK-MO" .. "BACK-SU".
std::string weekday_archive_name(int weekday);

// ACCZVR: after its own key, packs the business day's POS files into the archive of its
// weekday, copies it to \DDRIVE and starts the POS side's accumulation of the day.
void day_backup_main(ProgramContext& ctx);

}  // namespace zevra
