// zevra-prn [FILE]: shows what was printed (by default the installation's IMPRESOR.PRN) as
// text, for `zevra-prn | less -R` where no printer is at hand.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/paths.h"
#include "prn/printed_text.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind('-', 0) == 0 && std::string(argv[1]) != "-")) {
        std::cerr << "uso: zevra-prn [ARCHIVO]   (por omisión TOLZVR/IMPRESOR.PRN de la instalación;\n"
                     "                            \"-\": la entrada estándar)\n";
        return 2;
    }
    std::string name = argc == 2 ? argv[1] : (zevra::find_installation_root() / "TOLZVR" / "IMPRESOR.PRN").string();
    std::string bytes;
    if (name == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            std::cerr << "zevra-prn: no se puede leer " << name << "\n";
            return 1;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::cout << zevra::prn::printed_to_utf8(bytes, ::isatty(STDOUT_FILENO) != 0);
    return std::cout.flush() ? 0 : 1;
}
