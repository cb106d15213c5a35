/*
 * Asks for the five-character key after the common start; only the first prompt compares it and
 * can go on to the main menu.
 */
#include "gates/access_prompts.h"

#include "console/common_start.h"
#include "console/key_box.h"
#include "gates/statistics_gate.h"

namespace zevra {

void access_prompt_then_menu(ProgramContext& ctx) {
    ConsoleState s(ctx);
    run_common_start(s, StartVariant::access_prompt);
    const std::string typed = ask_five_character_key(s);
    // A transfer does not return, so only a wrong key reaches the next line.
    if (is_access_key(s, typed)) ctx.transfer(MAIN_MENU_PROGRAM);
    ctx.end_program(0);
}

void access_prompt_then_end(ProgramContext& ctx) {
    ConsoleState s(ctx);
    ask_five_character_key(s);
    ctx.end_program(0);
}

}  // namespace zevra
