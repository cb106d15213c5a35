#pragma once
#include "platform/program_context.h"

namespace zevra {

// KEYZVR: after the manager key, the form of the access key and the manager key. The keys are
// never drawn: the boxes show blanks and typed characters are masked.
void key_editor_main(ProgramContext& ctx);

}  // namespace zevra
