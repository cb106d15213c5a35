// Two terminals on one installation: the real programs run side by side in two pseudo-terminals,
// their confirmations sent one after the other or at the same moment. Every waiter's sale stays
// somewhere, no change the screen confirmed is lost, and a printout equals that of the files
// before or after the other program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>

#include "demo_installation.h"
#include "records/parameter_record.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

const std::string MANAGER_KEY = "JEFE1";

std::vector<WaiterStatsRecord> waiters_of(const DemoInstallation& d) {
    const std::string bytes = read_whole_file(d.root / "TOLZVR" / WAITER_STATS_FILE);
    std::vector<WaiterStatsRecord> out;
    for (std::size_t at = 0; at + WAITER_STATS_RECORD_LENGTH <= bytes.size(); at += WAITER_STATS_RECORD_LENGTH)
        out.push_back(WaiterStatsRecord::decode(std::string_view(bytes).substr(at, WAITER_STATS_RECORD_LENGTH)));
    return out;
}

double all_sales(const std::vector<WaiterStatsRecord>& waiters) {
    double sum = 0;
    for (const auto& w : waiters) {
        if (!w.in_use()) continue;
        sum += w.day_sales;
        for (double m : w.month_sales) sum += m;
    }
    return sum;
}

std::vector<std::string> in_use_numbers(const DemoInstallation& d) {
    std::vector<std::string> out;
    for (const auto& w : waiters_of(d))
        if (w.in_use()) out.push_back(w.waiter_number);
    return out;
}

const WaiterStatsRecord* find(const std::vector<WaiterStatsRecord>& waiters, const std::string& number) {
    for (const auto& w : waiters)
        if (w.waiter_number == number) return &w;
    return nullptr;
}

std::size_t log_entries(const DemoInstallation& d) {
    return read_whole_file(d.root / "TOLZVR" / "BAJMES.LOG").size() / 43;
}

// One removal program waiting at its confirmation with the pair on the screen.
std::unique_ptr<PtySession> removal_at_confirmation(const DemoInstallation& d, const std::string& emitter,
                                                    const std::string& receptor) {
    auto s = d.start("DRPZVR");
    if (!s || !s->wait_for_text("Clave de acceso:") || !s->wait_settled()) return ADD_FAILURE() << s->dump(), nullptr;
    s->send(MANAGER_KEY);
    if (!s->wait_for_text("MESERO EMISOR") || !s->wait_settled()) return ADD_FAILURE() << s->dump(), nullptr;
    s->send(emitter);
    if (!s->wait_for_text("Mesero que recibir") || !s->wait_settled()) return ADD_FAILURE() << s->dump(), nullptr;
    s->send(receptor);
    if (!s->wait_for_text("para transmitir") || !s->wait_settled()) return ADD_FAILURE() << s->dump(), nullptr;
    return s;
}

// After "1": true when the removal went through, false when it was refused ("Invalido...",
// closed with a key; the program then waits in one of its entry steps).
bool removal_went_through(PtySession& s) {
    // A removal that waits for the other one's lock shows "pd..." meanwhile: only the blank
    // emitter row or the refusal ends the wait.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        s.wait_settled(50ms, 500ms);
        if (s.row_text(23).find("Invalido...") != std::string::npos) {
            s.send(" ");
            s.wait_settled();
            return false;
        }
        if (s.row_text(8, 19, 22) == "    ") return true;
    }
    ADD_FAILURE() << "the removal neither went through nor was refused\n" << s.dump();
    return false;
}

// Esc until the program transfers to the main menu (its way out), which then ends with the session.
void leave_to_main_menu(PtySession& s) {
    for (int i = 0; i < 3 && !s.screen().contains("Menú Principal"); ++i) {
        s.send(keys::ESC);
        s.wait_settled();
    }
    EXPECT_TRUE(s.wait_for_text("Menú Principal")) << s.dump();
}

struct Pair {
    std::string emitter, receptor;
};

