/*
 * Covers the date routines, which take their input from fields of ConsoleState and leave the
 * result in other fields of it. A test therefore sets the input field, calls the routine and reads
 * the output field. One state serves a whole table of cases, so a result left over from the case
 * before would show up as a mismatch. Dates are six characters, year, month and day by two digits,
 * and the day-number routines are also run over long spans against the calendar of <chrono>.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/dates.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

// The parts are cut out even when the date is invalid, and a short date gives short or empty
// parts: "9912" yields "99", "12" and "". Months pass from 01 to 12 and days from 01 to 31
// whatever the month, so 990231 is accepted.
TEST(Dates, SplitAndCheck) {
    struct Case {
        std::string date;
        double invalid;
        std::string year, month, day;
    };
    const std::vector<Case> cases = {
        {"000229", 0, "00", "02", "29"},
        {"991301", 1, "99", "13", "01"},  // the month fails
        {"990100", 1, "99", "01", "00"},  // the day fails
        {"990231", 0, "99", "02", "31"},  // no check against the month's length
        {"970305", 0, "97", "03", "05"},
        {"991231", 0, "99", "12", "31"},
        {"990132", 1, "99", "01", "32"},
        {"AB0101", 1, "AB", "01", "01"},
        {"9901 1", 1, "99", "01", " 1"},
        {"9912", 1, "99", "12", ""},
        {"", 1, "", "", ""},
        {std::string(6, '\0'), 1, std::string(2, '\0'), std::string(2, '\0'), std::string(2, '\0')},
    };
    FakePlatform p;
    ConsoleState s(p.ctx);
    for (const auto& c : cases) {
        s.check_date = c.date;
        split_and_check_date(s);
        EXPECT_EQ(s.date_invalid, c.invalid) << c.date;
        EXPECT_EQ(s.date_year, c.year) << c.date;
        EXPECT_EQ(s.date_month, c.month) << c.date;
        EXPECT_EQ(s.date_day, c.day) << c.date;
    }
}

// A text that is a prefix of another sorts below it, so "0" is below "00", yet "09" is below "1"
// because the first character decides. Codes above 127 must compare as unsigned, or "\xA0" would
// sort before the digits.
TEST(Dates, TextComparisonIsByCodeWithPrefixSmaller) {
    EXPECT_TRUE(text_below("0", "00"));
    EXPECT_FALSE(text_below("00", "00"));
    EXPECT_TRUE(text_below("09", "1"));
    EXPECT_TRUE(text_below("", "0"));
    EXPECT_TRUE(text_below("99", "\xA0"));  // a CP437 letter above 127 sorts after the digits
}

TEST(Dates, MonthNames) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    // A month that is out of range or blank gives an empty name and no error.
    const std::vector<std::pair<std::string, std::string>> by_date = {
        {"970305", "Mar"}, {"990101", "Ene"}, {"991201", "Dic"}, {"260815", "Ago"},
        {"991301", ""},    {"990001", ""},    {"99  01", ""},
    };
    for (const auto& [date, name] : by_date) {
        s.check_date = date;
        month_abbreviation(s);
        EXPECT_EQ(s.date_month, name) << date;
    }
    // The names lie end to end, three characters each: month 8 starts at offset 3 * 8 - 3 = 21,
    // which gives "Ago".
    const std::string all = MONTH_NAMES;
    for (int m = 1; m <= 12; ++m) {
        s.month_number = m;
        month_abbreviation_of_number(s);
        EXPECT_EQ(s.date_month, all.substr(static_cast<std::size_t>(3 * m - 3), 3)) << m;
    }
    s.month_number = 12;
    month_abbreviation_of_number(s);
    EXPECT_EQ(s.date_month, "Dic");
    s.month_number = 1;
    month_abbreviation_of_number(s);
    EXPECT_EQ(s.date_month, "Ene");
    for (double bad : {0.0, 13.0, -1.0}) {
        s.month_number = bad;
        month_abbreviation_of_number(s);
        EXPECT_EQ(s.date_month, "") << bad;
    }
}

// Two digits from 80 up belong to 1900 and those below to 2000. Only a year of exactly two
// characters is widened, so "7" and "2026" stay as they are.
TEST(Dates, HeaderYearWidensOnceWithPivot80) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"97", "1997"}, {"01", "2001"}, {"79", "2079"}, {"80", "1980"}, {"00", "2000"},
        {"93", "1993"}, {"2026", "2026"}, {"7", "7"},
    };
    for (const auto& [two, four] : cases) {
        s.header_year = two;
        widen_header_year(s);
        EXPECT_EQ(s.header_year, four) << two;
        widen_header_year(s);  // a second header finds four characters and leaves them
        EXPECT_EQ(s.header_year, four) << two;
    }
}

TEST(Dates, DayNumbersOfTheWorkedExamples) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    // 2000 is a leap year, so its last day is 366. For 29 February 2024, the years 2000 to 2023
    // give 24 * 365 + 6 = 8766 days, and 31 + 29 more make 8826.
    const std::vector<std::pair<std::string, double>> cases = {
        {"000101", 1},    {"001231", 366},  {"010101", 367},  {"240229", 8826},
        {"260831", 9740}, {"260901", 9741}, {"260930", 9770}, {"261001", 9771},
    };
    for (const auto& [date, number] : cases) {
        s.day_number_date = date;
        date_to_day_number(s);
        EXPECT_EQ(s.day_number, number) << date;
    }
}

// Two decimal digits with a leading zero, for values from 0 to 99 only.
std::string two(unsigned v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

// Every day from 1 January of the first year to 31 December of the last, the day number one
// more than the day before, the first day being day 1.
void expect_consecutive_day_numbers(int first_year, int last_year, int century, void (*routine)(ConsoleState&)) {
    using namespace std::chrono;
    FakePlatform p;
    ConsoleState s(p.ctx);
    double expected = 1;
    for (sys_days d = year{first_year} / January / 1; d <= sys_days(year{last_year} / December / 31); d += days{1}) {
        year_month_day ymd(d);
        // The century is taken off to leave a year of two digits: 2099 less 2000 gives "99", 1972
        // less 1900 gives "72".
        s.day_number_date = two(static_cast<unsigned>(static_cast<int>(ymd.year()) - century)) +
                            two(static_cast<unsigned>(ymd.month())) + two(static_cast<unsigned>(ymd.day()));
        routine(s);
        // The first mismatch ends the helper, as a slipped count would otherwise fail again on the
        // days that follow.
        ASSERT_EQ(s.day_number, expected) << s.day_number_date;
        ++expected;
    }
}

TEST(Dates, DayNumbersGrowByOneEveryDayFrom2000To2099) {
    expect_consecutive_day_numbers(2000, 2099, 2000, date_to_day_number);
}

TEST(Dates, DayNumbersFrom1972GrowByOneEveryDayTo1999) {
    expect_consecutive_day_numbers(1972, 1999, 1900, date_to_day_number_1972);  // 1 January 1972 is day 1
}

// The difference of the years is lowered by one while this year's anniversary is still to come:
// 2026 - 2001 = 25, but from 25 December to 24 December it is 24. The same rule turns a date one
// day ahead into 0 - 1 = -1.
TEST(Dates, WholeYearsBetweenADateAndToday) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    struct Case { const char* today; const char* date; double years; } cases[] = {
        {"261224", "001224", 26},  // the anniversary itself counts
        {"261224", "011224", 25},
        {"261224", "011225", 24},  // a day before the 25th anniversary
        {"261224", "261224", 0},
        {"261224", "261225", -1},  // a date after today: the whole number below
        {"261224", "270101", -1},
    };
    for (const auto& c : cases) {
        s.today_yymmdd = c.today;
        s.check_date = c.date;
        whole_years_between(s);
        EXPECT_EQ(s.whole_years, c.years) << c.today << " " << c.date;
    }
}

}  // namespace
}  // namespace zevra
