#include "gates/menu_state_stub.h"

namespace zevra {

// It shows nothing, reads no key, opens no file and starts nothing. The old program set a few
// menu flags of its own before it ended; nothing ever read them, so none is kept here.
void menu_state_stub(ProgramContext& ctx) { ctx.end_program(0); }

}  // namespace zevra
