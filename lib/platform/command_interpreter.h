#pragma once
// The command interpreter for command lines given as text. It knows COPY SRC [DST],
// DEL FILE... (also ERASE) and EDIT [FILE]; any other first word is a program started with the
// other words as its arguments. Its messages are those of a command interpreter, written to
// stdout and stderr for a terminal in cooked mode, and a failure gives a non-zero status.
//
// File names go through Paths, as every name the programs write; program words are found by
// the starter's own look-up, so a command line finds the same programs as a child start.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/settings.h"

namespace zevra {

class CommandInterpreter {
public:
    using ProgramLookup = std::function<std::optional<std::filesystem::path>(const std::string&)>;

    CommandInterpreter(const Paths& paths, const Settings& settings, ProgramLookup find_program);

    // Runs the words of one command line (at least one word); returns its status. A name that
    // Paths refuses is said as the interpreter says it, and gives status 1.
    int run(const std::vector<std::string>& words);

private:
    int run_words(const std::vector<std::string>& words);
    int copy_command(const std::vector<std::string>& args);
    int del_command(const std::vector<std::string>& args);
    int edit_command(const std::vector<std::string>& args);
    int program_command(const std::vector<std::string>& words);

    const Paths& paths_;
    const Settings& settings_;
    ProgramLookup find_program_;
};

}  // namespace zevra
