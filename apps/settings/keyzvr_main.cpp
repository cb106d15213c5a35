/*
 * Hands the key editor to run_program under the name KEYZVR.
 */
#include "platform/program_main.h"
#include "settings/key_editor.h"

int main() { return zevra::run_program("KEYZVR", zevra::key_editor_main); }
