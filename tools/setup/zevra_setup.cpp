// zevra-setup ROOT: creates or updates an installation root.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/core_dumps.h"
#include "setup/installation.h"

namespace {

namespace fs = std::filesystem;

const char* USAGE =
    "uso: zevra-setup RAIZ [opciones]\n"
    "  --programs DIR          copia los programas de DIR (por omisión, los instalados junto a\n"
    "                          esta orden)\n"
    "  --company TEXTO         nombre de la empresa (hasta 35 caracteres)\n"
    "  --keys-from ARCHIVO     lee las cuatro claves de ARCHIVO, una por línea (\"-\": de la\n"
    "                          entrada estándar): acceso (1 a 5 caracteres), gerente (1 a 5),\n"
    "                          operaciones (6) y acumulación (7)\n"
    "  --printer DESTINO       file:RUTA, device:RUTA o command:ORDEN\n"
    "  --statistics-year AAAA  año de la estadística (por omisión, el de hoy)\n"
    "  --force                 reemplaza los archivos de datos existentes\n"
    "  --programs-only         sólo instala los programas\n"
    "Sin --keys-from, las claves se preguntan sin eco.\n";

// One key to obtain: where to store it, its inclusive length bounds for check_key, its name for
// error messages and the question to show. The pointer leads into the caller's SetupOptions, which
// must outlive the prompt.
struct KeyPrompt {
    std::string* key;
    std::size_t lo, hi;
    const char* name;
    const char* prompt;
};

// Reads one line without echo when standard input is a terminal. False at the end of input.
bool read_hidden_line(std::string& line) {
    termios old{};
    // With piped input, or if the settings cannot be read, tty is false and the line is read
    // without touching the terminal.
    bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        // Only the echo is switched off; line editing stays, so Backspace still works while a key
        // is typed.
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    // A last line without a newline still counts as read; the result is false only when nothing is
    // left. The terminal is restored below in either case.
    bool got = static_cast<bool>(std::getline(std::cin, line));
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The Enter typed was not echoed, so the cursor is moved to a new line here.
        std::cerr << "\n";
    }
    return got;
}

// Each key is checked as soon as it is typed, and asked again until it is right.
bool ask_keys(const std::vector<KeyPrompt>& prompts) {
    for (const auto& k : prompts) {
        // Left only by an acceptable key or by the end of input; without that second exit,
        // exhausted piped input would repeat the question forever.
        for (;;) {
            std::cerr << k.prompt << std::flush;
            std::string line;
            if (!read_hidden_line(line)) {
                std::cerr << "\nzevra-setup: faltan claves (fin de la entrada)\n";
                return false;
            }
            // A line ending in CR LF leaves the CR behind, and check_key would refuse it as a
            // control character.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string why = zevra::install::check_key(line, k.lo, k.hi);
            if (why.empty()) {
                *k.key = line;
                break;
            }
            std::cerr << "  " << k.name << " " << why << "; escríbala otra vez.\n";
        }
    }
    return true;
}

// One key a line, in the order of the prompts.
bool keys_from(const std::string& source, const std::vector<KeyPrompt>& prompts) {
    std::ifstream file;
    // Standard input unless a file is named; the stream object above lives as long as the pointer
    // to it.
    std::istream* in = &std::cin;
    if (source != "-") {
        file.open(source);
        if (!file) {
            std::cerr << "zevra-setup: no se puede leer " << source << "\n";
            return false;
        }
        in = &file;
    }
    // Counted from 1 for the messages, which give the line and the name of the key but do not show
    // its text.
    int number = 0;
    for (const auto& k : prompts) {
        std::string line;
        ++number;
        // Lines after the last prompt are not read, while a missing one ends the run: unlike
        // ask_keys, nothing is asked again.
        if (!std::getline(*in, line)) {
            std::cerr << "zevra-setup: " << source << ": falta la línea " << number << " (" << k.name << ")\n";
            return false;
        }
        // Without this, a six-character key from a CR LF file would count as seven.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (std::string why = zevra::install::check_key(line, k.lo, k.hi); !why.empty()) {
            std::cerr << "zevra-setup: " << source << ", línea " << number << ": " << k.name << " " << why << "\n";
            return false;
        }
        *k.key = line;
    }
    return true;
}

