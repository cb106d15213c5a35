#pragma once
// What the range reset and annual close tests share: an installation with a parameter record
// and a colour record, a keyboard that notes row 23 each time the program waits for a key, and
// record images written out from the file layouts.
#include <functional>
#include <string>
#include <vector>

#include "support/fakes.h"

namespace zevra::testing {

constexpr const char* MANAGER_KEY = "Ab1 9";
// Pair 3 (characters 9-12) is 11 on 3; the other pairs are unused by these programs.
constexpr const char* COLOUR_RECORD = "0701140211030000000000000000000000000000";
constexpr int PAIR3_FG = 11;
constexpr int PAIR3_BG = 3;

struct StatisticsInstallation {
    StatisticsInstallation() {
        std::string parameters(128, ' ');
        parameters.replace(16, 12, "RESTAURANTE X");
        parameters.replace(51, 5, MANAGER_KEY);
        fake.install.write_file("PRMPLU.QUE", parameters);
        fake.install.write_file("COLORS.ZVR", COLOUR_RECORD);
        // Row 23 at every key the program waits for, so a test can tell which step asked.
        fake.keyboard.before_each_key = [this] { row23.push_back(fake.screen.text(23)); };
    }

    int run(const std::function<void(ProgramContext&)>& body) {
        int status = fake.run(body);
        transferred_to = fake.transferred_to;
        return status;
    }

    std::string file(const std::string& name) const { return fake.install.read_file(name); }
    void write(const std::string& name, const std::string& bytes) const { fake.install.write_file(name, bytes); }
    bool exists(const std::string& name) const { return std::filesystem::exists(fake.install.file(name)); }
    std::string row(int r, int first = 1, int last = 80) const { return fake.screen.text(r, first, last); }

    FakePlatform fake;
    ScriptedKeyboard& keyboard = fake.keyboard;
    ProgramContext& ctx = fake.ctx;
    std::vector<std::string> row23;  // CP437, columns 1-80
    std::string transferred_to;
};

// A record of `length` bytes that no empty image resembles: every byte is the seed plus its
// position, never 0, 32 or 255 in a row.
inline std::string patterned_record(int length, int seed) {
    std::string r(static_cast<std::size_t>(length), '\0');
    for (int i = 0; i < length; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>(1 + (seed * 7 + i) % 31);
    return r;
}

inline std::string patterned_file(int length, int records) {
    std::string out;
    for (int n = 1; n <= records; ++n) out += patterned_record(length, n);
    return out;
}

inline std::string record_of(const std::string& file, int length, int n) {
    return file.substr(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(length), static_cast<std::size_t>(length));
}

// The empty-slot images, byte by byte from the layouts.
inline std::string empty_waiter_image() {
    return std::string(1, '\xFF') + std::string(36, ' ') + std::string(130, '\0') + std::string(89, ' ');
}
inline std::string empty_plu_image() { return std::string(1, '\xFF') + std::string(37, ' ') + std::string(232, '\0'); }
inline std::string empty_day_image() { return std::string(256, '\0'); }

}  // namespace zevra::testing
