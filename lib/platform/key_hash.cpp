/*
 * Makes and checks salted libsodium hashes; each string carries its own salt and cost limits, so a
 * check needs only it and the typed text.
 */
#include "platform/key_hash.h"

#include <sodium.h>

namespace zevra {

std::string hash_key(const std::string& key) {
    if (sodium_init() < 0) return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, key.data(), key.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out;
}

bool key_matches_hash(const std::string& hash, const std::string& typed) {
    // An empty hash, which hash_key returns on failure, matches nothing, not even an empty key.
    if (hash.empty() || sodium_init() < 0) return false;
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

}  // namespace zevra
