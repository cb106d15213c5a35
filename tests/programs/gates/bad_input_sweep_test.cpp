/*
 * Lists four gate programs with the files and keys each one takes, and passes every run that
 * runs_of yields for them to sweep_once, which does the work.
 */
#include "support/bad_input_sweep.h"

#include "gates/access_prompts.h"
#include "gates/menu_state_stub.h"
#include "gates/statistics_gate.h"

namespace zevra {
namespace {

using namespace testing::sweep;
using namespace testing::sweep::installation;

// None of the gates installs a handler, and none writes a file.
std::vector<Program> gates() {
    // The gate takes both files, the first prompt only the parameter file, and the last two
    // entries none.
    return {
        {"TOLZVR", statistics_gate_main, false, {parameter_file(), colour_file()}, keys_of(ACCESS_KEY), {}, {}, {}},
        {"PWDZVR", access_prompt_then_menu, false, {parameter_file()}, keys_of(ACCESS_KEY), {}, {}, {}},
        {"PWXZVR", access_prompt_then_end, false, {}, {}, {}, {}, {}},
        {"INIZVR", menu_state_stub, false, {}, {}, {}, {}, {}},
    };
}

TEST(GatesBadInput, EveryGateEndsOnDamagedFilesAndRandomKeys) {
    for (const Program& g : gates())
        for (const SweepRun& r : runs_of(g, 4, 6, 12)) sweep_once(g, r);
}

}  // namespace
}  // namespace zevra
