#pragma once
// Starting programs: a child that returns to its caller, a transfer that ends the caller, and
// command lines given as text (COPY, DEL, EDIT built in; anything else is a program).
#include <string>
#include <vector>

namespace zevra {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // `program` is a name as the programs write it: "\TOLZVR\PLUZVR", "TOLZVR". Returns the
    // child's exit status. A program that cannot be found is run-time error 53.
    virtual int start_child(const std::string& program, const std::vector<std::string>& args = {}) = 0;
    // Replaces the running program; returns only by raising error 53 when it cannot be found.
    // The caller has closed its files before.
    virtual void transfer(const std::string& program) = 0;
    // A command line as the old command interpreter took it; returns its status.
    virtual int run_command(const std::string& command_line) = 0;
};

}  // namespace zevra
