/*
 * Runs the prompt that ends after any key as PWXZVR.
 */
#include "gates/access_prompts.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("PWXZVR", zevra::access_prompt_then_end); }
