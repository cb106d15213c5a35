/*
 * Runs the main menu under the program name MNUZVR.
 */
#include "menu/main_menu.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("MNUZVR", zevra::main_menu_main); }
