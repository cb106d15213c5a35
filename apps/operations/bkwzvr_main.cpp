/*
 * Process entry for BKWZVR; backup_warning_main decides whether anything is shown.
 */
#include "operations/backup_warning.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("BKWZVR", zevra::backup_warning_main); }
