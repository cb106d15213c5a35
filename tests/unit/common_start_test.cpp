/*
 * Checks run_common_start, which fills a ConsoleState from the clock, the colour file and the
 * parameter file, with a StartVariant choosing the steps. Each case builds a new FakePlatform, so
 * files, screen and clock start afresh, and puts its files in place before the start runs, because
 * the start opens and reads them. The tests then look at the state's fields, at the two files that
 * stay open and at what reached the disk. Failures are injected through the fake file system to
 * show when an error goes to a handler and when it reaches the caller.
 */
#include <gtest/gtest.h>

#include "console/common_start.h"
#include "console/dates.h"
#include "console/number_format.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

// Builds a 128-byte record of '0' characters with the name in bytes 16 to 50. The resize pads a
// short name with blanks and cuts a long one, so the record's length never changes.
std::string parameter_record_with_company(const std::string& company) {
    std::string r(128, '0');
    std::string field = company;
    field.resize(35, ' ');
    r.replace(16, 35, field);
    return r;
}

// A name of 35 blanks stays whole instead of becoming empty, and zero bytes count as text: "A", a
// zero byte and 33 blanks give two characters. The explicit lengths keep those zero bytes in the
// literals. Each name is checked both through the file and by calling trim_company_name directly.
TEST(CommonStart, CompanyNameLosesOnlyItsTrailingBlanks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ABCD" + std::string(31, ' '), "ABCD"},
        {std::string(35, ' '), std::string(35, ' ')},
        {"LA  FONDA" + std::string(26, ' '), "LA  FONDA"},
        {std::string(35, '\0'), std::string(35, '\0')},
        {std::string("A\0", 2) + std::string(33, ' '), std::string("A\0", 2)},
        {std::string(34, 'X') + "Y", std::string(34, 'X') + "Y"},
    };
    for (const auto& [name, company] : cases) {
        FakePlatform p;
        p.install.write_file(PARAMETER_FILE, parameter_record_with_company(name));
        ConsoleState s(p.ctx);
        run_common_start(s, StartVariant::full);
        EXPECT_EQ(s.company, company) << "\"" << name << "\"";
        EXPECT_EQ(trim_company_name(name), company);
    }
}

// The fallback touches only the header: month 13 leaves today as "261305" while the header reads
// 01 Jun 93.
TEST(CommonStart, TodaysDateAndTheHeaderDate) {
    struct Case {
        DateTime when;
        std::string today, day, month, year, widened;
    };
    const std::vector<Case> cases = {
        {{1997, 3, 5, 9, 0, 0}, "970305", "05", "Mar", "97", "1997"},
        {{2001, 3, 5, 9, 0, 0}, "010305", "05", "Mar", "01", "2001"},
        {{2026, 12, 24, 10, 30, 0}, "261224", "24", "Dic", "26", "2026"},
        {{2000, 1, 1, 0, 0, 0}, "000101", "01", "Ene", "00", "2000"},
        // A date that fails the check (no clock gives one) shows the fallback date.
        {{2026, 13, 5, 0, 0, 0}, "261305", "01", "Jun", "93", "1993"},
        {{2026, 2, 0, 0, 0, 0}, "260200", "01", "Jun", "93", "1993"},
    };
    for (const auto& c : cases) {
        FakePlatform p(c.when);
        ConsoleState s(p.ctx);
        run_common_start(s, StartVariant::full);
        EXPECT_EQ(s.today_yymmdd, c.today);
        EXPECT_EQ(s.check_date, c.today);
        EXPECT_EQ(s.header_day, c.day) << c.today;
        EXPECT_EQ(s.header_month, c.month) << c.today;
        EXPECT_EQ(s.header_year, c.year) << c.today;
        // Must follow the two-digit checks, since it changes header_year in place. The cases pin
        // 93 and 97 to the 1900s, and 00, 01 and 26 to the 2000s.
        widen_header_year(s);
        EXPECT_EQ(s.header_day + "-" + s.header_month + "-" + s.header_year,
                  c.day + "-" + c.month + "-" + c.widened);
    }
}

