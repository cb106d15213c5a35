/*
 * Builds damaged copies of a program's data files, runs the program on fakes against them, and
 * judges how it ended and what it left on disk. runs_of turns a Program into a list of run
 * conditions, and sweep_program passes them one by one to sweep_once. There the files are written
 * through damaged(), keys queued and failures armed before a first snapshot; what changes between
 * it and the second is held against the program's write rules. The installation functions supply
 * sound record files together with functions that push their figures to extremes.
 */
#include "support/bad_input_sweep.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>

namespace zevra::testing::sweep {

const char* damage_name(Damage d) {
    switch (d) {
    case Damage::sound: return "sound";
    case Damage::missing: return "missing";
    case Damage::empty: return "empty";
    case Damage::one_byte: return "one_byte";
    case Damage::partial_record: return "partial_record";
    case Damage::all_ff: return "all_ff";
    case Damage::random_bytes: return "random_bytes";
    case Damage::nan_reals: return "nan_reals";
    case Damage::inf_reals: return "inf_reals";
    case Damage::huge_reals: return "huge_reals";
    case Damage::minus_huge: return "minus_huge";
    case Damage::oversized: return "oversized";
    }
    return "?";
}

// These damages go through DataFile::extreme. A new figure damage has to be listed here, or
// damages_of would pass it on for files without figures.
bool is_real_damage(Damage d) {
    return d == Damage::nan_reals || d == Damage::inf_reals || d == Damage::huge_reals || d == Damage::minus_huge;
}

// Expects one of the four real damages: the default branch serves minus_huge, and any other value
// would get -1e300 too.
double real_of(Damage d) {
    switch (d) {
    case Damage::nan_reals: return std::numeric_limits<double>::quiet_NaN();
    case Damage::inf_reals: return std::numeric_limits<double>::infinity();
    case Damage::huge_reals: return 1e300;
    default: return -1e300;
    }
}

std::int16_t int16_of(Damage d) {
    return d == Damage::minus_huge || d == Damage::nan_reals ? std::numeric_limits<std::int16_t>::min()
                                                              : std::numeric_limits<std::int16_t>::max();
}

// The result fills the field exactly: for width 4, NaN gives "....", minus_huge "-999" and the
// rest "9999". Width must be at least 1, because w - 1 is unsigned and would wrap at 0.
std::string text_figure_of(Damage d, int width) {
    const auto w = static_cast<std::size_t>(width);
    switch (d) {
    case Damage::nan_reals: return std::string(w, '.');
    case Damage::minus_huge: return "-" + std::string(w - 1, '9');
    default: return std::string(w, '9');
    }
}

// The standard fixes the output of mt19937 but not that of its distributions, so masking one raw
// value per byte keeps a seed's garbage the same with every standard library.
std::string random_bytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(gen() & 0xFF);
    return out;
}

