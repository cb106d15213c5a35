/*
 * Fixes, mostly by tables of exact results, how numbers become text and text becomes numbers.
 * Three rounding rules stand side by side and must not be merged: templates take an exact half
 * away from zero, the whole-number functions take it to the even neighbour, and the scaled amounts
 * take it toward zero. Some tests chain functions: template_fitting chooses the template that
 * render_template fills, and text_to_number reads rendered or padded figures back to show that no
 * digit was lost.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "console/number_format.h"
#include "platform/runtime_error.h"
#include "support/fakes.h"

namespace zevra {
namespace {

// NaN is unequal even to itself, so results that should be NaN are tested with std::isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Must stay above SYSTEM_TEMPLATES, which copies it: objects at namespace scope in one source file
// are initialised in the order they are defined. cp437 makes each accented letter one byte, so
// size() is the width on the screen.
const std::string BACKUP_TEMPLATE =
    testing::cp437("La última fecha en que respaldó sus archivos fué hace: #### DIAS");

struct TemplateCase {
    std::string tmpl;
    std::vector<double> values;
    std::string expected;
};

// A figure is rounded first and measured afterwards: 999.7 in "###" becomes 1000, which needs four
// places, so "%" and the whole figure come out. 99.999 in "###.##" becomes 100.00 and still fits.
// A minus sign takes one of the places.
TEST(RenderTemplate, WorkedExamplesAndEdgeCases) {
    const std::vector<TemplateCase> cases = {
        {"##,###,###", {1234567}, " 1,234,567"},
        {"##,###,###", {12345678}, "12,345,678"},
        {"##,###,###", {123456789}, "%123,456,789"},
        {"##,###,###", {9999999}, " 9,999,999"},
        {"##,###,###", {99999999}, "99,999,999"},
        {"#,###,###", {9999999}, "9,999,999"},
        {"#,###,###", {10000000}, "%10,000,000"},
        {"#,###,###.##", {1234.5}, "    1,234.50"},
        {"#,###,###.##", {0}, "        0.00"},
        {"# ###.#%", {3, 12.5}, "3  12.5%"},
        {"# ###.#%", {1, 100}, "1 100.0%"},
        {"HOJA: ###", {2}, "HOJA:   2"},
        {"###", {-5}, " -5"},
        {"###", {0}, "  0"},
        {"###", {999.7}, "%1000"},
        {"###.##", {0.125}, "  0.13"},
        {"###.##", {0.5}, "  0.50"},
        {"###.##", {99.999}, "100.00"},
        {BACKUP_TEMPLATE, {45}, BACKUP_TEMPLATE.substr(0, BACKUP_TEMPLATE.size() - 9) + "  45 DIAS"},
        {"### Dias de venta registrados.", {12}, " 12 Dias de venta registrados."},
        {"###  #####", {3, 150}, "  3    150"},
        {"###  ########", {120, 12345678}, "120  12345678"},
        {" ####.##%", {12.5}, "   12.50%"},
        {"###.##%", {100}, "100.00%"},
        {"#######.##", {-1234.5}, "  -1234.50"},
        {"##", {31}, "31"},
        {"#", {7}, "7"},
        // Exactly halfway goes away from zero; a value just below halfway does not.
        {"#", {2.5}, "3"},
        {"#", {0.5}, "1"},
        {"##", {-0.5}, "-1"},
        {"##", {-2.5}, "-3"},
        {"#.##", {1.005}, "1.00"},  // 1.005 is held as 1.00499999999999989...
        // A negative value that rounds to nothing shows no sign.
        {"###.##", {-0.001}, "  0.00"},
        {"###", {-0.0}, "  0"},
        // Values run out: the text stops before the field; left over: the template again.
        {"HOJA: ###", {}, "HOJA: "},
        {"# ###.#%", {4}, "4 "},
        {"##,", {1, 2}, " 1, 2,"},
        {"Total", {}, "Total"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render_template(c.tmpl, std::span<const double>(c.values)), c.expected) << c.tmpl;
}

// Every template the programs use, with the width of its numeric fields and literals.
const std::vector<std::string> SYSTEM_TEMPLATES = {
    "#", "##", "###", "####", "#####", "######", "##########", "##,###,###", "#########",
    "#,###,###", "#,###,###.##", "#######.##", "########.##", "###.##", "###.##%", " ####.##%",
    "# ###.#%", "###  #####", "###  #######", "###  ########", "HOJA: ###",
    "### Dias de venta registrados.", BACKUP_TEMPLATE,
};

// Counts a "#" only where a field begins, that is, where it does not follow "#", a comma or a
// point. "#,###,###.##" gives 1 and "# ###.#%" gives 2.
int field_count(const std::string& tmpl) {
    int n = 0;
    for (std::size_t i = 0; i < tmpl.size(); ++i)
        if (tmpl[i] == '#' && (i == 0 || (tmpl[i - 1] != '#' && tmpl[i - 1] != ',' && tmpl[i - 1] != '.'))) ++n;
    return n;
}

TEST(RenderTemplate, EveryTemplateRendersToItsOwnWidth) {
    for (const auto& t : SYSTEM_TEMPLATES) {
        // Small enough for even the one-place template. -0.0 and 0.004 would widen the text if a
        // sign or extra decimals slipped through.
        for (double v : {0.0, 1.0, 7.0, -0.0, 0.004}) {
            // Exactly one value per field: with fewer the text stops early, with more the template
            // starts again, and either would change the width.
            std::vector<double> values(static_cast<std::size_t>(field_count(t)), v);
            EXPECT_EQ(render_template(t, std::span<const double>(values)).size(), t.size()) << t << " " << v;
        }
    }
}

// text_to_number stops at the first character that is not part of a number, so "1,000" would read
// as 1 if the comma stayed.
std::string without_commas(std::string text) {
    std::erase(text, ',');
    return text;
}

TEST(RenderTemplate, NaNInfinitiesAndHugeValuesTakeTheOverflowForm) {
    for (const auto& t : SYSTEM_TEMPLATES) {
        std::size_t first_field = t.find('#');
        // Literal text before the first field comes out unchanged, also when the value does not
        // fit.
        std::string prefix = t.substr(0, first_field);
        int fields = field_count(t);
        struct Bad {
            double value;
            std::string form;
        };
        // The sign of a NaN is not shown, while that of an infinity is.
        for (const Bad& bad : {Bad{NaN, "%NAN"}, Bad{-NaN, "%NAN"}, Bad{INF, "%INF"}, Bad{-INF, "%-INF"}}) {
            std::vector<double> values(static_cast<std::size_t>(fields), bad.value);
            std::string out = render_template(t, std::span<const double>(values));
            // Only the first field is compared, since what follows it differs from template to
            // template.
            EXPECT_EQ(out.substr(0, prefix.size() + bad.form.size()), prefix + bad.form) << t;
        }
        for (double huge : {1e300, -1e300, std::numeric_limits<double>::max()}) {
            std::vector<double> values(static_cast<std::size_t>(fields), huge);
            std::string out = render_template(t, std::span<const double>(values));
            // Fatal, because the figure is cut out of the text just past the "%".
            ASSERT_EQ(out.substr(0, prefix.size() + 1), prefix + "%") << t;
            // The whole integer part in decimal: reading it back gives the value itself.
            std::string figure = without_commas(out.substr(prefix.size() + 1));
            // Exact equality holds only if no digit was rounded or replaced by zeros. Whatever
            // follows the first figure, a literal or the next field, ends the reading.
            EXPECT_EQ(text_to_number(figure), huge) << t;
        }
    }
}

TEST(RenderTemplate, GroupsEveryThreeDigitsOfAHugeValue) {
    std::string out = render_template("##,###,###", {1e300});
    // "%" and 301 digits with a comma between every group of three.
    ASSERT_EQ(out.size(), 1u + 301u + 100u);
    EXPECT_EQ(out.substr(0, 13), "%1,000,000,00");
    // 1 and 300 zeros make a first group of one digit, so the first comma is at index 2, after the
    // "%" and the 1, and another comes every four characters.
    for (std::size_t i = 2; i < out.size(); i += 4) EXPECT_EQ(out[i], ',') << i;
}

struct TextCase {
    double value;
    // The width in bytes of the real being shown. It sets the digits kept, up to 7 for 4 and up to
    // 16 for 8, and so where the exponent form begins.
    int size;
    std::string expected;
};

// The first character is the sign position, blank for zero and above, and a fraction has no zero
// before its point. At size 4, 9999999 is still written out but 10000000 becomes 1E+07.
// 0.0123456789 rounds to seven digits that would need eight decimals, so it takes the exponent
// form, while 0.05 stays plain.
TEST(NumberToText, WorkedExamplesAndEdgeCases) {
    const std::vector<TextCase> cases = {
        {5, 8, " 5"},
        {31, 8, " 31"},
        {1500, 8, " 1500"},
        {-7, 8, "-7"},
        {0.5, 8, " .5"},
        {-0.25, 8, "-.25"},
        {0, 8, " 0"},
        {-0.0, 8, " 0"},
        {10, 8, " 10"},
        {12345.67, 8, " 12345.67"},
        {static_cast<double>(16.1f - 16.0f), 4, " .1000004"},
        {16.1 - 16, 8, " .1000000000000014"},
        {16.1, 4, " 16.1"},
        {0.1, 4, " .1"},
        {0.1, 8, " .1"},
        {1.0 / 3, 4, " .3333333"},
        {1.0 / 3, 8, " .3333333333333333"},
        {9999999, 4, " 9999999"},
        {1234567890123456, 8, " 1234567890123456"},
        {0.05, 4, " .05"},
        {0.01, 8, " .01"},
        // Past the digits the real carries, the exponent form.
        {10000000, 4, " 1E+07"},
        {1e16, 8, " 1E+16"},
        {-1e16, 8, "-1E+16"},
        {1e300, 8, " 1E+300"},
        {0.0123456789, 4, " 1.234568E-02"},
        {1e-20, 4, " 1E-20"},
        {0x1p-70, 8, " 8.470329472543003E-22"},
        // Not numbers at all.
        {NaN, 8, " NAN"},
        {NaN, 4, " NAN"},
        {INF, 8, " INF"},
        {-INF, 8, "-INF"},
        {INF, 4, " INF"},
        {1e300, 4, " INF"},  // no 4-byte real holds it
        {-1e300, 4, "-INF"},
        {static_cast<double>(std::numeric_limits<float>::max()), 4, " 3.402823E+38"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_to_text(c.value, c.size), c.expected) << c.value << " size " << c.size;
}

// Leading blanks are skipped, then a sign, digits and one point are taken until something else
// appears; with no digits the result is 0. An exponent is not read: "1E5" gives 1, so the exponent
// form written by number_to_text does not survive the way back. Too many digits give an infinity,
// not an error.
TEST(TextToNumber, RuleExamplesAndEdgeCases) {
    struct Case {
        std::string text;
        double expected;
    };
    const std::vector<Case> cases = {
        {"0750", 750},
        {"07", 7},
        {" 7", 7},
        {"16.50", 16.5},
        {"12ABC", 12},
        {"A", 0},
        {"000012345.67", 12345.67},
        {"", 0},
        {"  ", 0},
        {std::string(5, '\0'), 0},
        {std::string("1\0" "2", 3), 1},
        {"-3.5", -3.5},
        {"+4", 4},
        {"  -.25", -0.25},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {"5.", 5},
        {"1 2", 1},
        {"-", 0},
        {"- 5", 0},
        {"1E5", 1},
        {"1" + std::string(400, '0'), INF},
        {"-1" + std::string(400, '0'), -INF},
        {"." + std::string(400, '0') + "1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(text_to_number(c.text), c.expected) << "\"" << c.text << "\"";
}

// Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. Floor and truncation
// part only below zero, where -1.5 gives -2 and -1. 1e300 must pass through unchanged, which rules
// out a detour through an integer type.
TEST(WholeNumbers, RoundingFloorAndTruncation) {
    struct Case {
        double value, rounded, floor, truncated;
    };
    const std::vector<Case> cases = {
        {0.5, 0, 0, 0},    {1.5, 2, 1, 1},    {2.5, 2, 2, 2},     {-1.5, -2, -2, -1},
        {-0.5, 0, -1, 0},  {2.4, 2, 2, 2},    {2.6, 3, 2, 2},     {-2.6, -3, -3, -2},
        {3.5, 4, 3, 3},    {-2.5, -2, -3, -2}, {7, 7, 7, 7},      {1e300, 1e300, 1e300, 1e300},
    };
    for (const auto& c : cases) {
        // Negative zero compares equal to 0, so the row for -0.5 accepts either.
        EXPECT_EQ(round_whole(c.value), c.rounded) << c.value;
        EXPECT_EQ(floor_whole(c.value), c.floor) << c.value;
        EXPECT_EQ(truncate_whole(c.value), c.truncated) << c.value;
    }
    EXPECT_TRUE(std::isnan(round_whole(NaN)));
    EXPECT_EQ(round_whole(-INF), -INF);
}

// 0.125 scales to 12.5 hundredths and gives 12, and -0.125 gives -12, so the sign never changes
// the size of the result. Above the half it rounds up as usual: 1.2578125 scales to 125.78125 and
// gives 126.
TEST(WholeNumbers, ScaledAmountsTakeTheirHalvesTowardZero) {
    // Binary fractions, so that every scaled value below is exact.
    struct Case { double x, hundredths, ten_thousandths; } cases[] = {
        {0.125, 12, 1250},          {0.375, 37, 3750},       {-0.125, -12, -1250},
        {1.2578125, 126, 12578},    {-1.2578125, -126, -12578}, {0.015625, 2, 156},
        {0.046875, 5, 469},         {-0.046875, -5, -469},   {2, 200, 20000},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_scaled_amount(c.x), c.hundredths) << c.x;
        EXPECT_EQ(round_scaled_ten_thousandths(c.x), c.ten_thousandths) << c.x;
    }
    // A scaled fraction of 0.500000012 lies between the two nudges: 0.4999999888241291 carries it
    // over the next whole number, 0.4999999873689376 does not.
    EXPECT_EQ(round_scaled_amount(0.12500000012), 13);
    EXPECT_EQ(round_scaled_amount(-0.12500000012), -13);
    EXPECT_EQ(round_scaled_ten_thousandths(0.0012500000012), 12);
    // The scaled value is 12.500000012 here as well, yet the result is 12 and not 13. The two
    // functions therefore cannot share one nudge.
    EXPECT_EQ(round_scaled_ten_thousandths(-0.0012500000012), -12);
}

// "#######.##" has seven places before the point, so 10000000 does not fit and is shown as a whole
// number, right-aligned in the same ten columns. Grouping commas go along with the cents:
// 12345678.123 in a twelve-column template becomes "    12345678". 9999999.994 rounds to a figure
// that fits, so it keeps both.
TEST(RenderTemplate, AFigureTooWideForItsColumnDropsItsCentsInTheSameWidth) {
    struct Case { const char* tmpl; double value; const char* rendered; } cases[] = {
        {"#######.##", 9999999.99, "9999999.99"},
        {"#######.##", 10000000, "  10000000"},
        {"#,###,###.##", 9999999.994, "9,999,999.99"},
        {"#,###,###.##", 12345678.123, "    12345678"},
        {"#,###,###.##", 123456789012.4, "123456789012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render_template(template_fitting(c.tmpl, c.value), {c.value}), c.rendered) << c.value;
}

using testing::error_of;

TEST(WholeNumbers, CheckedConversions) {
    EXPECT_EQ(to_int16(32767.4), 32767);
    EXPECT_EQ(to_int16(-32768.5), -32768);  // halfway to the even neighbour, still in range
    EXPECT_EQ(to_int16(2.5), 2);
    EXPECT_EQ(to_int(-1.5), -2);
    EXPECT_EQ(to_int64(3000.5), 3000);
    // NaN makes every ordered comparison false, so a check that only asks whether a value is too
    // small or too large would let it through.
    for (double bad : {32767.5, -32769.0, 40000.0, NaN, INF, -INF, 1e300})
        EXPECT_EQ(error_of([&] { to_int16(bad); }), errors::OVERFLOW) << bad;
    for (double bad : {2147483647.5, -2147483649.0, NaN, INF, 1e300})
        EXPECT_EQ(error_of([&] { to_int(bad); }), errors::OVERFLOW) << bad;
    // This is 2 to the 63rd, one past the largest 64-bit integer. That largest value has no exact
    // double and rounds up to this one, so the upper limit has to exclude it.
    for (double bad : {9223372036854775808.0, NaN, -INF, 1e300})
        EXPECT_EQ(error_of([&] { to_int64(bad); }), errors::OVERFLOW) << bad;
}

TEST(FormattingIdioms, TwoDigitsSignPositionAndZeroPadding) {
    EXPECT_EQ(two_digit_form(5), "05");
    EXPECT_EQ(two_digit_form(15), "15");
    EXPECT_EQ(two_digit_form(1), "01");
    EXPECT_EQ(two_digit_form(31), "31");
    // Drops the blank that number_to_text puts before a figure that is not negative.
    EXPECT_EQ(without_sign_position(3), "3");
    EXPECT_EQ(without_sign_position(0.5), ".5");

    // The width counts the minus sign, which stays in front of the zeros: -5 in 3 gives "-05". A
    // longer figure is cut on the right, not refused, so 1000000 in 6 gives "100000"; the caller
    // has to allow enough width.
    struct Case {
        double value;
        int width, size;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {1, 6, 4, "000001"},
        {31, 3, 4, "031"},
        {365, 3, 4, "365"},
        {12345.67, 12, 8, "000012345.67"},
        {1234.5, 12, 8, "0000001234.5"},
        {0, 12, 8, "000000000000"},
        {1234567890.125, 12, 8, "1234567890.1"},  // 13 characters after the sign: the first 12
        {1000000, 6, 4, "100000"},
        {-5, 3, 4, "-05"},
        {-12345.67, 12, 8, "-00012345.67"},
        {-1234567890.5, 12, 8, "-1234567890."},
    };
    for (const auto& c : cases) EXPECT_EQ(zero_pad_number(c.value, c.width, c.size), c.expected) << c.value;
    // A padded figure reads back as the figure, sign included.
    EXPECT_EQ(text_to_number(zero_pad_number(-12345.67, 12)), -12345.67);
}

// Only the blank character counts as blank. A NUL byte is kept by both functions, and trimming
// leaves blanks inside the text alone.
TEST(FormattingIdioms, TrimmingAndBlankFields) {
    EXPECT_EQ(trim_trailing_blanks("ABCD" + std::string(31, ' ')), "ABCD");
    EXPECT_EQ(trim_trailing_blanks("A B  "), "A B");
    EXPECT_EQ(trim_trailing_blanks(std::string(35, ' ')), "");
    // The explicit lengths are needed because a string built from the bare literal would end at
    // the NUL.
    EXPECT_EQ(trim_trailing_blanks(std::string("AB\0 ", 4)), std::string("AB\0", 3));
    EXPECT_EQ(blank_field_as_empty("     "), "");
    EXPECT_EQ(blank_field_as_empty(""), "");
    // A field with anything in it comes back whole, outer blanks included; this function does not
    // trim.
    EXPECT_EQ(blank_field_as_empty(" a "), " a ");
    EXPECT_EQ(blank_field_as_empty(std::string(5, '\0')), std::string(5, '\0'));
}

}  // namespace
}  // namespace zevra
