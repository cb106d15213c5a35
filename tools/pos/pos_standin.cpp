// Stands in, in demo installations only, for the programs of the POS side (STACUM, BAKZVR,
// TOTLST2, ORDLST2, ACUMFIL2, CHKCTA, CHKCAJ, CHKCAN, CHKENS): says which one was asked for and
// with which arguments, waits for a key and ends. A report asked into a file ("-P NAME", which
// the operations menu then opens in the editor to be consulted) gets the same note as its text,
// so the editor shows what happened instead of an empty new file.
#include <cstdio>
#include <fstream>
#include <string>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string name = argv[0];
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    std::string args;
    std::string report_file;
    for (int i = 1; i < argc; ++i) {
        args += std::string(i > 1 ? " " : "") + argv[i];
        if (std::string(argv[i]) == "-P" && i + 1 < argc) report_file = argv[i + 1];
    }
    if (!report_file.empty()) {
        // Plain ASCII: the POS side's report files are CP437 text, which any editor shows alike.
        std::ofstream report(report_file, std::ios::binary | std::ios::trunc);
        report << "Programa del punto de venta: " << name << "\n"
               << "Argumentos: " << args << "\n"
               << "El sistema del punto de venta no esta instalado en esta maquina\n"
               << "(instalacion de demostracion): aqui estaria su reporte.\n";
    }
    std::printf("\n  Programa del punto de venta: %s\r\n", name.c_str());
    std::printf("  Argumentos: %s\r\n", args.empty() ? "(ninguno)" : args.c_str());
    std::printf("  El sistema del punto de venta no está instalado en esta máquina\r\n");
    std::printf("  (instalación de demostración).\r\n\r\n  Pulse una tecla para continuar...");
    std::fflush(stdout);
    if (::isatty(STDIN_FILENO)) {
        termios old{};
        ::tcgetattr(STDIN_FILENO, &old);
        termios raw = old;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        char c;
        if (::read(STDIN_FILENO, &c, 1) < 0) c = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    }
    std::printf("\r\n");
    return 0;
}