// FNV-1a hash with the salt mixed into its starting value. The loop reads unsigned char because a
// negative char would be sign-extended and change the upper bits of h too.
std::uint32_t seed_of(const std::string& text, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ salt;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

const std::vector<Damage>& all_damages() {
    static const std::vector<Damage> all = {Damage::missing,    Damage::empty,     Damage::one_byte,
                                            Damage::partial_record, Damage::all_ff, Damage::random_bytes,
                                            Damage::nan_reals,  Damage::inf_reals, Damage::huge_reals,
                                            Damage::minus_huge, Damage::oversized};
    return all;
}

// Figure damages are dropped for a file without an extreme function, since damaged() would call it
// while empty and throw. Such a file with an empty damage list keeps 7 of the 11 damages.
std::vector<Damage> damages_of(const DataFile& f) {
    std::vector<Damage> out;
    for (Damage d : f.damages.empty() ? all_damages() : f.damages)
        if (!is_real_damage(d) || f.extreme) out.push_back(d);
    return out;
}

std::optional<std::string> damaged(const DataFile& f, Damage d) {
    const auto len = static_cast<std::size_t>(f.record_length);
    // At least one record, so that an empty sound image still yields 0xFF or garbage bytes to
    // read.
    const std::size_t size = std::max(f.sound.size(), len);
    const std::uint32_t seed = seed_of(f.name, SEED);
    switch (d) {
    case Damage::sound: return f.sound;
    case Damage::missing: return std::nullopt;
    case Damage::empty: return std::string();
    case Damage::one_byte: return f.sound.empty() ? std::string("\x01") : f.sound.substr(0, 1);
    case Damage::partial_record: {
        // Keeps half of the whole records and a little over half of the next. With 40-byte records
        // and 400 bytes, records is 5 and the cut falls at 5 * 40 + 21 = 221.
        std::size_t records = f.sound.size() / len / 2;
        std::string base = f.sound;
        // Pads a short image with spaces to the end of the record being cut, so an empty one
        // becomes part of a blank record. max keeps resize from shortening a longer image.
        base.resize(std::max(base.size(), (records + 1) * len), ' ');
        return base.substr(0, records * len + len / 2 + 1);
    }
    case Damage::all_ff: return std::string(size, '\xFF');
    case Damage::random_bytes: {
        std::string garbage = random_bytes(size, seed);
        // Positions count from 1, so 0 must not be listed; those past the end of the sound image
        // are skipped.
        for (int pos : f.kept_in_garbage)
            if (static_cast<std::size_t>(pos) <= f.sound.size())
                garbage[static_cast<std::size_t>(pos - 1)] = f.sound[static_cast<std::size_t>(pos - 1)];
        return garbage;
    }
    case Damage::oversized: {
        // The sound records over and over, past the file's slots, then garbage.
        std::string big = f.sound;
        // Twice the size or 20 records past the slots, whichever is more. With 40-byte records, a
        // 400-byte image and 10 slots that is 1200, so three copies precede the 2560 random bytes.
        const std::size_t target = std::max(2 * size, static_cast<std::size_t>(f.slots + 20) * len);
        while (!f.sound.empty() && big.size() < target) big += f.sound;
        // seed + 1 makes this tail differ from the random_bytes damage of the same file. An empty
        // sound image yields the tail alone.
        return big + random_bytes(64 * len, seed + 1);
    }
    default: return f.extreme(d);
    }
}

// Compares by content later on, so a file rewritten with the same bytes counts as unchanged. If
// the walk meets an error, it stops without an exception and the map holds what was found so far.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        out[std::filesystem::relative(it->path(), root).string()] = read_file_bytes(it->path());
    }
    return out;
}

WriteRule any_change() {
    return [](const std::string&, const std::optional<std::string>&) { return true; };
}

// Each range is a position and a width, and must lie inside the record: the size check then keeps
// the indexing inside the string.
WriteRule only_fields_of_record_1(int record_length, std::vector<std::pair<int, int>> fields) {
    return [record_length, fields](const std::string& before, const std::optional<std::string>& after) {
        if (!after) return false;
        if (*after == before) return true;
        std::string expected = before;
        if (expected.size() < static_cast<std::size_t>(record_length))
            expected.resize(static_cast<std::size_t>(record_length), '\0');
        if (after->size() != expected.size()) return false;
        // Puts the old bytes back into the permitted ranges, so that any difference left lies
        // outside them. A range {5, 2} covers indexes 4 and 5.
        std::string a = *after;
        for (auto [pos, width] : fields)
            for (int i = 0; i < width; ++i) a[static_cast<std::size_t>(pos - 1 + i)] =
                expected[static_cast<std::size_t>(pos - 1 + i)];
        return a == expected;
    };
}

