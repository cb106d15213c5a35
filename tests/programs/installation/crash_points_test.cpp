// Every program that writes, stopped at each of its writes and flushes to the disk in turn (the
// process is gone: nothing after the stop reaches the files), then a different program started:
// every data file of the installation must be as it was before the run or as a whole run
// leaves it, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "operations/plu_name_refresh.h"
#include "platform/event_log.h"
#include "records/drop_log_record.h"
#include "records/installation_lock.h"
#include "records/parameter_record.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"
#include "records/transaction.h"
#include "settings/key_editor.h"
#include "settings/parameter_editor.h"
#include "statistics/annual_close.h"
#include "statistics/range_reset.h"
#include "support/fakes.h"
#include "waiters/drop_waiter.h"

namespace zevra::testing {
namespace {

const std::string MANAGER_KEY = "ABCDE";
const std::string WRONG_KEY = "?????";

std::string parameter_record() {
    std::string r(PARAMETER_RECORD_LENGTH, ' ');
    put_text(r, parameter_fields::company_name.pos, parameter_fields::company_name.width, "RESTAURANTE LA PRUEBA");
    put_text(r, parameter_fields::manager_key.pos, parameter_fields::manager_key.width, MANAGER_KEY);
    put_text(r, parameter_fields::access_key.pos, parameter_fields::access_key.width, "ZZZZZ");
    put_text(r, parameter_fields::hard_disk_drive.pos, parameter_fields::hard_disk_drive.width, "C");
    return r;
}

WaiterStatsRecord waiter(const std::string& number, double sales) {
    WaiterStatsRecord w;
    w.status = 0;
    w.waiter_number = number;
    w.waiter_name = "MESERO " + number;
    w.waiter_name.resize(24, ' ');
    w.day_sales = sales / 10;
    for (int m : {0, 2, 4}) {
        w.month_sales[static_cast<std::size_t>(m)] = sales + m;
        w.month_work_days[static_cast<std::size_t>(m)] = static_cast<std::int16_t>(10 + m);
    }
    return w;
}

std::string pos_item(const std::string& code, const std::string& long_name, const std::string& short_name) {
    std::string r(128, ' ');
    r.replace(0, 2, "18");
    r.replace(2, 5, code);
    r.replace(22, long_name.size(), long_name);
    r.replace(46, short_name.size(), short_name);
    return r;
}

// One installation for all of them: a few waiters, days and PLUs, a log with a torn tail, an
// item file that renames three PLUs of which two are neighbours.
void install(FakePlatform& p) {
    p.install.write_file(COLOUR_FILE, "0701150314020000140400000000000000000000");
    p.install.write_file(PARAMETER_FILE, parameter_record());
    std::string waiters;
    for (int i = 1; i <= 4; ++i) waiters += waiter("000" + std::to_string(i), 1000.0 * i).encode();
    p.install.write_file(WAITER_STATS_FILE, waiters);
    std::string days;
    for (int d = 1; d <= 40; ++d) {
        DayTotalsRecord t;
        t.gross_sales = 100.0 + d;
        days += t.encode();
    }
    p.install.write_file(DAY_TOTALS_FILE, days);
    std::string plus;
    for (int i = 1; i <= 6; ++i) {
        PluStatsRecord r;
        r.status = 0;
        r.plu_code = "1110" + std::to_string(i);
        r.plu_name = "VIEJO";
        r.plu_name.resize(24, ' ');
        r.month_amount[0] = 10.0 * i;
        plus += r.encode();
    }
    p.install.write_file(PLU_STATS_FILE, plus);
    p.install.write_file("POS-B", pos_item("11102", "SOPA", "SOPA") + pos_item("11103", "FILETE", "FILETE") +
                                      pos_item("11106", "CAFE", "CAFE"));
    const std::string log = std::string("000001") + "0007" + "0008" + "000000010000" + "031" + "15Mar26" + "09:15" + "\r\n";
    p.install.write_file(DROP_LOG_FILE, log + "0000020009");
}

// The data files of the installation; the lock file and the installation's own log are not data.
using Files = std::map<std::string, std::string>;
Files data_files(const FakePlatform& p) {
    Files out;
    for (const auto& e : std::filesystem::directory_iterator(p.install.program_dir())) {
        const std::string name = e.path().filename().string();
        if (name == LOCK_FILE || name == EVENT_LOG_FILE) continue;
        out[name] = read_file_bytes(e.path());
    }
    return out;
}

using Body = void (*)(ProgramContext&);

struct WritingProgram {
    const char* name;
    Body body;
    std::string keys;  // a whole run that changes something, and leaves
    Body next;         // a different program, started with a wrong key: only its start runs
};

const std::string ESC(1, '\x1b');
const std::string ENTERS_8(8, '\r');

const WritingProgram PROGRAMS[] = {
    {"DRPZVR", drop_waiter_main, MANAGER_KEY + "0001" "0002" "1" + ESC, key_editor_main},
    {"YRIZVR", range_reset_main, MANAGER_KEY + "0101" "1502" "1" + ESC + "z", annual_close_main},
    {"YRCZVR", annual_close_main, MANAGER_KEY + "1" "z", range_reset_main},
    {"NMSZVR", plu_name_refresh_main, "", drop_waiter_main},
    {"SETZVR", parameter_editor_main, "0" + ENTERS_8 + "1" + ESC, key_editor_main},
    {"KEYZVR", key_editor_main, MANAGER_KEY + "NUEVANUEV1" "1" + ESC, drop_waiter_main},
};


void run_program(FakePlatform& p, Body body, const std::string& keys) {
    p.keyboard.type(keys);
    try {
        p.run(body);
    } catch (const RuntimeError&) {
        // A program without a handler ends with the error.
    }
}

struct Tally {
    int tried = 0, before = 0, after = 0, mixed = 0;
};

TEST(CrashPoints, EveryStopLeavesTheFilesAsBeforeOrAfterTheRun) {
    Tally total;
    for (const auto& prog : PROGRAMS) {
        FakePlatform whole;
        install(whole);
        const Files before = data_files(whole);
        run_program(whole, prog.body, prog.keys);
        const Files after = data_files(whole);
        ASSERT_TRUE(after != before) << prog.name << " changed nothing";
        const int writes = whole.files.writes;
        const int syncs = static_cast<int>(whole.files.syncs.size());
        const int directory_syncs = whole.files.directory_syncs;

        enum class Stop { write, flush, directory_flush };
        Tally t;
        auto try_stop = [&](Stop at, int n) {
            FakePlatform p;
            install(p);
            p.files.stay_failed = true;  // the process is gone: nothing after the stop is written
            switch (at) {
            case Stop::write: p.files.fail_write(n); break;
            case Stop::flush: p.files.fail_sync(n); break;
            case Stop::directory_flush: p.files.fail_directory_sync(n); break;
            }
            run_program(p, prog.body, prog.keys);
            const char* where = at == Stop::write ? " write " : at == Stop::flush ? " flush " : " directory flush ";
            EXPECT_TRUE(p.files.failed) << prog.name << where << n << " never came";
            p.files.failed = false;
            p.files.stay_failed = false;
            p.files.writes_until_failure = 0;
            p.files.syncs_until_failure = 0;
            p.files.directory_syncs_until_failure = 0;
            run_program(p, prog.next, WRONG_KEY + "z");
            const Files now = data_files(p);
            ++t.tried;
            if (now == before)
                ++t.before;
            else if (now == after)
                ++t.after;
            else {
                ++t.mixed;
                ADD_FAILURE() << prog.name << " stopped at" << where << n << " left the files mixed";
            }
        };
        for (int n = 1; n <= writes; ++n) try_stop(Stop::write, n);
        for (int n = 1; n <= syncs; ++n) try_stop(Stop::flush, n);
        for (int n = 1; n <= directory_syncs; ++n) try_stop(Stop::directory_flush, n);
        std::printf("[ crash points ] %s: %d writes, %d flushes, %d directory flushes; stopped there: %d before, "
                    "%d after, %d mixed\n",
                    prog.name, writes, syncs, directory_syncs, t.before, t.after, t.mixed);
        total.tried += t.tried;
        total.before += t.before;
        total.after += t.after;
        total.mixed += t.mixed;
    }
    std::printf("[ crash points ] all: %d points, %d before, %d after, %d mixed\n", total.tried, total.before,
                total.after, total.mixed);
    EXPECT_EQ(total.mixed, 0);
}

// A removal killed half done, then a whole annual close: the close starts by putting the
// removal back, so the next removal program finds nothing of last year to write back.
TEST(CrashPoints, AnAnnualCloseAfterAKilledRemovalLeavesNoYearToComeBack) {
    FakePlatform p;
    install(p);
    p.files.stay_failed = true;
    p.files.fail_write(4);  // the receptor's months written, the rest not
    run_program(p, drop_waiter_main, MANAGER_KEY + "0001" "0002" "1");
    ASSERT_TRUE(p.files.failed);
    p.files.failed = false;
    p.files.stay_failed = false;

    run_program(p, annual_close_main, MANAGER_KEY + "1");
    run_program(p, drop_waiter_main, WRONG_KEY);
    std::string closed;
    for (int i = 0; i < WAITER_SLOTS; ++i) closed += WaiterStatsRecord{}.encode();
    EXPECT_TRUE(p.install.read_file(WAITER_STATS_FILE) == closed);
    EXPECT_FALSE(std::filesystem::exists(p.install.file(JOURNAL_FILE)));
}

}  // namespace
}  // namespace zevra::testing