TEST(CommonStart, AnEmptyInstallationGetsEmptyFilesReadAsZeroBytes) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    run_common_start(s, StartVariant::full);
    EXPECT_TRUE(std::filesystem::exists(p.install.file(COLOUR_FILE)));
    EXPECT_TRUE(std::filesystem::exists(p.install.file(PARAMETER_FILE)));
    EXPECT_EQ(p.install.read_file(PARAMETER_FILE), "");
    // The files are empty, so these lengths come from the fields and the record, not from anything
    // read.
    EXPECT_EQ(s.colour_text, std::string(40, '\0'));
    EXPECT_EQ(s.parameter_file.buffer(), std::string(128, '\0'));
    EXPECT_EQ(parameter_text(s, parameter_fields::access_key), std::string(5, '\0'));
    EXPECT_EQ(s.company, std::string(35, '\0'));  // zero bytes are not blanks
    // Both stay open for the run; every colour pair reads 0 on 0.
    EXPECT_TRUE(s.parameter_file.is_open());
    EXPECT_TRUE(s.colour_file.is_open());
    for (int n = 1; n <= colour_fields::PAIRS; ++n) {
        // Field positions count from 1 and substr from 0, hence the subtraction.
        auto fg = colour_fields::pair_foreground(n), bg = colour_fields::pair_background(n);
        EXPECT_EQ(text_to_number(s.colour_text.substr(static_cast<std::size_t>(fg.pos - 1), 2)), 0);
        EXPECT_EQ(text_to_number(s.colour_text.substr(static_cast<std::size_t>(bg.pos - 1), 2)), 0);
    }
}

// The literal is written in two pieces because a zero escape directly followed by "1501" would be
// read as the octal escape \015. The length of 12 is given because the text contains zero bytes.
TEST(CommonStart, ColourGroupsReadAsNumbers) {
    FakePlatform p;
    // Pairs: "07" on " 7", two blanks on two zero bytes, "15" on "01", then a short file.
    p.install.write_file(COLOUR_FILE, std::string("07 7  \0\0" "1501", 12));
    ConsoleState s(p.ctx);
    run_common_start(s, StartVariant::full);
    ASSERT_EQ(s.colour_text.size(), 40u);
    // Reads two characters at a field's position. Pair 3, for example, has its foreground in bytes
    // 8 and 9 and its background in bytes 10 and 11, which gives 15 on 1.
    auto group = [&](FieldPos f) { return text_to_number(s.colour_text.substr(static_cast<std::size_t>(f.pos - 1), 2)); };
    EXPECT_EQ(group(colour_fields::pair_foreground(1)), 7);
    EXPECT_EQ(group(colour_fields::pair_background(1)), 7);
    EXPECT_EQ(group(colour_fields::pair_foreground(2)), 0);
    EXPECT_EQ(group(colour_fields::pair_background(2)), 0);
    EXPECT_EQ(group(colour_fields::pair_foreground(3)), 15);
    EXPECT_EQ(group(colour_fields::pair_background(3)), 1);
    EXPECT_EQ(s.colour_text.substr(12), std::string(28, '\0'));  // the short file completed with zeros
}

TEST(CommonStart, EachVariantRunsItsOwnSteps) {
    // One row per variant: the flags say which steps must leave a trace, and empty header strings
    // mean that the variant does not set the date at all.
    struct Case {
        StartVariant variant;
        bool handler, cleared, colours, parameters, company;
        std::string header_day, header_month, header_year;
    };
    const std::vector<Case> cases = {
        {StartVariant::full, true, false, true, true, true, "24", "Dic", "26"},
        {StartVariant::menu, false, false, true, true, true, "24", "Dic", "26"},
        {StartVariant::gate, false, true, true, true, false, "", "", ""},
        {StartVariant::operations, true, false, false, false, false, "24", "Dic", "26"},
        {StartVariant::backup_warning, false, false, false, false, false, "24", "Dic", "26"},
        {StartVariant::access_prompt, false, false, false, true, false, "", "", ""},
    };
    for (const auto& c : cases) {
        FakePlatform p;
        p.install.write_file(PARAMETER_FILE, parameter_record_with_company("BAR"));
        // A mark on the screen before the start: it survives unless the variant clears the screen,
        // which only gate does.
        p.screen.locate(10, 10);
        p.screen.write("X");
        ConsoleState s(p.ctx);
        // The same handler is offered to every variant, but only full and operations install it.
        run_common_start(s, c.variant, [](ProgramContext&, const RuntimeError&) {});
        int v = static_cast<int>(c.variant);
        EXPECT_EQ(p.ctx.has_handler(), c.handler) << v;
        EXPECT_EQ(p.screen.at(10, 10).ch, c.cleared ? ' ' : 'X') << v;
        EXPECT_EQ(s.colour_file.is_open(), c.colours) << v;
        // A variant that does not use the colour file must not create it either.
        EXPECT_EQ(std::filesystem::exists(p.install.file(COLOUR_FILE)), c.colours) << v;
        EXPECT_EQ(s.parameter_file.is_open(), c.parameters) << v;
        if (c.parameters) {
            EXPECT_EQ(parameter_text(s, parameter_fields::company_name).substr(0, 3), "BAR") << v;
        }
        // gate and access_prompt open the parameter file and can read the name from it, yet leave
        // company empty.
        EXPECT_EQ(s.company, c.company ? "BAR" : "") << v;
        EXPECT_EQ(s.today_yymmdd, c.header_day.empty() ? "" : "261224") << v;
        EXPECT_EQ(s.header_day, c.header_day) << v;
        EXPECT_EQ(s.header_month, c.header_month) << v;
        EXPECT_EQ(s.header_year, c.header_year) << v;
    }
}

