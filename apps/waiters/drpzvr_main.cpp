/*
 * Runs the waiter removal through run_program under the name DRPZVR.
 */
#include "platform/program_main.h"
#include "waiters/drop_waiter.h"

int main() { return zevra::run_program("DRPZVR", zevra::drop_waiter_main); }
