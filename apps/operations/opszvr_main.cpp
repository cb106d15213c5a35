/*
 * Hands operations_menu_main to run_program under the name OPSZVR and returns its result.
 */
#include "operations/operations_menu.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("OPSZVR", zevra::operations_menu_main); }
