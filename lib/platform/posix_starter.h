#pragma once
// Program start and transfer on Linux: a child through posix_spawn (no shell) with the
// terminal in cooked mode around it, a transfer by exec in the same process, and the command
// interpreter for command lines given as text.
//
// Program names are written as on the old machine: "\TOLZVR\PLUZVR" is ROOT/TOLZVR/PLUZVR
// (through Paths, so drive prefixes work and the case does not matter); a plain name is looked
// up in the current directory, then in the directories of the `path` setting (separated by
// ":" or ";"; an entry "\DIR" is ROOT/DIR, a relative one lies below ROOT; default ROOT/POS).
//
// The command interpreter knows COPY SRC [DST], DEL FILE... and EDIT [FILE]; any other first
// word is a program started with the other words as its arguments. Its messages are those of
// a command interpreter, on the terminal in cooked mode, and a failure gives a non-zero status.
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
    int run_words(const std::vector<std::string>& words);
    int copy_command(const std::vector<std::string>& args);
    int del_command(const std::vector<std::string>& args);
    int edit_command(const std::vector<std::string>& args);
    int program_command(const std::vector<std::string>& words);

    const Paths& paths_;
    const Settings& settings_;
    TerminalControl* terminal_;
};

}  // namespace zevra
