/*
 * Reads the installation's settings in layers: built-in defaults, then the file, then the
 * environment. load_settings gets the whole text and hands it to parse_settings, which works on a
 * string alone and throws at the first bad line. Relative drive directories are joined to the root
 * only after parsing, since the parser does not know the root.
 */
#include "platform/settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zevra {

namespace {

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

Settings parse_settings(const std::string& text, const std::string& file_name) {
    Settings s;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Holds the line number by reference, so the message names the line being read at the time of
    // the throw. It does not return, so the code after a call can rely on the check.
    auto fail = [&](const std::string& why) {
        throw SettingsError(file_name + ", línea " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // A file saved by a Windows editor may start with a byte order mark.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first "=", so a value may contain more of them: "path = a=b" gives the key
        // "path" and the value "a=b".
        auto eq = t.find('=');
        if (eq == std::string::npos) fail("falta \"=\" en \"" + t + "\"");
        std::string key = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        if (key.empty()) fail("falta el nombre antes de \"=\"");
        if (key == "printer") s.printer = value;
        else if (key == "path") s.path = value;
        else if (key == "editor") s.editor = value;
        else if (key == "operations_key_hash") s.operations_key_hash = value;
        else if (key == "accumulation_key_hash") s.accumulation_key_hash = value;
        else if (key.size() == 7 && key.compare(0, 6, "drive.") == 0 &&
                 std::isalpha(static_cast<unsigned char>(key[6]))) {
            // An empty directory would count as relative and become the root itself in
            // load_settings.
            if (value.empty()) fail("directorio vacío para " + key);
            // "drive.c" and "drive.C" share the entry 'C'; the later line wins.
            s.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(key[6])))] = value;
        } else {
            fail("clave desconocida \"" + key + "\"");
        }
    }
    return s;
}

Settings load_settings(const std::filesystem::path& root) {
    Settings s;
    auto file = root / "zevra.conf";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // A settings file that is there but cannot be read must not pass for all defaults.
        std::ifstream in(file, std::ios::binary);
        std::string text;
        // A directory may open as a stream without an error, so anything but a regular file is
        // marked as failed by hand.
        if (!std::filesystem::is_regular_file(file, ec)) in.setstate(std::ios::failbit);
        if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in || in.bad())
            throw SettingsError(file.string() + ": no se puede leer el archivo de configuración");
        s = parse_settings(text, file.string());
    }
    // A drive given relative belongs to the installation, wherever it was moved or copied.
    for (auto& [letter, dir] : s.drives)
        if (std::filesystem::path(dir).is_relative()) dir = (root / dir).string();
    // Applied last so that it wins over the file; a variable set to nothing counts as unset.
    if (const char* p = std::getenv("ZEVRA_PRINTER"); p && *p) s.printer = p;
    return s;
}

}  // namespace zevra
