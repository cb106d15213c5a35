#pragma once
#include <cstddef>

namespace zevra {

// Writes every byte, going on after a signal and, on a non-blocking descriptor, once it has
// room again; false when the descriptor refuses them (errno says why). Safe in a signal
// handler, where the terminal is put back.
bool write_all(int fd, const char* data, std::size_t size);

}  // namespace zevra
