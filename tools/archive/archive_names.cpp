/*
 * Resolves the installation's paths for the tools, turning a settings failure into a message and
 * an empty result, and works on archive and member names purely as text.
 */
#include "archive_names.h"

#include <cctype>
#include <iostream>

#include "platform/runtime_error.h"
#include "platform/settings.h"

namespace zevra::archive {

std::optional<Paths> installation_paths(const char* tool) {
    try {
        auto root = find_installation_root();
        Settings settings = load_settings(root);
        return Paths(root, settings.drives);
    } catch (const SettingsError& e) {
        std::cerr << tool << ": " << e.what() << "\n";
        return std::nullopt;
    }
}

std::string with_zip_extension(std::string name) {
    // Only the last component is searched, so a dot in a directory does not count: "\A.B\BACK"
    // becomes "\A.B\BACK.ZIP", while "X.QUE" stays as it is.
    if (plain_name(name).find('.') == std::string::npos) name += ".ZIP";
    return name;
}

std::string plain_name(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::toupper is undefined for negative values, so bytes above 127 must pass through unsigned
    // char first.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void say(std::string_view text) { std::cout << text << "\n" << std::flush; }
void complain(std::string_view text) { std::cerr << text << "\n" << std::flush; }

}  // namespace zevra::archive
