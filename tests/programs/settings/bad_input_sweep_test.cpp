#include "support/bad_input_sweep.h"

#include "settings/key_editor.h"
#include "settings/parameter_editor.h"

namespace zevra {
namespace {

using namespace testing::sweep;
using namespace testing::sweep::installation;
namespace f = parameter_fields;

const Key ESC = Key::character(27);
const Key UP = Key::extended(scan::UP);

std::pair<int, int> span_of(FieldPos p) { return {p.pos, p.width}; }

// Both forms write record 1 of the parameter file, each only its own fields; Esc steps back
// field by field and leaves from the first. Esc and Up are not typed at random, or the forms
// would be left at their first field at once.
TEST(SettingsBadInput, SETZVR) {
    const Program prog{"SETZVR",
                       parameter_editor_main,
                       true,
                       {parameter_file(true), colour_file()},
                       {},
                       repeated(ESC, 24),
                       {{PARAMETER_FILE,
                         only_fields_of_record_1(PARAMETER_RECORD_LENGTH,
                                                 {span_of(f::close_print_waiter_sales), span_of(f::close_print_plu_sales),
                                                  span_of(f::max_plus_per_class), span_of(f::page_break_per_class),
                                                  span_of(f::class_vector), span_of(f::hard_disk_drive),
                                                  span_of(f::company_name), span_of(f::vat_percent),
                                                  span_of(f::vat_in_plu_prices)})}},
                       {},
                       {ESC, UP},
                       repeated(Key::character(13), 9) + keys_of("1")};
    sweep_program(prog, 30, 6, 120, {1});
}

TEST(SettingsBadInput, KEYZVR) {
    const Program prog{"KEYZVR",
                       key_editor_main,
                       true,
                       {parameter_file(), colour_file()},
                       keys_of(MANAGER_KEY),
                       repeated(ESC, 8),
                       {{PARAMETER_FILE, only_fields_of_record_1(PARAMETER_RECORD_LENGTH,
                                                                 {span_of(f::manager_key), span_of(f::access_key)})}},
                       {},
                       {ESC, UP},
                       keys_of(MANAGER_KEY + "\r\r1")};
    sweep_program(prog, 20, 6, 60, {1});
}

}  // namespace
}  // namespace zevra
