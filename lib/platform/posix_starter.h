#pragma once
// Program start and transfer on Linux: a child through posix_spawn (no shell) with the
// terminal in cooked mode around it, a transfer by exec in the same process, and the command
// interpreter for command lines given as text.
#include "platform/paths.h"
#include "platform/program_starter.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace zevra {

class PosixStarter : public ProgramStarter {
public:
    PosixStarter(const Paths& paths, const Settings& settings, TerminalControl* terminal);

    int start_child(const std::string& program, const std::vector<std::string>& args) override;
    void transfer(const std::string& program) override;
    int run_command(const std::string& command_line) override;

private:
    const Paths& paths_;
    const Settings& settings_;
    TerminalControl* terminal_;
};

}  // namespace zevra
