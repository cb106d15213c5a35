// zevra-demo-data ROOT [--today YYYY-MM-DD] [--seed N] [--plus N] [--waiters N] [--items N]:
// fills a demo installation with data up to today (ZEVRA_CLOCK when set, as for the programs;
// otherwise the system's date); --plus 3000 --waiters 750 --items 20000 is a full-size one.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "demo/demo_data.h"

namespace {

const char* USAGE =
    "uso: zevra-demo-data RAIZ [--today AAAA-MM-DD] [--seed N] [--plus N] [--waiters N] [--items N]\n";

std::optional<long> whole_number(const std::string& text) {
    // Nine digits reach at most 999999999, which fits an int, so neither std::stol nor the casts
    // in main can overflow. A sign, a blank or an empty text gives nullopt.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(text);
}

}  // namespace

int main(int argc, char** argv) {
    zevra::demo::DemoOptions o;
    std::string bad_clock;
    // The clock is read before the arguments, so a malformed ZEVRA_CLOCK ends the run with 2 even
    // when --today is given.
    auto clock = zevra::clock_from_environment(bad_clock);
    if (!clock) {
        std::cerr << "zevra-demo-data: ZEVRA_CLOCK no es \"AAAA-MM-DD HH:MM:SS\": " << bad_clock << "\n";
        return 2;
    }
    o.today = clock->now();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--today" && i + 1 < argc) {
            zevra::DateTime when;
            // The fixed hour completes the text: --today 2026-12-24 becomes 2026-12-24 22:00:00,
            // the same hour as the default in DemoOptions. The ++i consumes the value, so the
            // message below finds it again at argv[i].
            if (!zevra::parse_date_time(std::string(argv[++i]) + " 22:00:00", when)) {
                std::cerr << "zevra-demo-data: fecha no válida (AAAA-MM-DD): " << argv[i] << "\n";
                return 2;
            }
            o.today = when;
        } else if ((a == "--seed" || a == "--plus" || a == "--waiters" || a == "--items") && i + 1 < argc) {
            auto n = whole_number(argv[++i]);
            if (!n) {
                std::cerr << "zevra-demo-data: número no válido para " << a << ": " << argv[i] << "\n";
                return 2;
            }
            if (a == "--seed") o.seed = static_cast<unsigned>(*n);
            else if (a == "--plus") o.plus = static_cast<int>(*n);
            else if (a == "--waiters") o.waiters = static_cast<int>(*n);
            else o.items = static_cast<int>(*n);
        } else if (o.root.empty() && !a.empty() && a[0] != '-') {
            // Only the first plain argument becomes the root; a second one, an unknown option or
            // an option without its value falls through to the usage text.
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
    // Status 1 means the generation itself failed; 2 stands for a bad clock, bad arguments or no
    // root.
    std::string failure = zevra::demo::generate(o);
    if (!failure.empty()) {
        std::cerr << "zevra-demo-data: " << failure << "\n";
        return 1;
    }
    return 0;
}
