#include "support/bad_input_sweep.h"

#include "operations/backup_warning.h"
#include "operations/day_backup.h"
#include "operations/item_file_lister.h"
#include "operations/operations_menu.h"
#include "operations/plu_name_refresh.h"
#include "platform/event_log.h"
#include "records/transaction.h"
#include <sodium.h>

namespace zevra {
namespace {

using namespace testing::sweep;
using namespace testing::sweep::installation;
using testing::FakePlatform;

constexpr const char* OPERATIONS_KEY = "opera1";
constexpr const char* ACCUMULATION_KEY = "ACUMULA";

// A hash of the setup tool's kind at the lowest cost the library allows, so that checking a
// typed key takes no time of the sweep.
std::string cheap_hash(const std::string& key) {
    char out[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str(out, key.data(), key.size(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return {};
    return out;
}

const std::string& operations_hash() {
    static const std::string hash = cheap_hash(OPERATIONS_KEY);
    return hash;
}

const std::string& accumulation_hash() {
    static const std::string hash = cheap_hash(ACCUMULATION_KEY);
    return hash;
}

// A header with the file date and orders 2 to 120, the marked one holding the business date.
DataFile order_file(int n, const std::string& mmddyy, std::vector<Damage> damages = {}) {
    std::string file(128, ' ');
    put_text(file, 41, 6, mmddyy);
    for (int r = 2; r <= 120; ++r) {
        std::string order(128, ' ');
        put_text(order, 9, 1, r % 10 == 0 ? "0" : "1");
        put_text(order, 10, 6, mmddyy);
        file += order;
    }
    return DataFile{"ORDER" + std::to_string(n) + ".QUE", 128, file, {}, damages};
}

std::string pos_item(const std::string& type, const std::string& code, const std::string& long_name,
                     const std::string& short_name) {
    std::string r(128, 'x');
    put_text(r, 1, 2, type);
    put_text(r, 3, 5, code);
    put_text(r, 23, 24, long_name);
    put_text(r, 47, 8, short_name);
    return r;
}

// Items for some of the PLUs of the statistics, and items of other types.
DataFile pos_item_file() {
    std::string file;
    for (const auto& plu : plu_records()) {
        file += pos_item("18", plu.plu_code, "NUEVO " + plu.plu_code, "N" + plu.plu_code);
        file += pos_item("12", plu.plu_code, "GRUPO", "G");
    }
    return DataFile{"POS-B", 128, file, {}, {}};
}

DataFile backup_control_file() {
    std::string r(72, ' ');
    put_text(r, 1, 12, "RESPALDO0001");
    return DataFile{"TOLVAN.PRU", 72, r, {}, {}};
}

// The last backup three days before the clock's December 24: the warning is shown.
DataFile backup_stamp_file() { return DataFile{"FECHA0001", 11, "26122118:30", {}, {}}; }

// The name refresh writes the two names of a record (bytes 7 to 38), nothing else. A cut last
// record is written back whole, its missing bytes as the zero bytes that were read.
WriteRule only_plu_names() {
    return [](const std::string& before, const std::optional<std::string>& after) {
        const std::size_t len = PLU_STATS_RECORD_LENGTH;
        if (!after || (after->size() != before.size() && after->size() != (before.size() / len + 1) * len))
            return false;
        std::string read = before;
        read.resize(after->size(), '\0');
        for (std::size_t i = 0; i < read.size(); ++i) {
            std::size_t at = i % len;
            if ((at < 6 || at >= 38) && (*after)[i] != read[i]) return false;
        }
        return true;
    };
}

const std::vector<Damage> SOME = {Damage::random_bytes, Damage::oversized};

TEST(OperationsBadInput, OPSZVR) {
    std::vector<DataFile> orders = {order_file(1, "122426")};
    // Every order file is read by the same search; the first and the last get every damage.
    for (int n = 2; n <= 9; ++n)
        orders.push_back(order_file(n, "12" + std::to_string(10 + n) + "26",
                                    n == 9 ? std::vector<Damage>{} : n == 5 ? SOME : std::vector<Damage>{Damage::sound}));
    Program ops{"OPSZVR", operations_menu_main, true, orders, keys_of(OPERATIONS_KEY),
                repeated(Key::character(27), 16), {},
                [](FakePlatform& p) { p.settings.operations_key_hash = operations_hash(); },
                {Key::character(27), Key::extended(scan::UP)}};
    sweep_program(ops, 8, 8, 60);
}

TEST(OperationsBadInput, ACCZVR) {
    Program acc{"ACCZVR", day_backup_main, true, {order_file(1, "122426")}, keys_of(ACCUMULATION_KEY), {}, {},
                [](FakePlatform& p) { p.settings.accumulation_key_hash = accumulation_hash(); }};
    sweep_program(acc, 4, 6, 20);
}

TEST(OperationsBadInput, BKWZVR) {
    Program bkw{"BKWZVR", backup_warning_main, false, {backup_control_file(), backup_stamp_file()}, {},
                {Key::character(13)}, {}, {}};
    sweep_program(bkw, 4, 4, 10);
}

TEST(OperationsBadInput, LSTZVR) {
    Program lst{"LSTZVR", item_file_lister_main, false, {pos_item_file()}, {}, {Key::character('C')}, {}, {}};
    sweep_program(lst, 8, 6, 40);
}

TEST(OperationsBadInput, NMSZVR) {
    Program nms{"NMSZVR", plu_name_refresh_main, false, {pos_item_file(), plu_stats_file()}, {}, {},
                {{PLU_STATS_FILE, only_plu_names()}, {JOURNAL_FILE, any_change()}, {EVENT_LOG_FILE, any_change()}}, {}};
    sweep_program(nms, 0, 0, 0, {1, 3});
}

}  // namespace
}  // namespace zevra
