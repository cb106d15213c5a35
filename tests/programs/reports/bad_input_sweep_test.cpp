#include "support/bad_input_sweep.h"

#include "reports/annual_report.h"
#include "reports/plu_ranking.h"
#include "reports/rank_file.h"
#include "reports/waiter_ranking.h"

namespace zevra {
namespace {

using namespace testing::sweep;
using namespace testing::sweep::installation;
using testing::FakePlatform;

const std::vector<Damage> GARBAGE = {Damage::random_bytes, Damage::oversized};

// A work file left behind by an earlier run that broke off.
DataFile old_work_file(const char* name, int length) {
    return DataFile{name, length, random_bytes(static_cast<std::size_t>(length) * 40, 7), {}, GARBAGE};
}

// The reports read the statistics and write only their work file (the rankings) or the
// results file (the annual report); the printer is the fake's. They ask for no key: the random
// keys reach their print-pause check.
Program plu_report() {
    return {"PLUZVR",
            plu_report_main,
            true,
            {parameter_file(true), colour_file(), day_totals_file(), plu_stats_file(),
             old_work_file(PLU_RANK_FILE, PLU_RANK_RECORD_LENGTH)},
            {},
            {},
            {{PLU_RANK_FILE, any_change()}},
            {}};
}

Program waiter_report() {
    return {"WTRZVR",
            waiter_report_main,
            true,
            {parameter_file(), colour_file(), day_totals_file(), waiter_stats_file(),
             old_work_file(WAITER_RANK_FILE, WAITER_RANK_RECORD_LENGTH)},
            {},
            {},
            {{WAITER_RANK_FILE, any_change()}},
            {}};
}

Program annual_report() {
    DataFile results{RESULTS_FILE, RESULTS_RECORD_LENGTH, std::string(3 * RESULTS_RECORD_LENGTH, ' '), {}, GARBAGE};
    return {"ANUZVR",
            annual_report_main,
            true,
            {parameter_file(true), colour_file(), day_totals_file(), results},
            {},
            {},
            {{RESULTS_FILE, any_change()}},
            {}};
}

// The work files on drive D, whose directory is not there.
Program on_missing_work_drive(Program prog) {
    prog.name += " on a drive without its directory";
    DataFile& prm = prog.files[0];
    put_text(prm.sound, parameter_fields::hard_disk_drive.pos, 1, "D");
    prm.damages = {Damage::sound};
    for (std::size_t i = 1; i < prog.files.size(); ++i) prog.files[i].damages = {Damage::sound};
    prog.setup = [](FakePlatform& p) { p.paths = Paths(p.install.root(), {{'D', "NOWHERE"}}); };
    return prog;
}

// A whole PLU ranking costs a third of a second in the debug build: the damages whose code
// paths the waiter ranking and the other programs already meet (the same common start, the
// same sales period and information line, the same work file start) are left out, and the
// sweep is cut in two.
Program lean_plu_report(bool configuration) {
    Program prog = plu_report();
    prog.files[0].damages = {Damage::missing, Damage::partial_record, Damage::random_bytes, Damage::huge_reals,
                             Damage::minus_huge};
    prog.files[1].damages = {Damage::random_bytes};
    prog.files[2].damages = {Damage::random_bytes, Damage::nan_reals};
    prog.files[3].damages = {Damage::missing,   Damage::partial_record, Damage::all_ff,     Damage::random_bytes,
                             Damage::nan_reals, Damage::inf_reals,      Damage::huge_reals, Damage::minus_huge,
                             Damage::oversized};
    prog.files[4].damages = {Damage::random_bytes};
    for (std::size_t i = 0; i < prog.files.size(); ++i)
        if ((i < 2) != configuration) prog.files[i].damages = {Damage::sound};
    return prog;
}

TEST(ReportsBadInput, PLUZVRConfigurationAndKeys) {
    Program prog = lean_plu_report(true);
    for (const SweepRun& r : runs_of(prog, 6, 2, 30, {1, 20, 31}))
        if (r.damage != Damage::sound || r.data_file.empty()) sweep_once(prog, r);
}

TEST(ReportsBadInput, PLUZVRStatistics) {
    Program prog = lean_plu_report(false);
    for (const SweepRun& r : runs_of(prog, 6, 0, 0))
        if (r.damage != Damage::sound) sweep_once(prog, r);
}

TEST(ReportsBadInput, WTRZVR) {
    Program prog = waiter_report();
    sweep_program(prog, 6, 2, 30, {1, 19, 25});
}

TEST(ReportsBadInput, ANUZVR) { sweep_program(annual_report(), 6, 2, 30, {1, 2, 4}); }

TEST(ReportsBadInput, RankingsOnAWorkDriveWithoutItsDirectory) {
    for (const Program& prog : {on_missing_work_drive(plu_report()), on_missing_work_drive(waiter_report())})
        for (const SweepRun& r : runs_of(prog, 0, 0, 0)) sweep_once(prog, r);
}

}  // namespace
}  // namespace zevra
