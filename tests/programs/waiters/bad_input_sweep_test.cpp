#include "support/bad_input_sweep.h"

#include "records/drop_log_record.h"
#include "waiters/drop_log_viewer.h"
#include "waiters/drop_waiter.h"
#include "platform/event_log.h"
#include "records/transaction.h"

namespace zevra {
namespace {

// Garbage the length of a small journal.
constexpr int GARBAGE_JOURNAL_LENGTH = 584;

using namespace testing::sweep;
using namespace testing::sweep::installation;

const Key ESC = Key::character(27);
const Key UP = Key::extended(scan::UP);

// Twenty removals, as the waiter removal writes them; the figures are zero-padded text.
DataFile drop_log_file() {
    auto entry = [](int n, const std::string& sales, const std::string& days) {
        DropLogRecord e;
        std::string number = std::to_string(n);
        e.entry_number = std::string(6 - number.size(), '0') + number;
        e.emitter_number = "00" + std::to_string(10 + n % 10);
        e.receptor_number = "0001";
        e.transferred_sales = sales;
        e.transferred_days = days;
        e.drop_date = "05Mar26";
        e.drop_time = "09:15";
        return e.encode();
    };
    std::string sound;
    for (int n = 1; n <= 20; ++n) sound += entry(n, "000012345.67", "012");
    DataFile file{DROP_LOG_FILE, DROP_LOG_RECORD_LENGTH, sound, {}, {}};
    file.extreme = [entry](Damage d) {
        std::string x;
        for (int n = 1; n <= 20; ++n) x += entry(n, text_figure_of(d, 12), text_figure_of(d, 3));
        return x;
    };
    file.damages = TEXT_FIGURE_DAMAGES;
    return file;
}

// No journal in a sound installation; under its damages, garbage under its name.
DataFile removal_journal_file() {
    DataFile file{JOURNAL_FILE, GARBAGE_JOURNAL_LENGTH, random_bytes(GARBAGE_JOURNAL_LENGTH, 11), {},
                  {Damage::empty, Damage::one_byte, Damage::all_ff, Damage::random_bytes, Damage::oversized}};
    file.absent_when_sound = true;
    return file;
}

// The log only grows: its whole records stay and whole entries ending in CR LF follow them (a
// cut tail gives its place to the first one).
WriteRule log_appended() {
    return [](const std::string& before, const std::optional<std::string>& after) {
        if (!after) return false;
        if (*after == before) return true;
        const std::size_t len = DROP_LOG_RECORD_LENGTH;
        const std::size_t whole = before.size() / len * len;
        if (after->compare(0, whole, before, 0, whole) != 0 || (after->size() - whole) % len != 0) return false;
        for (std::size_t at = whole; at < after->size(); at += len)
            if (after->substr(at + len - 2, 2) != "\r\n") return false;
        return true;
    };
}

// A removal rewrites records of the waiter file in place; the file keeps its length, but for a
// cut last record, which is written whole.
WriteRule waiter_records_rewritten() {
    return [](const std::string& before, const std::optional<std::string>& after) {
        const std::size_t len = WAITER_STATS_RECORD_LENGTH;
        return after && (after->size() == before.size() || after->size() == (before.size() / len + 1) * len);
    };
}

// Only a write that failed may leave a removal half done, for the next start to roll back;
// whatever else ends the program comes before the first write or after the last.
void no_removal_left_half_done(const testing::FakePlatform& p) {
    if (!p.files.failed) {
        EXPECT_FALSE(std::filesystem::exists(p.install.file(JOURNAL_FILE))) << "a removal was left half done";
    }
}

// The lead-in removes waiter 0003 into 0007 at once, so that every damaged file meets a removal;
// the random keys then go on at the emitter's entry.
TEST(WaitersBadInput, DRPZVR) {
    Program prog{"DRPZVR",
                       drop_waiter_main,
                       true,
                       {parameter_file(), colour_file(), waiter_stats_file(), day_totals_file(), drop_log_file(),
                        removal_journal_file()},
                       keys_of(MANAGER_KEY + "0003" + "0007" + "1"),
                       repeated(ESC, 6),
                       {{WAITER_STATS_FILE, waiter_records_rewritten()},
                        {DROP_LOG_FILE, log_appended()},
                        {JOURNAL_FILE, any_change()},
                        {EVENT_LOG_FILE, any_change()}},
                       {},
                       {ESC, UP},
                       {},
                       no_removal_left_half_done};
    prog.files[3].damages = {Damage::missing, Damage::random_bytes};  // opened only
    sweep_program(prog, 30, 6, 80, {1, 2, 3, 4});
}

// "C" leaves at a page's wait and at the end of the listing.
TEST(WaitersBadInput, DLGZVR) {
    const Program prog{"DLGZVR",
                       drop_log_viewer_main,
                       true,
                       {parameter_file(), colour_file(), drop_log_file()},
                       {},
                       repeated(Key::character('C'), 3),
                       {},
                       {}};
    sweep_program(prog, 6, 6, 30);
}

}  // namespace
}  // namespace zevra
