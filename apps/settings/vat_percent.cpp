#include "settings/vat_percent.h"

#include <cctype>

namespace zevra {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 1 - 0.<digits>, as the digits after the point, exactly. The last digit is not 0 (trailing
// zeros are cut before), so every digit is 9 - d and the last one 10 - d, without borrows.
std::string complement_fraction(const std::string& digits) {
    std::string out(digits.size(), '0');
    for (std::size_t i = 0; i < digits.size(); ++i)
        out[i] = static_cast<char>('0' + (i + 1 == digits.size() ? 10 : 9) - (digits[i] - '0'));
    return out;
}

}  // namespace

std::string normalise_vat_percent(std::string_view entry) {
    // The number at the start of the entry, by the text-to-number rule, kept as its digits.
    std::size_t i = 0;
    while (i < entry.size() && entry[i] == ' ') ++i;
    bool negative = false;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) negative = entry[i++] == '-';
    std::string whole, fraction;
    while (i < entry.size() && is_digit(entry[i])) whole.push_back(entry[i++]);
    if (i < entry.size() && entry[i] == '.') {
        ++i;
        while (i < entry.size() && is_digit(entry[i])) fraction.push_back(entry[i++]);
    }
    if (whole.empty() && fraction.empty()) return "00.00";
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
    if (whole.empty()) whole = "0";

    // n = the whole number below v; f = v - n, 0 <= f < 1.
    if (negative && !fraction.empty()) {
        // -w.d: n = -(w + 1), f = 1 - 0.d
        std::string w = whole;
        int carry = 1;
        for (std::size_t k = w.size(); k-- > 0 && carry;) {
            int d = w[k] - '0' + carry;
            carry = d / 10;
            w[k] = static_cast<char>('0' + d % 10);
        }
        if (carry) w.insert(w.begin(), '1');
        whole = w;
        fraction = complement_fraction(fraction);
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    }
    std::string ii = whole.size() == 1 ? "0" + whole : whole.substr(0, 2);
    std::string ff = fraction.empty() ? "00" : fraction.size() == 1 ? fraction + "0" : fraction.substr(0, 2);
    return ii + "." + ff;
}

}  // namespace zevra
