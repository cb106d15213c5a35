#pragma once
// The program keys of the settings (operations, accumulation) are kept only as password hashes.
#include <string>

namespace zevra {

// A libsodium password hash of the key; empty when it could not be made.
std::string hash_key(const std::string& key);
// True when the typed text is the key the hash was made from.
bool key_matches_hash(const std::string& hash, const std::string& typed);

}  // namespace zevra
