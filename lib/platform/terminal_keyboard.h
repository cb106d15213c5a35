#pragma once
// The PC keyboard on a Linux terminal in raw mode: keys come through the terminal's input and
// its decoder; the terminal's screen is sent before every wait for a key.
#include <chrono>
#include <memory>
#include <optional>

#include "platform/keyboard.h"

namespace zevra {

class Terminal;
class TerminalInput;

class TerminalKeyboard : public Keyboard {
public:
    // With a terminal, its input (the one that also reads its cursor reports) and a flush of
    // its screen before every wait; without, in_fd on its own.
    TerminalKeyboard(int in_fd, Terminal* terminal);
    ~TerminalKeyboard() override;

protected:
    std::optional<Key> read_key(bool wait) override;
    bool stop_typed() override;

private:
    Terminal* terminal_;
    std::unique_ptr<TerminalInput> own_input_;
    TerminalInput* input_;
    std::chrono::steady_clock::time_point last_look_{};
};

}  // namespace zevra
