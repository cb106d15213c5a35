/*
 * Runs plu_name_refresh_main as NMSZVR and returns run_program's result.
 */
#include "operations/plu_name_refresh.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("NMSZVR", zevra::plu_name_refresh_main); }