std::vector<Key> random_keys(int count, std::uint32_t seed, const std::vector<Key>& avoid) {
    // F1 and F2 are the keys that act in most forms and menus: they come more often.
    static const int SCANS[] = {59, 59, 59, 60, 60, 61, 62, 63, 64, 65, 66, 67, 68,
                                71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
    std::mt19937 gen(seed);
    std::vector<Key> out;
    for (int i = 0; i < count; ++i) {
        // Both values are drawn whatever the kind of key, so each key uses two and replacing an
        // avoided key does not shift those after it.
        const std::uint32_t kind = gen() % 100;
        const std::uint32_t v = gen();
        // The bounds are cumulative percentages: 22 digits, 22 printable characters, 10 control
        // characters, 8 codes from 128 up, 16 extended keys, then the single keys, with 3 left for
        // NO_KEY. Moving a bound changes the scripts that existing seeds give.
        if (kind < 22) out.push_back(Key::character('0' + static_cast<int>(v % 10)));
        else if (kind < 44) out.push_back(Key::character(32 + static_cast<int>(v % 95)));
        // Control characters; Ctrl-C is not among them, since it stops the program at once and
        // would cut the run short.
        else if (kind < 54) out.push_back(Key::character(v % 31 == 2 ? 4 : 1 + static_cast<int>(v % 31)));
        else if (kind < 62) out.push_back(Key::character(128 + static_cast<int>(v % 128)));
        else if (kind < 78) out.push_back(Key::extended(SCANS[v % std::size(SCANS)]));
        else if (kind < 86) out.push_back(Key::character(13));
        else if (kind < 91) out.push_back(Key::character(27));
        else if (kind < 94) out.push_back(Key::character(8));
        else if (kind < 97) out.push_back(Key::character(v % 2 ? '1' : 'C'));
        else out.push_back(ScriptedKeyboard::NO_KEY);
        if (std::find(avoid.begin(), avoid.end(), out.back()) != avoid.end()) out.back() = Key::extended(scan::DOWN);
    }
    return out;
}

std::string describe(const Program& p, const SweepRun& r) {
    std::string d = p.name;
    if (!r.data_file.empty()) d += " " + r.data_file + ":" + damage_name(r.damage);
    if (r.random_keys) d += " keys:" + std::to_string(r.random_keys) + "@" + std::to_string(r.key_seed);
    if (r.failing_write) d += " full disk at write " + std::to_string(r.failing_write);
    if (r.no_program_dir) d += " without program directory";
    if (!r.lead_in) d += " without lead-in";
    if (r.open_error)
        d += " opens refused with " + std::to_string(r.open_error) +
             (r.open_failures ? " " + std::to_string(r.open_failures) + " times" : " for good");
    return d;
}

Outcome sweep_once(const Program& prog, const SweepRun& run) {
    SCOPED_TRACE(describe(prog, run));
    FakePlatform p;
    for (const DataFile& f : prog.files) {
        const Damage d = f.name == run.data_file ? run.damage : Damage::sound;
        auto bytes = damaged(f, d);
        // A missing file comes back as nullopt and is not written; one marked absent_when_sound is
        // written only in a run that damages it.
        if (bytes && !(d == Damage::sound && f.absent_when_sound)) p.install.write_file(f.name, *bytes);
    }
    // Runs once the files are in place, so it can change them, and before the first snapshot, so
    // its changes are not charged to the program. Open errors it sets are overwritten below.
    if (prog.setup) prog.setup(p);
    if (run.lead_in)
        for (Key k : run.failing_write && !prog.write_keys.empty() ? prog.write_keys : prog.lead_in) p.keyboard.push(k);
    for (Key k : random_keys(run.random_keys, run.key_seed, prog.avoid)) p.keyboard.push(k);
    for (Key k : prog.leave) p.keyboard.push(k);
    if (run.failing_write) {
        p.files.fail_write(run.failing_write);
        p.files.stay_failed = true;
    }
    // Comes after the files and setup, which may need the directory, and before the snapshot, or
    // every file would be reported as lost.
    if (run.no_program_dir) std::filesystem::remove_all(p.install.program_dir());
    p.files.open_error = run.open_error;
    p.files.open_error_times = run.open_failures;
    // A retry that never succeeds is a hang: it fails the run instead.
    p.clock.sleep_limit = 1000;
    const auto before = snapshot(p.install.root());

    const auto started = std::chrono::steady_clock::now();
    Outcome out;
    // FakePlatform::run turns ProgramExit into an ordinary return, so the status cannot tell it
    // from a body that reached its end; this flag can.
    bool returned = false;
    try {
        out.status = p.run([&](ProgramContext& ctx) {
            prog.body(ctx);
            returned = true;
        });
        out.ending = returned ? Ending::returned : Ending::program_exit;
    } catch (const ScriptExhausted&) {
        out.ending = Ending::script_ran_out;
    } catch (const ProgramStop&) {
        out.ending = Ending::program_exit;
        out.status = STOPPED_STATUS;
    } catch (const RuntimeError& e) {
        out.ending = Ending::runtime_error;
        out.what = "error " + std::to_string(e.number()) + " line " + std::to_string(e.line()) + " " + e.detail();
        EXPECT_FALSE(prog.has_handler) << "a run-time error passed the program's handler: " << out.what;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "an exception left the program: " << e.what();
    }
    // run() closes the files when the body returns, but not when an exception ends it. Closing
    // here brings the endings to the same state before the second snapshot.
    p.ctx.close_all_files();
    if (prog.check) prog.check(p);
    // A write that failed is no success, whatever else happened after it.
    if (p.files.failed && (out.ending == Ending::returned || out.ending == Ending::program_exit)) {
        // The other two endings are left out because they bring no exit status of the program to
        // judge.
        EXPECT_NE(out.status, 0) << "a failed write ended with status 0";
    }
    const auto after = snapshot(p.install.root());
    // Rules cover files directly in the program directory. Anything in the root or a subdirectory
    // gets nullptr, so its existing content must stay as it was.
    auto rule_of = [&](const std::string& rel) -> const WriteRule* {
        std::filesystem::path path(rel);
        if (path.parent_path() != "TOLZVR") return nullptr;
        auto it = prog.writes.find(path.filename().string());
        return it == prog.writes.end() ? nullptr : &it->second;
    };
    for (const auto& [rel, bytes] : before) {
        auto now = after.find(rel);
        std::optional<std::string> a = now == after.end() ? std::nullopt : std::optional<std::string>(now->second);
        if (const WriteRule* rule = rule_of(rel))
            EXPECT_TRUE((*rule)(bytes, a)) << rel << " changed the wrong way";
        else
            EXPECT_TRUE(a && *a == bytes) << rel << " changed, and the program must not write it";
    }
    // Files the run created. A rule sees them as grown from an empty string; without a rule, a new
    // file passes if it is empty.
    for (const auto& [rel, bytes] : after) {
        if (before.count(rel)) continue;
        if (const WriteRule* rule = rule_of(rel))
            EXPECT_TRUE((*rule)(std::string(), bytes)) << rel << " was made the wrong way";
        else
            EXPECT_TRUE(bytes.empty()) << rel << " was made with " << bytes.size() << " bytes";
    }
    if (std::getenv("ZEVRA_SWEEP_VERBOSE")) {
        std::string changed;
        for (const auto& [rel, bytes] : after)
            if (!before.count(rel) || before.at(rel) != bytes) changed += " " + std::filesystem::path(rel).filename().string();
        for (const auto& [rel, bytes] : before)
            if (!after.count(rel)) changed += " -" + std::filesystem::path(rel).filename().string();
        std::printf("%6.0f ms %-60s keys %3d starts %2zu printed %6zu: %s %d %s%s\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(),
                    describe(prog, run).c_str(), p.keyboard.keys_read(), p.starter.starts.size(), p.printer.bytes.size(),
                    out.ending == Ending::returned       ? "returned"
                    : out.ending == Ending::program_exit ? "exit"
                    : out.ending == Ending::script_ran_out ? "no-keys"
                                                           : "error",
                    out.status, out.what.c_str(), changed.empty() ? "" : (" wrote" + changed).c_str());
    }
    if (const char* dir = std::getenv("ZEVRA_SWEEP_DUMP")) {
        std::string name = describe(prog, run);
        for (char& c : name)
            if (c == ' ' || c == '/' || c == ':' || c == '@') c = '_';
        // The directory has to exist and is best given as an absolute path: the current directory
        // is inside the temporary installation, which goes away with p.
        std::ofstream(std::filesystem::path(dir) / (name + ".prn"), std::ios::binary) << p.printer.bytes;
        std::ofstream screen(std::filesystem::path(dir) / (name + ".scr"), std::ios::binary);
        for (int r = 1; r <= 25; ++r) screen << p.screen.text(r) << "\n";
    }
    return out;
}

std::vector<SweepRun> runs_of(const Program& prog, int keys_per_damage, int key_scripts, int script_length,
                         std::vector<int> failing_writes) {
    std::vector<SweepRun> runs;
    // Counts the damage runs over all files, so each has its own key seed. Inserting a file or
    // damage shifts the seeds, and so the keys, of the damage runs after it.
    std::uint32_t n = 0;
    for (const DataFile& f : prog.files)
        for (Damage d : damages_of(f))
            if (d != Damage::sound) runs.push_back(SweepRun{f.name, d, keys_per_damage, SEED + ++n});
    // Half of the scripts begin with the lead-in, half type at the key prompt itself.
    for (int i = 0; i < key_scripts; ++i) {
        // The offsets in steps of 1000 keep the groups' seeds apart while a group has fewer than
        // 1000 runs.
        SweepRun r{"", Damage::sound, script_length, SEED + 1000 + static_cast<std::uint32_t>(i)};
        // Of 5 scripts, numbers 0, 2 and 4 get the lead-in. With no lead-in keys the flag stays
        // true, or describe() would announce a difference that does not exist.
        r.lead_in = i % 2 == 0 || prog.lead_in.empty();
        runs.push_back(r);
    }
    // These runs share one seed: they type the same keys and differ in the write that fails.
    for (int w : failing_writes) runs.push_back(SweepRun{"", Damage::sound, keys_per_damage, SEED + 2000, w});
    runs.push_back(SweepRun{"", Damage::sound, keys_per_damage, SEED + 3000, 0, true});
    // Files that no retry opens (their permissions, a read-only disk), and a file in use for a
    // while, which the retry opens in the end.
    SweepRun refused{"", Damage::sound, keys_per_damage, SEED + 4000};
    // open_failures stays 0, and with that count FaultyFileSystem does not clear the error.
    refused.open_error = error_number_for_errno(EACCES);
    runs.push_back(refused);
    SweepRun in_use{"", Damage::sound, keys_per_damage, SEED + 4001};
    in_use.open_error = errors::PERMISSION_DENIED;
    in_use.open_failures = 5;
    runs.push_back(in_use);
    return runs;
}

void sweep_program(const Program& prog, int keys_per_damage, int key_scripts, int script_length,
                   std::vector<int> failing_writes) {
    for (const SweepRun& r : runs_of(prog, keys_per_damage, key_scripts, script_length, std::move(failing_writes)))
        sweep_once(prog, r);
}

namespace installation {

std::vector<Key> keys_of(const std::string& text) {
    std::vector<Key> out;
    for (unsigned char c : text) out.push_back(Key::character(c));
    return out;
}

std::vector<Key> repeated(Key k, int n) { return std::vector<Key>(static_cast<std::size_t>(n), k); }

// Key does not belong to this namespace, so code outside needs a using directive or declaration to
// find the operator.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The record starts as spaces, so fields that are not put stay blank. Without figures the damage
// list holds no figure damage, and the sweep does not call the extreme function.
DataFile parameter_file(bool figures) {
    std::string r(PARAMETER_RECORD_LENGTH, ' ');
    namespace f = parameter_fields;
    auto put = [&](FieldPos field, const std::string& v) { put_text(r, field.pos, field.width, v); };
    put(f::close_print_waiter_sales, "1");
    put(f::close_print_plu_sales, "1");
    put(f::max_plus_per_class, "0010");
    put(f::page_break_per_class, "1");
    put(f::class_vector, "AABBAABB");
    put(f::hard_disk_drive, "C");
    put(f::company_name, "RESTAURANTE LA PRUEBA");
    put(f::manager_key, MANAGER_KEY);
    put(f::access_key, ACCESS_KEY);
    put(f::statistics_date, "01ENE26");
    put(f::vat_percent, "16.00");
    put(f::vat_in_plu_prices, "0");
    DataFile file{PARAMETER_FILE, PARAMETER_RECORD_LENGTH, r, {}, figures ? TEXT_FIGURE_DAMAGES : STRUCTURE_DAMAGES,
                  {f::hard_disk_drive.pos}};
    // Captures r by copy, because the function is called after this one has returned.
    file.extreme = [r](Damage d) {
        std::string x = r;
        put_text(x, f::max_plus_per_class.pos, f::max_plus_per_class.width, text_figure_of(d, 4));
        put_text(x, f::vat_percent.pos, f::vat_percent.width, text_figure_of(d, 5));
        return x;
    };
    return file;
}

DataFile colour_file(bool every_damage) {
    const std::string sound = "0701150314020000140400000000000000000000";
    DataFile file{COLOUR_FILE, COLOUR_RECORD_LENGTH, sound, {}, every_damage ? TEXT_FIGURE_DAMAGES : FEW_DAMAGES};
    file.extreme = [](Damage d) {
        std::string x;
        // Twenty figures of two characters give the 40 bytes of the sound image; minus_huge makes
        // each "-9".
        for (int i = 0; i < 20; ++i) x += text_figure_of(d, 2);
        return x;
    };
    return file;
}

DataFile day_totals_file() {
    std::string sound;
    for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
        DayTotalsRecord r;
        // Other slots keep a default record, still encoded so that later slots hold their place.
        // Slot 5, if its day is 24 or less, gets sales of 1066.25 and courtesies of 25.5.
        if (slot_day(slot) <= 24 && slot % 3 != 0) {
            r.gross_sales = 1000.0 + slot * 13.25;
            r.courtesies = slot % 5 == 0 ? 25.5 : 0;
        }
        sound += r.encode();
    }
    DataFile file{DAY_TOTALS_FILE, DAY_TOTALS_RECORD_LENGTH, sound, {}, {}, {}, DAY_SLOTS};
    file.extreme = [](Damage d) {
        std::string x;
        for (int slot = 1; slot <= DAY_SLOTS; ++slot) {
            DayTotalsRecord r;
            r.gross_sales = r.courtesies = real_of(d);
            x += r.encode();
        }
        return x;
    };
    return file;
}

std::vector<PluStatsRecord> plu_records() {
    std::vector<PluStatsRecord> out;
    for (int i = 0; i < 30; ++i) {
        PluStatsRecord r;
        // The free record still gets a code, a name and figures, so a program that ignored the
        // status would take them in.
        r.status = i == 7 ? SLOT_FREE : 0;
        r.plu_code = std::to_string(1 + i % 9) + std::to_string(1100 + i);
        r.plu_name = "PLATILLO " + std::to_string(i);
        r.plu_name.resize(24, ' ');
        r.short_name = "PLAT" + std::to_string(i);
        r.short_name.resize(8, ' ');
        r.day_units = i % 4;
        r.day_amount = r.day_units * 45.5;
        for (int m = 0; m < 12; ++m) {
            r.month_units[static_cast<std::size_t>(m)] = (i * 7 + m) % 40;
            r.month_amount[static_cast<std::size_t>(m)] = r.month_units[static_cast<std::size_t>(m)] * 45.5;
            r.month_sale_days[static_cast<std::size_t>(m)] = static_cast<std::int16_t>((i + m) % 31);
        }
        out.push_back(r);
    }
    return out;
}

DataFile plu_stats_file() {
    std::string sound;
    for (const auto& r : plu_records()) sound += r.encode();
    DataFile file{PLU_STATS_FILE, PLU_STATS_RECORD_LENGTH, sound, {}, {}, {}, PLU_SLOTS};
    file.extreme = [](Damage d) {
        std::string x;
        for (auto r : plu_records()) {
            // Starting from the sound records keeps codes, names and the free mark valid, so that
            // the figures alone are extreme.
            r.day_units = r.day_amount = real_of(d);
            r.month_units.fill(real_of(d));
            r.month_amount.fill(real_of(d));
            r.month_sale_days.fill(int16_of(d));
            x += r.encode();
        }
        return x;
    };
    return file;
}

std::vector<WaiterStatsRecord> waiter_records() {
    std::vector<WaiterStatsRecord> out;
    for (int i = 1; i <= 20; ++i) {
        WaiterStatsRecord r;
        r.status = i == 5 ? SLOT_FREE : 0;
        std::string n = std::to_string(i);
        // Pads 7 to "0007". More than four digits would make the unsigned subtraction wrap.
        r.waiter_number = std::string(4 - n.size(), '0') + n;
        r.waiter_name = "MESERO " + n;
        r.waiter_name.resize(24, ' ');
        r.aux_text = "AUX     ";
        r.category = static_cast<std::int16_t>(i % 10);
        r.day_sales = i * 10.5;
        for (int m = 0; m < 12; ++m) {
            // Waiter 2 gets 0 in month 1, as 2 * 3 + 1 is divisible by 7, and 1034.5 in month 0.
            r.month_sales[static_cast<std::size_t>(m)] = (i * 3 + m) % 7 == 0 ? 0 : 1000 + i * 17.25 + m;
            r.month_work_days[static_cast<std::size_t>(m)] = static_cast<std::int16_t>((i + m) % 27);
        }
        out.push_back(r);
    }
    return out;
}

DataFile waiter_stats_file() {
    std::string sound;
    for (const auto& r : waiter_records()) sound += r.encode();
    DataFile file{WAITER_STATS_FILE, WAITER_STATS_RECORD_LENGTH, sound, {}, {}, {}, WAITER_SLOTS};
    file.extreme = [](Damage d) {
        std::string x;
        for (auto r : waiter_records()) {
            r.day_sales = real_of(d);
            r.month_sales.fill(real_of(d));
            r.month_work_days.fill(int16_of(d));
            r.category = int16_of(d);
            x += r.encode();
        }
        return x;
    };
    return file;
}

}  // namespace installation

}  // namespace zevra::testing::sweep
