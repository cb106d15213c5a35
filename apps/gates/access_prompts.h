#pragma once
// The two key prompts started from outside the statistics system. Both draw the key box over
// the screen as they find it.
#include "platform/program_context.h"

namespace zevra {

// PWDZVR: the access key, then the main menu; a wrong key ends it.
void access_prompt_then_menu(ProgramContext& ctx);
// PWXZVR: the same box; reads five characters and ends, whatever they were.
void access_prompt_then_end(ProgramContext& ctx);

}  // namespace zevra
