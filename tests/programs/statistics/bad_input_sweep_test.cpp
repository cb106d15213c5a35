#include "support/bad_input_sweep.h"

#include "statistics/annual_close.h"
#include "statistics/range_reset.h"

namespace zevra {
namespace {

using namespace testing::sweep;
using namespace testing::sweep::installation;

const Key ESC = Key::character(27);

// Every record is as it was or the empty image, and the file grows, if at all, by empty images
// up to the last slot: the range reset and the annual close write nothing else. The close
// writes its slots in order, so a close that broke off leaves empty records before old ones.
WriteRule records_kept_or_emptied(int length, int slots, std::string empty) {
    return [=](const std::string& before, const std::optional<std::string>& after) {
        const auto len = static_cast<std::size_t>(length);
        if (!after) return false;
        if (after->size() < before.size()) return false;
        if (after->size() > before.size() && after->size() > len * static_cast<std::size_t>(slots)) return false;
        for (std::size_t at = 0; at < after->size(); at += len) {
            std::string now = after->substr(at, len);
            std::string was = at < before.size() ? before.substr(at, len) : std::string();
            if (now == was) continue;
            // A cut last record that was emptied is written whole.
            if (now != empty || at / len >= static_cast<std::size_t>(slots)) return false;
        }
        return true;
    };
}

// The range reset only opens the waiter and PLU statistics; the close writes them whole.
std::vector<DataFile> statistics_files(bool all_written) {
    std::vector<DataFile> files = {parameter_file(), colour_file(), day_totals_file(), waiter_stats_file(),
                                   plu_stats_file()};
    for (std::size_t i : {3u, 4u})
        files[i].damages = all_written ? std::vector<Damage>{Damage::missing, Damage::partial_record,
                                                             Damage::random_bytes, Damage::oversized}
                                       : std::vector<Damage>{Damage::missing, Damage::random_bytes};
    return files;
}

// The lead-in resets the whole year, so that every damaged file meets a reset; Esc steps back
// through the four entries and leaves from the first.
TEST(StatisticsBadInput, YRIZVR) {
    const Program prog{"YRIZVR",
                       range_reset_main,
                       true,
                       statistics_files(false),
                       keys_of(MANAGER_KEY + "01013112" + "1"),
                       repeated(ESC, 8),
                       {{DAY_TOTALS_FILE, records_kept_or_emptied(DAY_TOTALS_RECORD_LENGTH, DAY_SLOTS,
                                                                  empty_day_totals_image())}},
                       {},
                       {ESC}};
    sweep_program(prog, 24, 6, 80, {1, 40});
}

// The lead-in confirms the close, so that every damaged file meets the three passes.
TEST(StatisticsBadInput, YRCZVR) {
    Program prog{
        "YRCZVR",
        annual_close_main,
        true,
        statistics_files(true),
        keys_of(MANAGER_KEY + "1"),
        {},
        {{DAY_TOTALS_FILE, records_kept_or_emptied(DAY_TOTALS_RECORD_LENGTH, DAY_SLOTS, empty_day_totals_image())},
         {WAITER_STATS_FILE, records_kept_or_emptied(WAITER_STATS_RECORD_LENGTH, WAITER_SLOTS, empty_waiter_stats_image())},
         {PLU_STATS_FILE, records_kept_or_emptied(PLU_STATS_RECORD_LENGTH, PLU_SLOTS, empty_plu_stats_image())}},
        {}};
    // Each close writes 4122 records: the parameter record, read by the same common start as
    // the range reset's, gets only a few damages here.
    prog.files[0].damages = {Damage::partial_record, Damage::random_bytes};
    sweep_program(prog, 4, 4, 10, {1, 500, 1000});
}

}  // namespace
}  // namespace zevra
