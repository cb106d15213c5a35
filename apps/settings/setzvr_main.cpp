/*
 * Hands the parameter editor to run_program under the name SETZVR.
 */
#include "platform/program_main.h"
#include "settings/parameter_editor.h"

int main() { return zevra::run_program("SETZVR", zevra::parameter_editor_main); }
