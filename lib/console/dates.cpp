#include "console/dates.h"

#include <cmath>
#include <string_view>

#include "console/number_format.h"

namespace zevra {

namespace {

// Characters first..last (1-based) of a text, as far as the text goes: a short date gives
// short parts, which the checks then refuse.
std::string characters(std::string_view text, std::size_t first, std::size_t last) {
    if (first > text.size()) return {};
    return std::string(text.substr(first - 1, last - first + 1));
}

// The three letters for month m, found at position 3m - 2 of the month names. A month outside
// 1 to 12 names nothing: the empty text, never a failure in the middle of a date display.
std::string month_name(double m) {
    double pos = round_whole(3 * m - 2);
    constexpr std::string_view names = MONTH_NAMES;
    if (!(pos >= 1 && pos <= 34)) return {};
    return std::string(names.substr(static_cast<std::size_t>(pos) - 1, 3));
}

}  // namespace

bool text_below(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

void split_and_check_date(ConsoleState& s) {
    s.date_year = characters(s.check_date, 1, 2);
    s.date_month = characters(s.check_date, 3, 4);
    s.date_day = characters(s.check_date, 5, 6);
    auto outside = [](const std::string& part, std::string_view low, std::string_view high) {
        return text_below(part, low) || text_below(high, part);
    };
    bool invalid = outside(s.date_year, "00", "99") || outside(s.date_month, "01", "12") ||
                   outside(s.date_day, "01", "31");
    s.date_invalid = invalid ? 1 : 0;
}

void month_abbreviation(ConsoleState& s) {
    s.date_month = month_name(text_to_number(characters(s.check_date, 3, 4)));
}

void month_abbreviation_of_number(ConsoleState& s) { s.date_month = month_name(s.month_number); }

void widen_header_year(ConsoleState& s) {
    if (s.header_year.size() != 2) return;
    s.header_year = (text_below(s.header_year, "80") ? "20" : "19") + s.header_year;
}

void date_to_day_number(ConsoleState& s) {
    double d = text_to_number(characters(s.day_number_date, 5, 6));
    double m = text_to_number(characters(s.day_number_date, 3, 4));
    double y = 2000 + text_to_number(characters(s.day_number_date, 1, 2));
    double k = m > 2 ? 1 : 0;
    double leap = m > 2 && std::fmod(y, 4.0) == 0 ? 1 : 0;
    // 365.25 y - 730499.25 and 30.55 m - 29.95 taken as (1461 y - 2921997) / 4 and
    // (611 m - 599) / 20: the numerators are exact, so September's 245 does not come out as
    // 244.99999.
    double years = std::floor((1461 * y - 2921997) / 4);
    double months = std::floor((611 * m - 599) / 20);
    s.day_number = years + months - 2 * k + d + leap;
}

}  // namespace zevra
