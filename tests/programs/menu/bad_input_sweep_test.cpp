#include "support/bad_input_sweep.h"

#include "menu/main_menu.h"

namespace zevra {
namespace {

using namespace testing::sweep;
using namespace testing::sweep::installation;

// The menu reads its two configuration records and writes nothing; its reports and maintenance
// programs are only recorded by the fake starter. Esc leaves both pop-ups, F8 the menu.
TEST(MainMenuBadInput, EndsOnDamagedFilesAndRandomKeys) {
    const Program menu{"MNUZVR",
                       main_menu_main,
                       false,
                       {parameter_file(), colour_file(true)},
                       {},
                       repeated(Key::character(27), 3) + std::vector<Key>{Key::extended(scan::F8)},
                       {},
                       {}};
    for (const SweepRun& r : runs_of(menu, 8, 8, 40)) sweep_once(menu, r);
}

}  // namespace
}  // namespace zevra
