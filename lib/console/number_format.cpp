#include "console/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/runtime_error.h"

namespace zevra {

namespace {

// Decimal text of a finite value with the given format, exactly as the binary value reads.
std::string chars_of(double value, std::chars_format format, int precision) {
    // 309 integer digits at most, then the point and the decimals. Every figure of a report
    // comes through here, so the room is on the stack.
    constexpr int ROOM = 400;
    if (precision <= ROOM - 330) {
        char room[ROOM];
        auto res = std::to_chars(room, room + sizeof room, value, format, precision);
        return std::string(room, res.ptr);
    }
    std::string out(static_cast<std::size_t>(330 + precision), '\0');
    auto res = std::to_chars(out.data(), out.data() + out.size(), value, format, precision);
    out.resize(static_cast<std::size_t>(res.ptr - out.data()));
    return out;
}

// Adds one unit in the last digit of a decimal text of digits and at most one point.
void increment_decimal(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// A value lies exactly halfway between two results of `decimals` decimals when its lowest
// set bit is worth 2^-(decimals + 1): only then does its decimal text end in a 5 just past the
// last kept digit with nothing behind it.
bool exactly_halfway(double magnitude, int decimals) {
    if (magnitude == 0) return false;
    int exponent = 0;
    double fraction = std::frexp(magnitude, &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int lowest_bit = exponent - 53 + std::countr_zero(mantissa);
    return lowest_bit == -(decimals + 1);
}

// Fixed text of a finite value of 0 or more with exactly `decimals` decimals, halfway cases
// away from zero.
std::string fixed_rounded(double magnitude, int decimals) {
    if (!exactly_halfway(magnitude, decimals)) return chars_of(magnitude, std::chars_format::fixed, decimals);
    std::string text = chars_of(magnitude, std::chars_format::fixed, decimals + 1);
    text.pop_back();  // the 5
    if (decimals == 0) text.pop_back();  // the point
    increment_decimal(text);
    return text;
}

std::string group_thousands(const std::string& integer_digits) {
    std::string out;
    out.reserve(integer_digits.size() + integer_digits.size() / 3);
    std::size_t lead = integer_digits.size() % 3;
    if (lead == 0) lead = 3;
    for (std::size_t i = 0; i < integer_digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) out.push_back(',');
        out.push_back(integer_digits[i]);
    }
    return out;
}

struct NumericField {
    std::size_t width = 0;
    int decimals = 0;
    bool grouped = false;
};

// The field that starts at tmpl[i] (a "#"); i is moved past it.
NumericField scan_field(std::string_view tmpl, std::size_t& i) {
    NumericField f;
    bool point = false;
    std::size_t j = i;
    while (j < tmpl.size()) {
        char c = tmpl[j];
        bool next_is_hash = j + 1 < tmpl.size() && tmpl[j + 1] == '#';
        if (c == '#') {
            if (point) ++f.decimals;
        } else if (c == ',' && next_is_hash) {
            if (!point) f.grouped = true;
        } else if (c == '.' && !point && next_is_hash) {
            point = true;
        } else {
            break;
        }
        ++j;
    }
    f.width = j - i;
    i = j;
    return f;
}

std::string render_field(const NumericField& f, double value) {
    if (std::isnan(value)) return "%NAN";
    if (std::isinf(value)) return value < 0 ? "%-INF" : "%INF";
    std::string digits = fixed_rounded(std::fabs(value), f.decimals);
    std::size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string decimals = point == std::string::npos ? std::string() : digits.substr(point);
    // A value that rounds to zero shows no sign: "-0.00" would be no figure of anybody's.
    bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    std::string result;
    if (negative) result.push_back('-');
    result.append(f.grouped ? group_thousands(integer) : integer);
    result.append(decimals);
    if (result.size() > f.width) return result.insert(0, 1, '%');
    return result.insert(0, f.width - result.size(), ' ');
}

float to_single(double value) {
    // Past the midpoint between the largest 4-byte real and 2^128 the conversion overflows; the
    // cast itself is not defined there.
    constexpr double OVERFLOW_FROM = 0x1.ffffffp127;
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(value) >= OVERFLOW_FROM)
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string checked_detail(double value) {
    return "conversión de " + number_to_text(value, 8);
}

}  // namespace

std::string render_template(std::string_view tmpl, std::span<const double> values) {
    std::string out;
    std::size_t next = 0;
    for (;;) {
        bool had_field = false;
        for (std::size_t i = 0; i < tmpl.size();) {
            if (tmpl[i] != '#') {
                out.push_back(tmpl[i++]);
                continue;
            }
            if (next >= values.size()) return out;
            had_field = true;
            NumericField f = scan_field(tmpl, i);
            out += render_field(f, values[next++]);
        }
        if (!had_field || next >= values.size()) return out;
    }
}

std::string render_template(std::string_view tmpl, std::initializer_list<double> values) {
    return render_template(tmpl, std::span<const double>(values.begin(), values.size()));
}

std::string template_fitting(std::string_view tmpl, double value) {
    if (render_template(tmpl, {value}).size() <= tmpl.size()) return std::string(tmpl);
    return std::string(tmpl.size(), '#');
}

std::string number_to_text(double value, int size) {
    double v = size == 4 ? static_cast<double>(to_single(value)) : value;
    if (std::isnan(v)) return " NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : " INF";
    std::string sign = v < 0 ? "-" : " ";
    if (v == 0) return " 0";
    int significant = size == 4 ? 7 : 16;
    // "d.dddddde+XX": the digits rounded to the significant count, and the decimal exponent.
    std::string sci = chars_of(std::fabs(v), std::chars_format::scientific, significant - 1);
    std::size_t e_pos = sci.find('e');
    int exponent = std::stoi(sci.substr(e_pos + 1));
    std::string digits;
    for (std::size_t i = 0; i < e_pos; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int count = static_cast<int>(digits.size());

    bool fixed = exponent >= 0 ? exponent < significant : (-exponent - 1 + count) <= significant;
    std::string out = sign;
    if (fixed && exponent >= 0) {
        auto integer_digits = static_cast<std::size_t>(exponent + 1);
        if (digits.size() <= integer_digits) {
            out.append(digits).append(integer_digits - digits.size(), '0');
        } else {
            out.append(digits, 0, integer_digits).append(1, '.').append(digits, integer_digits);
        }
    } else if (fixed) {
        out.append(1, '.').append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else {
        out.append(digits, 0, 1);
        if (count > 1) out.append(1, '.').append(digits, 1);
        std::string exp_digits = std::to_string(std::abs(exponent));
        if (exp_digits.size() < 2) exp_digits.insert(exp_digits.begin(), '0');
        out.append(1, 'E').append(1, exponent < 0 ? '-' : '+').append(exp_digits);
    }
    return out;
}

double text_to_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string integer, fraction;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') integer.push_back(text[i++]);
    if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') fraction.push_back(text[i++]);
    }
    if (integer.empty() && fraction.empty()) return 0;
    std::string number = (integer.empty() ? "0" : integer) + (fraction.empty() ? "" : "." + fraction);
    double value = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too big when a digit other than 0 stands before the point; otherwise too small.
        bool huge = integer.find_first_not_of('0') != std::string::npos;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

double round_whole(double value) {
    double below = std::floor(value);
    double diff = value - below;
    if (diff > 0.5) return below + 1;
    if (diff == 0.5 && std::fmod(below, 2.0) != 0) return below + 1;
    return below;
}

double floor_whole(double value) { return std::floor(value); }

double truncate_whole(double value) { return std::trunc(value); }

namespace {

double round_scaled(double x, double scale, double nudge) {
    return std::trunc(x > 0 ? x * scale + nudge : x * scale - nudge);
}

}  // namespace

double round_scaled_amount(double x) { return round_scaled(x, 100, 0.4999999888241291); }

double round_scaled_ten_thousandths(double x) { return round_scaled(x, 10000, 0.4999999873689376); }

std::int16_t to_int16(double value, std::source_location where) {
    double r = round_whole(value);
    if (!(r >= -32768.0 && r <= 32767.0)) raise_error(errors::OVERFLOW, checked_detail(value), where);
    return static_cast<std::int16_t>(r);
}

int to_int(double value, std::source_location where) {
    double r = round_whole(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raise_error(errors::OVERFLOW, checked_detail(value), where);
    return static_cast<int>(r);
}

std::int64_t to_int64(double value, std::source_location where) {
    double r = round_whole(value);
    // 2^63 itself is out of range; every double below it converts.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        raise_error(errors::OVERFLOW, checked_detail(value), where);
    return static_cast<std::int64_t>(r);
}

std::string two_digit_form(double value) {
    std::string text = number_to_text(value, 8);
    if (text.size() == 3) return text.substr(1, 2);
    return std::string("0") + text[1];
}

std::string without_sign_position(double value, int size) { return number_to_text(value, size).substr(1); }

std::string zero_pad_number(double value, int width, int size) {
    std::string text = number_to_text(value, size);
    std::string sign = text[0] == '-' ? "-" : "";
    std::string digits = text.substr(1);
    std::size_t room = static_cast<std::size_t>(std::max(0, width - static_cast<int>(sign.size())));
    if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
    return (sign + digits).substr(0, static_cast<std::size_t>(std::max(0, width)));
}

std::string trim_trailing_blanks(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

std::string blank_field_as_empty(std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return {};
    return std::string(text);
}

}  // namespace zevra
