// Placeholder until the starter lands.
#include "platform/posix_starter.h"

#include "platform/runtime_error.h"

namespace zevra {

PosixStarter::PosixStarter(const Paths& paths, const Settings& settings, TerminalControl* terminal)
    : paths_(paths), settings_(settings), terminal_(terminal) {}

int PosixStarter::start_child(const std::string& program, const std::vector<std::string>&) {
    raise_error(errors::FILE_NOT_FOUND, program);
}
void PosixStarter::transfer(const std::string& program) { raise_error(errors::FILE_NOT_FOUND, program); }
int PosixStarter::run_command(const std::string&) { return 1; }

}  // namespace zevra
