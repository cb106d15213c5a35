#pragma once
// The main() of every deliverable: finds the installation, changes to the program directory,
// builds the real platform on the terminal, runs the program body and turns its end into the
// exit status. A failure that no handler took ends the program with a plain message on stderr
// and a non-zero status.
#include <functional>

#include "platform/file_system.h"
#include "platform/program_context.h"

namespace zevra {

int run_program(const char* program_name, const std::function<void(ProgramContext&)>& body);
// The same on other files than the installation's own access to them (the benchmarks read
// through one that reads a record at a time).
int run_program(const char* program_name, const std::function<void(ProgramContext&)>& body, FileSystem& files);

}  // namespace zevra
