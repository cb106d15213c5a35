/*
 * Runs the POS-B item lister under the name LSTZVR.
 */
#include "operations/item_file_lister.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("LSTZVR", zevra::item_file_lister_main); }