// What the files must hold after the removals that went through, applied to the records before.
void expect_removals_applied(const std::vector<WaiterStatsRecord>& before, const std::vector<WaiterStatsRecord>& now,
                             const std::vector<Pair>& done) {
    for (const auto& pair : done) {
        EXPECT_EQ(find(now, pair.emitter), nullptr) << pair.emitter << " was removed and is still there";
    }
    // Every receptor holds its own sales and those of every emitter that went into it.
    for (const auto& w : before) {
        if (!w.in_use() || !find(now, w.waiter_number)) continue;
        double expected = w.day_sales;
        for (double m : w.month_sales) expected += m;
        for (const auto& pair : done)
            if (pair.receptor == w.waiter_number) {
                const WaiterStatsRecord* e = find(before, pair.emitter);
                expected += e->day_sales;
                for (double m : e->month_sales) expected += m;
                // An emitter that had received from another removal first passes that on too.
                for (const auto& earlier : done)
                    if (earlier.receptor == pair.emitter) {
                        const WaiterStatsRecord* e2 = find(before, earlier.emitter);
                        expected += e2->day_sales;
                        for (double m : e2->month_sales) expected += m;
                    }
            }
        const WaiterStatsRecord* n = find(now, w.waiter_number);
        double got = n->day_sales;
        for (double m : n->month_sales) got += m;
        EXPECT_NEAR(got, expected, 0.01) << w.waiter_number;
    }
}

struct Interleaving {
    const char* what;
    Pair first, second;
    bool at_once;  // both "1" sent together; otherwise the first removal ends before the second "1"
};

TEST(TwoTerminals, TwoRemovalsAtOnceKeepEverySaleAndEveryConfirmedRemoval) {
    DemoInstallation d;
    const auto n = in_use_numbers(d);
    ASSERT_GE(n.size(), 20u);
    const Interleaving cases[] = {
        {"the second's emitter received from the first", {n[0], n[1]}, {n[1], n[2]}, false},
        {"the second's receptor received from the first", {n[3], n[4]}, {n[5], n[4]}, false},
        {"the second's receptor was the first's emitter", {n[6], n[7]}, {n[8], n[6]}, false},
        {"two pairs apart, at once", {n[9], n[10]}, {n[11], n[12]}, true},
        {"one waiter in both, at once", {n[13], n[14]}, {n[14], n[15]}, true},
        {"one receptor for both, at once", {n[16], n[17]}, {n[18], n[17]}, true},
    };
    int through = 0, refused = 0;
    for (const auto& c : cases) {
        const auto before = waiters_of(d);
        const std::size_t entries_before = log_entries(d);
        auto one = removal_at_confirmation(d, c.first.emitter, c.first.receptor);
        auto two = removal_at_confirmation(d, c.second.emitter, c.second.receptor);
        ASSERT_TRUE(one && two) << c.what;
        one->send("1");
        if (c.at_once) two->send("1");
        const bool one_done = removal_went_through(*one);
        if (!c.at_once) two->send("1");
        const bool two_done = removal_went_through(*two);
        leave_to_main_menu(*one);
        leave_to_main_menu(*two);

        std::vector<Pair> done;
        if (one_done) done.push_back(c.first);
        if (two_done) done.push_back(c.second);
        through += static_cast<int>(done.size());
        refused += 2 - static_cast<int>(done.size());
        const auto now = waiters_of(d);
        EXPECT_NEAR(all_sales(now), all_sales(before), 0.01) << c.what;
        EXPECT_EQ(log_entries(d), entries_before + done.size()) << c.what;
        expect_removals_applied(before, now, done);
        // Pairs apart both go through; a waiter in both pairs lets only one of them through
        // (the other screen showed him as he was before), except when the first ended first.
        const bool apart = c.first.emitter != c.second.emitter && c.first.emitter != c.second.receptor &&
                           c.first.receptor != c.second.emitter && c.first.receptor != c.second.receptor;
        EXPECT_EQ(done.size(), apart ? 2u : 1u) << c.what;
    }
    std::printf("[ two terminals ] %zu interleavings of two removals: %d went through, %d refused, 0 lost\n",
                std::size(cases), through, refused);
}

// The waiter ranking printed to a file of its own.
std::string waiter_ranking(const DemoInstallation& d, const std::filesystem::path& out,
                           std::unique_ptr<PtySession>* running = nullptr) {
    std::filesystem::remove(out);
    auto s = d.start("WTRZVR", {{"ZEVRA_PRINTER", "file:" + out.string()}});
    if (!s) return ADD_FAILURE(), std::string();
    if (running) {
        *running = std::move(s);
        return {};
    }
    EXPECT_EQ(s->wait_exit(30s), 0) << s->dump();
    return read_whole_file(out);
}

