/*
 * Runs the waiter ranking as a program under the name WTRZVR.
 */
#include "platform/program_main.h"
#include "reports/waiter_ranking.h"

int main() { return zevra::run_program("WTRZVR", zevra::waiter_ranking_main); }
