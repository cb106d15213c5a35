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

namespace {

// The day number of day_number_date with the year taken as `century` + its two digits;
// `offset_quarters` is four times the constant subtracted from 365.25 y.
double day_number_of(const ConsoleState& s, double century, double offset_quarters) {
    double d = text_to_number(characters(s.day_number_date, 5, 6));
    double m = text_to_number(characters(s.day_number_date, 3, 4));
    double y = century + text_to_number(characters(s.day_number_date, 1, 2));
    double k = m > 2 ? 1 : 0;
    double leap = m > 2 && std::fmod(y, 4.0) == 0 ? 1 : 0;
    // 365.25 y - c and 30.55 m - 29.95 taken as (1461 y - 4c) / 4 and (611 m - 599) / 20: the
    // numerators are exact, so September's 245 does not come out as 244.99999.
    double years = std::floor((1461 * y - offset_quarters) / 4);
    double months = std::floor((611 * m - 599) / 20);
    return years + months - 2 * k + d + leap;
}

}  // namespace

// 730499.25 makes 1 January 2000 day 1.
void date_to_day_number(ConsoleState& s) { s.day_number = day_number_of(s, 2000, 2921997); }

// 720272.25 makes 1 January 1972 day 1.
void date_to_day_number_1972(ConsoleState& s) { s.day_number = day_number_of(s, 1900, 2881089); }

void whole_years_between(ConsoleState& s) {
    // As six-digit numbers YYMMDD, the years are the ten-thousands of the difference.
    s.whole_years = std::floor((text_to_number(s.today_yymmdd) - text_to_number(s.check_date)) / 10000);
}

}  // namespace zevra