TEST(TwoTerminals, ARankingPrintedDuringARemovalShowsTheFilesBeforeOrAfterIt) {
    DemoInstallation d;
    const auto n = in_use_numbers(d);
    ASSERT_GE(n.size(), 12u);
    const auto dir = d.t.root();
    int as_before = 0, as_after = 0;
    // The removal confirmed as the ranking starts, a little later, and once it prints.
    const std::chrono::milliseconds delays[] = {0ms, 30ms, 100ms, 300ms, -1ms};
    int k = 0;
    for (auto delay : delays) {
        const std::string before = waiter_ranking(d, dir / "before.prn");
        auto removal = removal_at_confirmation(d, n[2 * k], n[2 * k + 1]);
        ASSERT_TRUE(removal);
        std::unique_ptr<PtySession> ranking;
        waiter_ranking(d, dir / "during.prn", &ranking);
        if (delay < 0ms)
            EXPECT_TRUE(ranking->wait_for_text("IMPRIMIENDO VENTAS POR MESERO", 30s)) << ranking->dump();
        else
            std::this_thread::sleep_for(delay);
        removal->send("1");
        EXPECT_TRUE(removal_went_through(*removal));
        ASSERT_EQ(ranking->wait_exit(30s), 0) << ranking->dump();
        const std::string during = read_whole_file(dir / "during.prn");
        leave_to_main_menu(*removal);
        const std::string after = waiter_ranking(d, dir / "after.prn");
        ASSERT_NE(before, after) << "the removal must show in the ranking";
        EXPECT_TRUE(during == before || during == after) << "a ranking of neither state, delay " << delay.count();
        as_before += during == before;
        as_after += during == after;
        ++k;
    }
    std::printf("[ two terminals ] %zu rankings during a removal: %d as before, %d as after, %d of neither\n",
                std::size(delays), as_before, as_after, static_cast<int>(std::size(delays)) - as_before - as_after);
}

std::string parameter_record(const DemoInstallation& d) { return read_whole_file(d.root / "TOLZVR" / PARAMETER_FILE); }

// SETZVR with its first field changed to `value`, waiting at its confirmation.
std::unique_ptr<PtySession> parameters_at_confirmation(const DemoInstallation& d, const std::string& value) {
    auto s = d.start("SETZVR");
    if (!s || !s->wait_for_text("VENTAS X MESERO") || !s->wait_settled()) return ADD_FAILURE(), nullptr;
    s->send(value);  // fills the one-character field
    for (int i = 0; i < 8; ++i) {
        s->wait_settled(50ms);
        s->send(keys::ENTER);
    }
    if (!s->wait_for_text("para transmitir") || !s->wait_settled()) return ADD_FAILURE() << s->dump(), nullptr;
    return s;
}

// KEYZVR with both keys typed, waiting at its confirmation.
std::unique_ptr<PtySession> keys_at_confirmation(const DemoInstallation& d, const std::string& manager,
                                                 const std::string& access, const std::string& new_manager) {
    auto s = d.start("KEYZVR");
    if (!s || !s->wait_for_text("Clave de acceso:") || !s->wait_settled()) return ADD_FAILURE(), nullptr;
    s->send(manager);
    if (!s->wait_for_text("CLAVE GERENCIAL") || !s->wait_settled()) return ADD_FAILURE() << s->dump(), nullptr;
    s->send(access);
    s->wait_settled(50ms);
    s->send(new_manager);
    if (!s->wait_for_text("para transmitir") || !s->wait_settled()) return ADD_FAILURE() << s->dump(), nullptr;
    return s;
}

void confirm_and_leave(PtySession& s) {
    s.send("1");
    s.wait_settled();
    leave_to_main_menu(s);
}

TEST(TwoTerminals, ParametersAndKeysSavedSideBySideKeepBothChanges) {
    DemoInstallation d;
    namespace f = parameter_fields;
    struct Round {
        const char* what;
        bool keys_first;
        std::string waiter_sales_flag, manager, access, new_manager;
    } rounds[] = {
        {"keys saved first", true, "0", MANAGER_KEY, "NUEVA", "JEFE2"},
        {"parameters saved first", false, "1", "JEFE2", "ZEVRA", "JEFE3"},
    };
    for (const auto& r : rounds) {
        auto parameters = parameters_at_confirmation(d, r.waiter_sales_flag);
        auto keys = keys_at_confirmation(d, r.manager, r.access, r.new_manager);
        ASSERT_TRUE(parameters && keys) << r.what;
        if (r.keys_first) {
            confirm_and_leave(*keys);
            confirm_and_leave(*parameters);
        } else {
            confirm_and_leave(*parameters);
            confirm_and_leave(*keys);
        }
        const std::string record = parameter_record(d);
        EXPECT_EQ(get_text(record, f::close_print_waiter_sales.pos, 1), r.waiter_sales_flag) << r.what;
        EXPECT_EQ(get_text(record, f::access_key.pos, 5), r.access) << r.what;
        EXPECT_EQ(get_text(record, f::manager_key.pos, 5), r.new_manager) << r.what;
    }
}

}  // namespace
}  // namespace zevra::e2e

#endif
