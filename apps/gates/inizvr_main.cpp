/*
 * Runs menu_state_stub under the name INIZVR; run_program's result is the exit status.
 */
#include "gates/menu_state_stub.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("INIZVR", zevra::menu_state_stub); }
