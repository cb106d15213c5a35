// zevra-demo-data ROOT [--until YYYY-MM-DD] [--seed N]: fills a demo installation with data.
#include <iostream>
#include <string>

#include "demo/demo_data.h"

int main(int argc, char** argv) {
    zevra::demo::DemoOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--until" && i + 1 < argc) {
            zevra::DateTime when;
            if (!zevra::parse_date_time(std::string(argv[++i]) + " 22:00:00", when)) {
                std::cerr << "zevra-demo-data: fecha no válida (AAAA-MM-DD): " << argv[i] << "\n";
                return 2;
            }
            o.until = when;
        } else if (a == "--seed" && i + 1 < argc) {
            o.seed = static_cast<unsigned>(std::stoul(argv[++i]));
        } else if (o.root.empty() && !a.empty() && a[0] != '-') {
            o.root = a;
        } else {
            std::cerr << "uso: zevra-demo-data RAIZ [--until AAAA-MM-DD] [--seed N]\n";
            return 2;
        }
    }
    if (o.root.empty()) {
        std::cerr << "uso: zevra-demo-data RAIZ [--until AAAA-MM-DD] [--seed N]\n";
        return 2;
    }
    std::string failure = zevra::demo::generate(o);
    if (!failure.empty()) {
        std::cerr << "zevra-demo-data: " << failure << "\n";
        return 1;
    }
    return 0;
}
