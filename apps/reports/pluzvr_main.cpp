/*
 * Runs the PLU ranking's main function under the program name PLUZVR.
 */
#include "platform/program_main.h"
#include "reports/plu_ranking.h"

int main() { return zevra::run_program("PLUZVR", zevra::plu_ranking_main); }
