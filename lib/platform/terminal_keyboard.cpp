#include "platform/terminal_keyboard.h"

#include "platform/runtime_error.h"
#include "platform/terminal.h"
#include "platform/terminal_input.h"

namespace zevra {

namespace {
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(2);
}

TerminalKeyboard::TerminalKeyboard(Terminal& terminal) : terminal_(terminal), input_(terminal.input()) {}

bool TerminalKeyboard::stop_typed() {
    input_.pump(0);
    return input_.holds(Key::character(3));
}

std::optional<Key> TerminalKeyboard::read_key(bool wait) {
    terminal_.redraw_if_resized();
    if (auto k = input_.pop()) return k;
    if (!wait) {
        // A report looks once per record: the terminal is asked at most every few
        // milliseconds, far quicker than anyone types, so a key is still seen at once.
        auto now = std::chrono::steady_clock::now();
        if (now - last_look_ < POLL_INTERVAL && !input_.esc_pending()) return std::nullopt;
        last_look_ = now;
        input_.pump(0);
        return input_.pop();
    }
    for (;;) {
        // A resize interrupts the wait: the screen is drawn again before waiting on.
        terminal_.redraw_if_resized();
        terminal_.flush();
        input_.pump(input_.esc_wait_ms());
        if (auto k = input_.pop()) return k;
        if (input_.ended() && !input_.esc_pending())
            raise_error(errors::DEVICE_IO_ERROR, "el teclado ya no da entrada (terminal cerrada)");
    }
}

}  // namespace zevra
