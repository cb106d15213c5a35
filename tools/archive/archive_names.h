#pragma once
// What BOXUP and UNBOX share: names as the programs write them ("BACK-TH", "\ORDERS\ORDE1224")
// resolved in the installation, and the rules for archive and member names.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace zevra::archive {

// The installation's Paths (root and drives of the settings). A bad settings file or a name
// that Paths refuses is reported on stderr, and the tool ends with status 2.
std::optional<Paths> installation_paths(const char* tool);

// "BACK-TH" -> "BACK-TH.ZIP"; a name with an extension of its own keeps it.
std::string with_zip_extension(std::string name);

// The last component of a name as written: "\ORDERS\X.QUE" -> "X.QUE", "C:X.QUE" -> "X.QUE".
std::string plain_name(std::string_view name);

// A name that can only mean one file of the current directory: no directory part, not "." or
// "..", not empty.
bool is_plain_name(std::string_view name);

bool same_ignoring_case(std::string_view a, std::string_view b);

// Output as the old command interpreter's tools gave it, one line each.
void say(std::string_view text);
void complain(std::string_view text);

}  // namespace zevra::archive
