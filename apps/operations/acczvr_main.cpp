/*
 * Process entry for ACCZVR; the work is in day_backup_main.
 */
#include "operations/day_backup.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("ACCZVR", zevra::day_backup_main); }
