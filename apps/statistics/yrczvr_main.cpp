/*
 * Hands the annual close to run_program under the name YRCZVR.
 */
#include "platform/program_main.h"
#include "statistics/annual_close.h"

int main() { return zevra::run_program("YRCZVR", zevra::annual_close_main); }
