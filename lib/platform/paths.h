#pragma once
// Names as the programs write them, mapped onto the Linux installation:
//   "\A\B"   -> ROOT/A/B
//   "X:NAME" -> NAME in the current directory when X is the current drive (C), in the
//               directory that the settings give drive X otherwise; error 68 when none is set
//   "NAME"   -> NAME in the current directory (the program directory)
// Existing files are found whatever their case, since files copied from the old machine may
// have lost it.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zevra {

class Paths {
public:
    Paths() = default;
    Paths(std::filesystem::path root, std::map<char, std::string> drives, char current_drive = 'C');

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path program_dir() const { return root_ / "TOLZVR"; }
    char current_drive() const { return current_drive_; }

    // A name ends at its first NUL and blanks at the end of its parts do not count, as on the
    // old file system. Raises 64 (bad file name) for an empty name, 68 for a drive without a
    // directory.
    std::filesystem::path resolve(std::string_view name) const;

private:
    std::filesystem::path root_;
    std::map<char, std::string> drives_;
    char current_drive_ = 'C';
};

// ZEVRA_ROOT when set, otherwise the parent of the directory holding the running executable.
std::filesystem::path find_installation_root();

// Joins the components below base, each matched case-insensitively against what exists; a
// component that matches nothing is kept as written.
std::filesystem::path find_case_insensitive(const std::filesystem::path& base,
                                            std::string_view relative);

}  // namespace zevra
