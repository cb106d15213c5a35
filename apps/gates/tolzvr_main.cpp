/*
 * Runs the gate as TOLZVR, the name SIST TOLZVR starts.
 */
#include "gates/statistics_gate.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("TOLZVR", zevra::statistics_gate_main); }
