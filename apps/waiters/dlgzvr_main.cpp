/*
 * Runs the removal log viewer through run_program under the name DLGZVR.
 */
#include "platform/program_main.h"
#include "waiters/drop_log_viewer.h"

int main() { return zevra::run_program("DLGZVR", zevra::drop_log_viewer_main); }
