// zevra-setup ROOT: creates or updates an installation root.
#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/core_dumps.h"
#include "setup/installation.h"

namespace {

const char* USAGE =
    "uso: zevra-setup RAIZ [opciones]\n"
    "  --programs DIR          copia los programas de DIR (por omisión, los de esta compilación)\n"
    "  --company TEXTO         nombre de la empresa\n"
    "  --access-key CLAVE      clave de acceso a la estadística (1 a 5 caracteres)\n"
    "  --manager-key CLAVE     clave del gerente (1 a 5 caracteres)\n"
    "  --operations-key CLAVE  clave del menú de operaciones (6 caracteres)\n"
    "  --accumulation-key CLAVE clave de la acumulación (7 caracteres)\n"
    "  --printer DESTINO       file:RUTA, device:RUTA o command:ORDEN\n"
    "  --force                 reemplaza los archivos de datos existentes\n"
    "  --programs-only         sólo instala los programas\n"
    "Las claves que no se den se preguntan sin eco.\n";

std::string ask_hidden(const std::string& prompt) {
    std::cerr << prompt << std::flush;
    termios old{};
    bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << "\n";
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    zevra::disable_core_dumps();
    zevra::install::SetupOptions o;
    char self[4096] = {};
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) o.programs_from = std::filesystem::path(self).parent_path().parent_path() / "root" / "TOLZVR";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "falta el valor de " << a << "\n" << USAGE;
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--programs") o.programs_from = value();
        else if (a == "--company") o.company = value();
        else if (a == "--access-key") o.access_key = value();
        else if (a == "--manager-key") o.manager_key = value();
        else if (a == "--operations-key") o.operations_key = value();
        else if (a == "--accumulation-key") o.accumulation_key = value();
        else if (a == "--printer") o.printer = value();
        else if (a == "--force") o.force = true;
        else if (a == "--programs-only") o.programs_only = true;
        else if (a == "-h" || a == "--help") { std::cout << USAGE; return 0; }
        else if (!a.empty() && a[0] == '-') { std::cerr << "opción desconocida: " << a << "\n" << USAGE; return 2; }
        else if (o.root.empty()) o.root = a;
        else { std::cerr << USAGE; return 2; }
    }
    if (o.root.empty()) { std::cerr << USAGE; return 2; }
    if (!o.programs_only) {
        if (o.access_key.empty()) o.access_key = ask_hidden("Clave de acceso (1 a 5 caracteres): ");
        if (o.manager_key.empty()) o.manager_key = ask_hidden("Clave del gerente (1 a 5 caracteres): ");
        if (o.operations_key.empty()) o.operations_key = ask_hidden("Clave de operaciones (6 caracteres): ");
        if (o.accumulation_key.empty()) o.accumulation_key = ask_hidden("Clave de acumulación (7 caracteres): ");
    }
    std::string failure = zevra::install::run_setup(o);
    if (!failure.empty()) {
        std::cerr << "zevra-setup: " << failure << "\n";
        return 1;
    }
    std::cout << "Instalación lista en " << std::filesystem::absolute(o.root).string() << "\n";
    return 0;
}
