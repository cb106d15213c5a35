#pragma once
// A command line as the programs write it ("COPY ORDER1.QUE ORDER9.QUE",
// "TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 01         ") split into its words. Blanks and tabs
// separate words; a double-quoted stretch keeps its blanks (names with blanks), and the quotes
// themselves are dropped. Nothing else is special: no shell ever reads these words.
#include <string>
#include <string_view>
#include <vector>

namespace zevra {

std::vector<std::string> split_command_words(std::string_view line);

// The non-empty entries of a list of directories such as PATH, split at any of `separators`.
std::vector<std::string> split_dir_list(std::string_view list, const char* separators);

}  // namespace zevra
