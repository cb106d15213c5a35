#pragma once
// ROOT/zevra.conf: lines of "key = value". Blank lines and lines starting with "#" are ignored.
// The environment overrides for tests and one-off runs (ZEVRA_PRINTER).
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace zevra {

struct Settings {
    std::string printer;  // empty: the file IMPRESOR.PRN in the program directory
    std::string path;     // where programs of commands are looked up after the current directory
    std::map<char, std::string> drives;  // drive letter (upper case) -> directory
    std::string editor;
    std::string operations_key_hash;
    std::string accumulation_key_hash;
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the text of a settings file; `file_name` names it in the messages. A bad line throws
// SettingsError naming the file and the line.
Settings parse_settings(const std::string& text, const std::string& file_name);
// Reads ROOT/zevra.conf when present (an absent file is all defaults), then applies the
// environment overrides.
Settings load_settings(const std::filesystem::path& root);

}  // namespace zevra
