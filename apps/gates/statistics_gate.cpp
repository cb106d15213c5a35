#include "gates/statistics_gate.h"

#include "console/common_start.h"
#include "console/key_box.h"
#include "records/parameter_record.h"

namespace zevra {

bool is_access_key(const ConsoleState& s, const std::string& typed) {
    using parameter_fields::access_key;
    return key_matches(typed, parameter_text(s, access_key.pos, access_key.width));
}

// Started as a child by the operations menu: a wrong key ends the gate and the operations menu
// gives its own screen back; the right key replaces the gate by the main menu in the same
// process, so the operations menu goes on when the statistics system ends.
void statistics_gate_main(ProgramContext& ctx) {
    ConsoleState s(ctx);
    run_common_start(s, StartVariant::gate);
    const std::string typed = ask_five_character_key(s);
    if (is_access_key(s, typed)) ctx.transfer(MAIN_MENU_PROGRAM);
    ctx.end_program(0);
}

}  // namespace zevra
