#pragma once

namespace zevra {

// No core file of this process and no debugger attached by another process of the same user:
// the memory of a program holds the keys of the installation.
void disable_core_dumps();

}  // namespace zevra
