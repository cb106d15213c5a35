#include "platform/paths.h"

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "platform/runtime_error.h"

namespace zevra {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name as the old file system saw it: a name built from a record field ends at its first
// NUL (names were passed as ASCIIZ strings), and blanks at the end of a name or of one of its
// directories were no part of it (directory entries were blank-padded), so "FECHA" + four
// zero bytes and "FECHA   " both are FECHA.
std::string dos_name(std::string_view name) {
    name = name.substr(0, name.find('\0'));
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find_first_of("\\/", start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        out += part;
        if (end == std::string_view::npos) break;
        out += name[end];
        start = end + 1;
    }
    return out;
}

// The current directory, where plain names live. When it has gone (removed under the
// running program) that is a path not found for the program's handler, like any other
// missing directory, not a failure no handler sees.
std::filesystem::path current_directory() {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) raise_error(errors::PATH_NOT_FOUND, "directorio actual: " + ec.message());
    return here;
}

}  // namespace

Paths::Paths(std::filesystem::path root, std::map<char, std::string> drives, char current_drive)
    : root_(std::move(root)), drives_(std::move(drives)),
      current_drive_(static_cast<char>(std::toupper(static_cast<unsigned char>(current_drive)))) {}

std::filesystem::path find_case_insensitive(const std::filesystem::path& base, std::string_view relative) {
    std::filesystem::path out = base;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            if (end == relative.size()) break;
            continue;
        }
        std::filesystem::path exact = out / std::string(part);
        std::error_code ec;
        if (part != ".." && !std::filesystem::exists(exact, ec)) {
            std::filesystem::path found;
            for (auto it = std::filesystem::directory_iterator(out, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
                if (same_ignoring_case(it->path().filename().string(), part)) {
                    found = it->path();
                    break;
                }
            }
            out = found.empty() ? exact : found;
        } else {
            out = exact;
        }
        if (end == relative.size()) break;
    }
    return out;
}

std::filesystem::path Paths::resolve(std::string_view written) const {
    const std::string cleaned = dos_name(written);
    std::string_view name = cleaned;
    if (name.empty()) raise_error(errors::BAD_FILE_NAME, "nombre vacío");
    if (name[0] == '\\' || name[0] == '/') return find_case_insensitive(root_, name.substr(1));
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        std::string_view rest = name.substr(2);
        std::filesystem::path base;
        if (drive == current_drive_) {
            if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/'))
                return find_case_insensitive(root_, rest.substr(1));
            base = current_directory();
        } else {
            auto it = drives_.find(drive);
            if (it == drives_.end())
                raise_error(errors::DEVICE_UNAVAILABLE, std::string("unidad ") + drive + ":");
            base = it->second;
            if (base.is_relative()) base = root_ / base;
        }
        if (rest.empty()) return base;
        return find_case_insensitive(base, rest);
    }
    return find_case_insensitive(current_directory(), name);
}

std::filesystem::path find_installation_root() {
    if (const char* r = std::getenv("ZEVRA_ROOT"); r && *r) return std::filesystem::absolute(r);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path().parent_path();
    return exe.parent_path().parent_path();
}

}  // namespace zevra
