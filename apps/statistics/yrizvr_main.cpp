#include "platform/program_main.h"
#include "statistics/range_reset.h"

int main() { return zevra::run_program("YRIZVR", zevra::sales_reset_main); }
