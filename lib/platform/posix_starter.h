#pragma once
// Program start and transfer on Linux: a child through posix_spawn (no shell) with the
// terminal in cooked mode around it, a transfer by exec in the same process, and command lines
// given as text, handed to the command interpreter (platform/command_interpreter.h) with the
// terminal cooked the same way.
//
// Program names are written as on the old machine: "\TOLZVR\PLUZVR" is ROOT/TOLZVR/PLUZVR
// (through Paths, so drive prefixes work and the case does not matter); a plain name is looked
// up in the current directory, then in the directories of the `path` setting (separated by
// ":" or ";"; an entry "\DIR" is ROOT/DIR, a relative one lies below ROOT; default ROOT/POS).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/program_starter.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace zevra {

class PosixStarter : public ProgramStarter {
public:
    // `terminal` may be null (tests, tools without a screen).
    PosixStarter(const Paths& paths, const Settings& settings, TerminalControl* terminal);

    int start_child(const std::string& program, const std::vector<std::string>& args) override;
    void transfer(const std::string& program) override;
    int run_command(const std::string& command_line) override;

    // The executable a program name leads to, or nothing when there is none. Raises 64 or 68
    // for a name that Paths refuses.
    std::optional<std::filesystem::path> find_program(const std::string& program) const;
    // The directories of the `path` setting, in their order.
    std::vector<std::filesystem::path> search_dirs() const;

private:
    const Paths& paths_;
    const Settings& settings_;
    TerminalControl* terminal_;
};

}  // namespace zevra
