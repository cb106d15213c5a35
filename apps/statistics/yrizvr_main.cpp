/*
 * Hands the range reset to run_program under the name YRIZVR.
 */
#include "platform/program_main.h"
#include "statistics/range_reset.h"

int main() { return zevra::run_program("YRIZVR", zevra::range_reset_main); }
