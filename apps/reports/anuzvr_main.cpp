/*
 * Runs the annual report's main function under the program name ANUZVR.
 */
#include "platform/program_main.h"
#include "reports/annual_report.h"

int main() { return zevra::run_program("ANUZVR", zevra::annual_report_main); }
