/*
 * Runs the prompt that leads to the menu as PWDZVR.
 */
#include "gates/access_prompts.h"
#include "platform/program_main.h"

int main() { return zevra::run_program("PWDZVR", zevra::access_prompt_then_menu); }
