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
            plu_ranking_main,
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
            waiter_ranking_main,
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
    sweep_program(prog, 6, 2, 30, {1, 20, 31});
}

TEST(ReportsBadInput, PLUZVRStatistics) {
    Program prog = lean_plu_report(false);
    for (const SweepRun& r : runs_of(prog, 6, 0, 0))
        if (!r.data_file.empty()) sweep_once(prog, r);
}

TEST(ReportsBadInput, WTRZVR) {
    Program prog = waiter_report();
    sweep_program(prog, 6, 2, 30, {1, 19, 25});
}

TEST(ReportsBadInput, ANUZVR) { sweep_program(annual_report(), 6, 2, 30, {1, 2, 4}); }

// The rankings' work files on drive D, whose directory is not there.
TEST(ReportsBadInput, RankingsOnAWorkDriveWithoutItsDirectory) {
    for (Program prog : {plu_report(), waiter_report()}) {
        prog.name += " on a drive without its directory";
        put_text(prog.files[0].sound, parameter_fields::hard_disk_drive.pos, 1, "D");
        prog.setup = [](FakePlatform& p) { p.paths = Paths(p.install.root(), {{'D', "NOWHERE"}}); };
        EXPECT_EQ(sweep_once(prog, SweepRun{}).status, errors::PATH_NOT_FOUND) << prog.name;
    }
}

}  // namespace
}  // namespace zevra
