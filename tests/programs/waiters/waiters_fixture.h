/*
 * Builds the byte images of the configuration, waiter and log files that the tests install on a
 * FakePlatform, and queues the keys they script. install_configuration writes the colour and
 * parameter files and has to come before the run; the waiter file and the log are left to each
 * test. BellCounter attaches to the screen as an output and ignores everything but the bell.
 */
#pragma once
// Small installations for the waiter removal and the log viewer tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/drop_log_record.h"
#include "records/parameter_record.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"
#include "support/fakes.h"

namespace zevra::testing {

inline const std::string MANAGER_KEY = "ABCDE";
inline const std::string MAIN_MENU = "\\TOLZVR\\MNUZVR";

// Pair 1 "0701" (band 1), pair 2 "1503", pair 3 "1402", pair 5 "1404".
inline std::string colour_record() {
    // Four digits make a pair, foreground then background: 1503 is 15 on 3.
    std::string c = "0701150314020000140400000000000000000000";
    return c;
}

inline std::string parameter_record(const std::string& manager_key = MANAGER_KEY) {
    std::string r(PARAMETER_RECORD_LENGTH, ' ');
    put_text(r, parameter_fields::company_name.pos, parameter_fields::company_name.width, "RESTAURANTE LA PRUEBA");
    put_text(r, parameter_fields::manager_key.pos, parameter_fields::manager_key.width, manager_key);
    // Differs from the manager key, so a program that compared with the wrong field would refuse
    // MANAGER_KEY.
    put_text(r, parameter_fields::access_key.pos, parameter_fields::access_key.width, "ZZZZZ");
    return r;
}

inline WaiterStatsRecord waiter(const std::string& number, const std::string& name, int category = 1) {
    WaiterStatsRecord w;
    w.status = 0;
    w.waiter_number = number;
    w.waiter_name = name;
    // Pads the name to its 24 places, and would cut a longer one.
    w.waiter_name.resize(24, ' ');
    w.aux_text = "AUX     ";
    w.category = static_cast<std::int16_t>(category);
    // A visible filler lets comparisons of whole records notice if these bytes are lost.
    w.filler = std::string(89, 'F');
    return w;
}

inline std::string waiter_file(const std::vector<WaiterStatsRecord>& records) {
    std::string out;
    for (const auto& r : records) out += r.encode();
    return out;
}

// Slots count from 1, so slot 2 starts one record length into the file.
inline std::string waiter_slot(const std::string& file, int slot) {
    return file.substr(static_cast<std::size_t>(slot - 1) * WAITER_STATS_RECORD_LENGTH,
                       WAITER_STATS_RECORD_LENGTH);
}

inline std::string log_entry(int n, const std::string& emitter, const std::string& receptor,
                             const std::string& sales, const std::string& days,
                             const std::string& date = "05Mar97", const std::string& time = "09:15") {
    DropLogRecord e;
    std::string number = std::to_string(n);
    // Pads to six digits, so 15 becomes 000015. A number longer than six digits would wrap the
    // unsigned subtraction; n must stay below 1000000.
    e.entry_number = std::string(6 - number.size(), '0') + number;
    e.emitter_number = emitter;
    e.receptor_number = receptor;
    e.transferred_sales = sales;
    e.transferred_days = days;
    e.drop_date = date;
    e.drop_time = time;
    return e.encode();
}

inline void install_configuration(FakePlatform& p, const std::string& manager_key = MANAGER_KEY) {
    p.install.write_file(COLOUR_FILE, colour_record());
    p.install.write_file(PARAMETER_FILE, parameter_record(manager_key));
}

// Keys of a script, as typed: each byte one key.
inline void type(FakePlatform& p, const std::string& text) { p.keyboard.type(text); }
// For keys with a character code, such as Enter and Esc; arrows go through press_extended with
// their scan code.
inline void press(FakePlatform& p, int code) { p.keyboard.push(Key::character(code)); }
inline void press_extended(FakePlatform& p, int scan) { p.keyboard.push(Key::extended(scan)); }

// Counts the bells the program rings.
class BellCounter : public ScreenOutput {
public:
    void cell_written(const TextScreen&, int, int) override {}
    void scrolled(const TextScreen&, int, int) override {}
    void repaint(const TextScreen&) override {}
    void cursor_changed(const TextScreen&) override {}
    void bell() override { ++bells; }
    void flush() override {}
    int bells = 0;
};

}  // namespace zevra::testing
