// zevra-demo-data ROOT [--today YYYY-MM-DD] [--seed N]: fills a demo installation with data up
// to today (ZEVRA_CLOCK when set, as for the programs; otherwise the system's date).
#include <cstdlib>
#include <iostream>
#include <string>

#include "demo/demo_data.h"

namespace {

const char* USAGE = "uso: zevra-demo-data RAIZ [--today AAAA-MM-DD] [--seed N]\n";

}  // namespace

int main(int argc, char** argv) {
    zevra::demo::DemoOptions o;
    o.today = zevra::SystemClock().now();
    if (const char* fixed = std::getenv("ZEVRA_CLOCK"); fixed && *fixed) {
        if (!zevra::parse_date_time(fixed, o.today)) {
            std::cerr << "zevra-demo-data: ZEVRA_CLOCK no es \"AAAA-MM-DD HH:MM:SS\": " << fixed << "\n";
            return 2;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--today" && i + 1 < argc) {
            zevra::DateTime when;
            if (!zevra::parse_date_time(std::string(argv[++i]) + " 22:00:00", when)) {
                std::cerr << "zevra-demo-data: fecha no válida (AAAA-MM-DD): " << argv[i] << "\n";
                return 2;
            }
            o.today = when;
        } else if (a == "--seed" && i + 1 < argc) {
            o.seed = static_cast<unsigned>(std::stoul(argv[++i]));
        } else if (o.root.empty() && !a.empty() && a[0] != '-') {
            o.root = a;
        } else {
            std::cerr << USAGE;
            return 2;
        }
    }
    if (o.root.empty()) {
        std::cerr << USAGE;
        return 2;
    }
    std::string failure = zevra::demo::generate(o);
    if (!failure.empty()) {
        std::cerr << "zevra-demo-data: " << failure << "\n";
        return 1;
    }
    return 0;
}
