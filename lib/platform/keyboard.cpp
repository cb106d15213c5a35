#include "platform/keyboard.h"

namespace zevra {

Key Keyboard::apply_soft_keys(Key key) const {
    if (soft_keys_ && key.is_extended() && key.scan >= scan::F8 && key.scan <= scan::F10)
        return Key::character(key.scan - scan::F8 + 1);
    return key;
}

std::optional<Key> Keyboard::poll() {
    auto key = read_key(false);
    if (!key) return std::nullopt;
    return apply_soft_keys(*key);
}

Key Keyboard::wait() {
    for (;;) {
        auto key = read_key(true);
        if (key) return apply_soft_keys(*key);
    }
}

}  // namespace zevra
