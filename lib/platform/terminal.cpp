// Placeholder until the renderer and the key decoder land: draws nothing, reads raw bytes.
#include "platform/terminal.h"

#include <unistd.h>

namespace zevra {

struct Terminal::Impl {};
struct TerminalKeyboard::Impl {};

Terminal::Terminal(int in_fd, int out_fd) : impl_(nullptr), in_fd_(in_fd), out_fd_(out_fd) {}
Terminal::~Terminal() = default;
bool Terminal::size_ok(int, std::string&) { return true; }
void Terminal::enter() {}
void Terminal::leave() {}
void Terminal::cell_written(const TextScreen&, int, int) {}
void Terminal::scrolled(const TextScreen&, int, int) {}
void Terminal::repaint(const TextScreen&) {}
void Terminal::cursor_changed(const TextScreen&) {}
void Terminal::bell() {}
void Terminal::flush() {}
void Terminal::suspend() {}
void Terminal::resume() {}

TerminalKeyboard::TerminalKeyboard(int, Terminal*) : impl_(nullptr) {}
TerminalKeyboard::~TerminalKeyboard() = default;
std::optional<Key> TerminalKeyboard::read_key(bool) {
    unsigned char c;
    if (::read(0, &c, 1) == 1) return Key::character(c);
    return std::nullopt;
}

}  // namespace zevra
