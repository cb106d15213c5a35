#pragma once
// Numbers on the screen, the printer and in text fields: templates ("##,###,###"), the plain
// number-to-text form that files store, the text-to-number rule, and the whole-number rules.
#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

namespace zevra {

// One value per numeric field of the template, in order. A value too wide for its field is
// written as "%" followed by the whole result. A field is a run of "#" with commas (grouping)
// and at most one point followed by "#"; everything else is copied as it stands. When the
// values run out the text stops before the next field; values left over after the last field
// start the template again. NaN and infinities never fit: "%NAN", "%INF", "%-INF".
std::string render_template(std::string_view tmpl, std::span<const double> values);
std::string render_template(std::string_view tmpl, std::initializer_list<double> values);
// The template for one value in a column that must keep its width: `tmpl` (one numeric field)
// while the value fits it, otherwise a run of "#" as wide as `tmpl`, which prints the value
// without its cents and without grouping in the same columns.
std::string template_fitting(std::string_view tmpl, double value);

// Sign position (blank or "-"), then the value rounded to 7 (size 4) or 16 (size 8)
// significant digits, no trailing zeros, no "0" before the point: " 5", "-.25", " .1000004".
// A size-4 value is first rounded to a 4-byte real. A value whose fixed form would need more
// digit positions than its significant digits switches to the exponent form (" 1E+16",
// " 1.234568E-02"); NaN is " NAN", infinities " INF" and "-INF".
std::string number_to_text(double value, int size = 8);
// Blanks skipped, optional sign, digits, at most one point and digits; no digits gives 0.
// Digits beyond the range of an 8-byte real give an infinity of their sign.
double text_to_number(std::string_view text);

// To the nearest whole number, exactly halfway to the even neighbour (2.5 -> 2, -1.5 -> -2).
double round_whole(double value);
double floor_whole(double value);
double truncate_whole(double value);
// An amount in hundredths, halves taken toward zero: the truncation of x * 100 plus
// 0.4999999888241291 (x > 0) or minus it (otherwise).
double round_scaled_amount(double x);
// The same in ten-thousandths, with 10000 and 0.4999999873689376.
double round_scaled_ten_thousandths(double x);
// The checked conversions: rounded as round_whole; NaN, infinities and values out of range are
// run-time error 6 (overflow).
std::int16_t to_int16(double value, std::source_location where = std::source_location::current());
int to_int(double value, std::source_location where = std::source_location::current());
std::int64_t to_int64(double value, std::source_location where = std::source_location::current());

// "05" for 5, "15" for 15: the day and month of the ranking reports' sales date.
std::string two_digit_form(double value);
// The number-to-text form without its first character.
std::string without_sign_position(double value, int size = 8);
// The number-to-text form without its sign position, "0"-padded on the left to `width`, or cut
// to its first `width` characters: 1 -> "000001" (width 6), 12345.67 -> "000012345.67" (12).
// A negative value keeps its "-" in front and the zeros go after it: -5 -> "-05" (width 3), so
// that the figure reads back negative.
std::string zero_pad_number(double value, int width, int size = 8);
// Text without its trailing blanks (only code 32 is a blank).
std::string trim_trailing_blanks(std::string_view text);
// A field holding only blanks is offered for editing as the empty text.
std::string blank_field_as_empty(std::string_view text);

}  // namespace zevra
