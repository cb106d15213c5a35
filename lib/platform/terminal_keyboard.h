#pragma once
// The PC keyboard on a Linux terminal in raw mode: keys come through the terminal's input and
// its decoder; the terminal's screen is sent before every wait for a key.
#include <chrono>
#include <optional>

#include "platform/keyboard.h"

namespace zevra {

class Terminal;
class TerminalInput;

class TerminalKeyboard : public Keyboard {
public:
    // Keys come through the terminal's input (the one that also reads its cursor reports), and
    // its screen is flushed before every wait.
    explicit TerminalKeyboard(Terminal& terminal);

protected:
    std::optional<Key> read_key(bool wait) override;
    bool stop_typed() override;

private:
    Terminal& terminal_;
    TerminalInput& input_;
    std::chrono::steady_clock::time_point last_look_{};
};

}  // namespace zevra
