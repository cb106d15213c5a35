#include "platform/keyboard.h"

#include "platform/runtime_error.h"

namespace zevra {

namespace {

// Raw mode turns the terminal's interrupt character into a plain byte; the soft keys are
// applied after this test, so F10 giving 3 never stops anything.
constexpr Key CTRL_C = Key::character(3);

void stop_if_interrupt(const Key& key) {
    if (key == CTRL_C) throw ProgramStop{"Ctrl-C"};
}

}  // namespace

Key Keyboard::apply_soft_keys(Key key) const {
    if (soft_keys_ && key.is_extended() && key.scan >= scan::F8 && key.scan <= scan::F10)
        return Key::character(key.scan - scan::F8 + 1);
    return key;
}

std::optional<Key> Keyboard::poll() {
    for (;;) {
        auto key = read_key(false);
        if (!key) return std::nullopt;
        stop_if_interrupt(*key);
        if (*key == Key::refused()) continue;
        return apply_soft_keys(*key);
    }
}

Key Keyboard::wait_for(bool with_refused) {
    if (before_wait_) before_wait_();
    for (;;) {
        auto key = read_key(true);
        if (!key) continue;
        stop_if_interrupt(*key);
        if (*key == Key::refused() && !with_refused) continue;
        return apply_soft_keys(*key);
    }
}

Key Keyboard::wait() { return wait_for(false); }

Key Keyboard::wait_or_refused() { return wait_for(true); }

void Keyboard::check_stop() {
    if (stop_typed()) throw ProgramStop{"Ctrl-C"};
}

}  // namespace zevra
