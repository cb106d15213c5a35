#pragma once
// The bad-input sweep of the program tests: a program object runs on the fakes with one of its
// data files damaged in turn (empty, cut, garbage, extreme figures, oversized, missing), with a
// script of random keys, or on a full disk. Whatever it meets, the program must end (its own
// end, a handler's end, or a wait for a key after the script ran out), no other exception may
// leave it, no retry may go on for ever, and no file it has no business writing may change.
// Everything is deterministic: the random bytes and keys come from fixed seeds.
//
// To look into a run: ZEVRA_SWEEP_VERBOSE=1 prints one line per run (how it ended, the keys it
// read, the files it wrote), ZEVRA_SWEEP_DUMP=DIR keeps each run's printed bytes and screen.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/parameter_record.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"
#include "support/fakes.h"

namespace zevra::testing::sweep {

enum class Damage {
    sound,           // the file as built
    missing,         // no file at all
    empty,           // zero bytes
    one_byte,        // the first byte only
    partial_record,  // whole records cut in the middle of one
    all_ff,          // every byte 0xFF, the file's length
    random_bytes,    // seeded garbage of the file's length
    nan_reals,       // every real field NaN (and every 2-byte integer at its extreme)
    inf_reals,       // +infinity
    huge_reals,      // 1e300
    minus_huge,      // -1e300
    oversized,       // the file, then as much again and more of garbage
};

const char* damage_name(Damage d);

bool is_real_damage(Damage d);

double real_of(Damage d);

// The 2-byte integers that go with an extreme real: the far end of the range of its sign.
std::int16_t int16_of(Damage d);

// A text figure of `width` characters standing for an extreme real: digits as far as the field
// goes, with a sign, or no number at all.
std::string text_figure_of(Damage d, int width);

constexpr std::uint32_t SEED = 0x5EED2026u;

std::string random_bytes(std::size_t n, std::uint32_t seed);

std::uint32_t seed_of(const std::string& text, std::uint32_t salt = 0);

// One data file of an installation: its sound image and, for files that hold figures, the same
// file with every figure at an extreme.
struct DataFile {
    std::string name;
    int record_length = 1;
    std::string sound;
    std::function<std::string(Damage)> extreme;  // empty: the file holds no figures
    std::vector<Damage> damages;                 // empty: every damage that applies; {sound}: none
    // Bytes (1-based positions) that the random garbage keeps as they are in the sound file,
    // so that it reaches past a check that any garbage would fail at once.
    std::vector<int> kept_in_garbage = {};
    // Records a file of fixed slots may not exceed: the oversized file goes past it.
    int slots = 0;
    // A file that a sound installation does not have (a journal left behind): the sound image
    // is only what its damages are made of.
    bool absent_when_sound = false;
};

const std::vector<Damage>& all_damages();

std::vector<Damage> damages_of(const DataFile& f);

// The bytes of the file under the damage; nullopt for a missing file.
std::optional<std::string> damaged(const DataFile& f, Damage d);

// Every file under the installation root, by path relative to it.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root);

// What a program may do to a file it writes: given the bytes before (empty when it did not
// exist) and after (nullopt when it is gone), whether the change is one the program makes.
using WriteRule = std::function<bool(const std::string& before, const std::optional<std::string>& after)>;

WriteRule any_change();

// Only the bytes of the given 1-based ranges of record 1 may change; a short file may grow to
// one whole record (read as zero bytes, written back whole).
WriteRule only_fields_of_record_1(int record_length, std::vector<std::pair<int, int>> fields);

// One program of the sweep.
struct Program {
    std::string name;
    std::function<void(ProgramContext&)> body;
    // Without a handler a run-time error ends the program in the platform's own way (message on
    // stderr, non-zero status): it may leave the body.
    bool has_handler = true;
    std::vector<DataFile> files;
    // Keys that lead past the program's key prompt, so that the random keys reach its dialog.
    std::vector<Key> lead_in;
    // Keys that leave the program from wherever the random keys left it.
    std::vector<Key> leave;
    std::map<std::string, WriteRule> writes;  // by file name in the program directory
    std::function<void(FakePlatform&)> setup;  // settings, drives, directories
    // Keys the random part does not type (given as Down instead): those that would leave the
    // program's first screen at once, so that the random keys get further into it.
    std::vector<Key> avoid = {};
    // Keys that make the program write, for the runs on a full disk (the lead-in when empty).
    std::vector<Key> write_keys = {};
    // What else must hold after a run of this program.
    std::function<void(const FakePlatform&)> check = {};
};

struct SweepRun {
    std::string data_file;  // "" for none
    Damage damage = Damage::sound;
    int random_keys = 0;  // how many random keys after the lead-in
    std::uint32_t key_seed = 0;
    int failing_write = 0;  // the n-th write fails with a full disk (0 = none)
    bool no_program_dir = false;
    bool lead_in = true;
    // Every open fails with this number: for `open_failures` opens, or for good when 0.
    int open_error = 0;
    int open_failures = 0;
};

enum class Ending { returned, program_exit, script_ran_out, runtime_error };

struct Outcome {
    Ending ending = Ending::returned;
    int status = 0;
    std::string what;
};

std::vector<Key> random_keys(int count, std::uint32_t seed, const std::vector<Key>& avoid = {});

std::string describe(const Program& p, const SweepRun& r);

// Runs the program once under the run's conditions and checks what every run must hold.
Outcome sweep_once(const Program& prog, const SweepRun& run);

// The runs of one program: each data file under each damage with a few random keys after the
// lead-in, then longer random scripts on sound files, then a full disk at the given writes.
std::vector<SweepRun> runs_of(const Program& prog, int keys_per_damage, int key_scripts, int script_length,
                         std::vector<int> failing_writes = {});

void sweep_program(const Program& prog, int keys_per_damage, int key_scripts, int script_length,
                   std::vector<int> failing_writes = {});

// The files most programs share, sound, with figures that a real installation could hold.
namespace installation {

inline const std::string MANAGER_KEY = "GEREN";
inline const std::string ACCESS_KEY = "ab 1 ";

std::vector<Key> keys_of(const std::string& text);

std::vector<Key> repeated(Key k, int n);

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b);

// Files whose figures are text: an infinity reads as the same digits as a huge figure.
inline const std::vector<Damage> TEXT_FIGURE_DAMAGES = {
    Damage::missing,   Damage::empty,      Damage::one_byte,   Damage::partial_record, Damage::all_ff,
    Damage::random_bytes, Damage::nan_reals, Damage::huge_reals, Damage::minus_huge,     Damage::oversized};
// Damages of the file's bytes only, for a file whose figures the program does not read.
inline const std::vector<Damage> STRUCTURE_DAMAGES = {Damage::missing, Damage::empty,        Damage::one_byte,
                                                      Damage::partial_record, Damage::all_ff, Damage::random_bytes,
                                                      Damage::oversized};
// Every program reads the colour record through the same routines; one sweep (the main menu's)
// gives it every damage, the others a few.
inline const std::vector<Damage> FEW_DAMAGES = {Damage::partial_record, Damage::random_bytes, Damage::huge_reals,
                                                Damage::minus_huge};

// The numeric text fields of the parameter record, the PLUs per class and the VAT, are read by
// the PLU ranking, the annual report and the parameter editor only: they get the figure damages
// as well.
DataFile parameter_file(bool figures = false);

DataFile colour_file(bool every_damage = false);

// Sales on the first days of the months up to December 24, courtesies on some of them.
DataFile day_totals_file();

// PLUs of every super-category, a free record among them.
std::vector<PluStatsRecord> plu_records();

DataFile plu_stats_file();

// Waiters 0001 to 0020, a free record among them.
std::vector<WaiterStatsRecord> waiter_records();

DataFile waiter_stats_file();

}  // namespace installation

}  // namespace zevra::testing::sweep