// The programs beside this command: PREFIX/TOLZVR of an installation, or root/TOLZVR of a build.
fs::path default_programs() {
    char self[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back provide it.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // An empty path makes run_setup skip the copying, unless --programs names a directory.
    if (n <= 0) return {};
    // Drops the file name and its directory: /opt/zevra/bin/zevra-setup gives /opt/zevra.
    fs::path prefix = fs::path(self).parent_path().parent_path();
    std::error_code ec;
    // The presence of MNUZVR decides for the installed layout; otherwise the build's is assumed,
    // and run_setup reports it if no programs are there.
    if (fs::exists(prefix / "TOLZVR" / "MNUZVR", ec)) return prefix / "TOLZVR";
    return prefix / "root" / "TOLZVR";
}

// The clock the programs go by: ZEVRA_CLOCK when set.
int this_year() {
    std::string bad_clock;
    auto clock = zevra::clock_from_environment(bad_clock);
    // A ZEVRA_CLOCK that is no date leaves the year to the system's clock.
    if (!clock) clock = std::make_unique<zevra::SystemClock>();
    return clock->now().year;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before any key is read, so that a crash leaves no core file with keys in it.
    zevra::disable_core_dumps();
    zevra::install::SetupOptions o;
    // Set before the options are read so that --programs can replace it.
    o.programs_from = default_programs();
    std::string keys_source;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // see it again. The value may itself begin with a dash, as in "--keys-from -".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "falta el valor de " << a << "\n" << USAGE;
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--programs") o.programs_from = value();
        else if (a == "--company") o.company = value();
        else if (a == "--keys-from") keys_source = value();
        else if (a == "--printer") o.printer = value();
        else if (a == "--statistics-year") {
            std::string y = value();
            // Exactly four digits, so std::stoi can neither fail nor overflow; the range is left
            // to check_statistics_year.
            if (y.size() != 4 || y.find_first_not_of("0123456789") != std::string::npos) {
                std::cerr << "zevra-setup: el año de la estadística se da con cuatro cifras: " << y << "\n";
                return 2;
            }
            o.statistics_year = std::stoi(y);
        } else if (a == "--force") o.force = true;
        else if (a == "--programs-only") o.programs_only = true;
        else if (a == "--access-key" || a == "--manager-key" || a == "--operations-key" ||
                 a == "--accumulation-key") {
            // On the command line a key shows in every process list of the machine.
            std::cerr << "zevra-setup: las claves no se dan en la línea de órdenes; use --keys-from "
                         "ARCHIVO (o -) o escríbalas cuando se pregunten\n";
            return 2;
        } else if (a == "-h" || a == "--help") { std::cout << USAGE; return 0; }
        else if (!a.empty() && a[0] == '-') { std::cerr << "opción desconocida: " << a << "\n" << USAGE; return 2; }
        else if (o.root.empty()) o.root = a;
        else { std::cerr << USAGE; return 2; }
    }
    if (o.root.empty()) { std::cerr << USAGE; return 2; }
    // Filled in here, so the year follows ZEVRA_CLOCK; run_setup by itself would take the system
    // clock.
    if (o.statistics_year == 0) o.statistics_year = this_year();
    if (!o.programs_only) {
        // What can be refused is refused before the keys are asked.
        for (const std::string& why :
             {zevra::install::check_company(o.company),
              o.printer.empty() ? std::string() : zevra::install::check_printer(o.printer),
              zevra::install::check_statistics_year(o.statistics_year)})
            if (!why.empty()) {
                std::cerr << "zevra-setup: " << why << "\n";
                return 2;
            }
        // The order is also the line order of a --keys-from file, so changing it would change what
        // existing key files mean.
        const std::vector<KeyPrompt> prompts = {
            {&o.access_key, 1, 5, "la clave de acceso", "Clave de acceso a la estadística (1 a 5 caracteres): "},
            {&o.manager_key, 1, 5, "la clave del gerente", "Clave del gerente (1 a 5 caracteres): "},
            {&o.operations_key, 6, 6, "la clave de operaciones", "Clave del menú de operaciones (6 caracteres): "},
            {&o.accumulation_key, 7, 7, "la clave de acumulación", "Clave de la acumulación (7 caracteres): "},
        };
        // Whichever source is used has already printed its reason, so only the status is left to
        // give.
        if (!(keys_source.empty() ? ask_keys(prompts) : keys_from(keys_source, prompts))) return 2;
    }
    std::string failure = zevra::install::run_setup(o);
    // Status 1 marks a setup that failed while being carried out, possibly with some steps done; 2
    // is returned before run_setup has touched the root.
    if (!failure.empty()) {
        std::cerr << "zevra-setup: " << failure << "\n";
        return 1;
    }
    std::cout << "Instalación lista en " << fs::absolute(o.root).string() << "\n";
    return 0;
}