TEST(CommonStart, VariantsWithoutTheFallbackOrWithTheirOwn) {
    const DateTime bad{2026, 13, 5, 0, 0, 0};
    {
        // The operations menu takes the date as it is, checked or not.
        FakePlatform p(bad);
        ConsoleState s(p.ctx);
        run_common_start(s, StartVariant::operations);
        // Month 13 is flagged but not replaced: day and year come straight from the clock, and the
        // month has no name to show.
        EXPECT_EQ(s.date_invalid, 1);
        EXPECT_EQ(s.header_day, "05");
        EXPECT_EQ(s.header_month, "");
        EXPECT_EQ(s.header_year, "26");
    }
    {
        // The backup warning takes 930101 as today.
        FakePlatform p(bad);
        ConsoleState s(p.ctx);
        run_common_start(s, StartVariant::backup_warning);
        // Here today itself is replaced, not just the header, and the date then counts as valid.
        // The day differs from the 01 Jun 93 that the full start falls back to.
        EXPECT_EQ(s.today_yymmdd, "930101");
        EXPECT_EQ(s.date_invalid, 0);
        EXPECT_EQ(s.header_day + s.header_month + s.header_year, "01Ene93");
    }
}

TEST(CommonStart, AFileInUseIsRetriedThroughTheInstalledHandler) {
    FakePlatform p;
    std::vector<int> seen;
    p.files.open_error = errors::PERMISSION_DENIED;
    // The first two opens fail and later ones work. The handler returns normally, which lets the
    // start try again, so it must be called exactly twice.
    p.files.open_error_times = 2;
    ConsoleState s(p.ctx);
    run_common_start(s, StartVariant::full,
                     [&](ProgramContext&, const RuntimeError& e) { seen.push_back(e.number()); });
    EXPECT_EQ(seen, (std::vector<int>{errors::PERMISSION_DENIED, errors::PERMISSION_DENIED}));
    EXPECT_TRUE(s.colour_file.is_open());
    EXPECT_TRUE(s.parameter_file.is_open());
}

TEST(CommonStart, WithoutAHandlerAFailureEndsTheStart) {
    FakePlatform p;
    // With open_error_times left at 0, every open fails. The menu variant installs no handler, so
    // the error has to come out of run_common_start.
    p.files.open_error = errors::PATH_NOT_FOUND;
    ConsoleState s(p.ctx);
    try {
        run_common_start(s, StartVariant::menu);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::PATH_NOT_FOUND);
    }
}

TEST(CommonStart, TheEditorsWriteRecordOneBackThroughTheOpenFile) {
    FakePlatform p;
    std::string before = parameter_record_with_company("BAR");
    // Recognisable text right after the access key, which takes bytes 56 to 60, so a write that
    // runs past the field shows up.
    before.replace(61, 7, "ESTAD26");
    p.install.write_file(PARAMETER_FILE, before);
    ConsoleState s(p.ctx);
    run_common_start(s, StartVariant::full);
    s.parameter_file.set_text(parameter_fields::access_key.pos, parameter_fields::access_key.width, "QWERT");
    // Writes the whole record from the buffer that the start filled, so changing one field relies
    // on the rest of the buffer still holding record 1.
    s.parameter_file.write(1);
    // Read while parameter_file is still open: the change has to be in the file without waiting
    // for a close.
    std::string after = p.install.read_file(PARAMETER_FILE);
    EXPECT_EQ(after.substr(56, 5), "QWERT");
    EXPECT_EQ(after.substr(61), before.substr(61));
    EXPECT_EQ(after.substr(0, 56), before.substr(0, 56));
}

}  // namespace
}  // namespace zevra
