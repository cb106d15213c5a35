/*
 * Checks normalise_vat_percent against a table of typed entries and expected texts.
 */
#include <gtest/gtest.h>

#include "settings/vat_percent.h"

namespace zevra {
namespace {

// Decimals are cut: 1.155 gives 01.15. Negative entries round down first: -5.25 is -6 plus .75,
// stored as 06.75.
TEST(NormaliseVatPercent, WorksOnTheDigitsAsTyped) {
    struct Case { const char* entry; const char* stored; } cases[] = {
        {"16", "16.00"},   {"7.5", "07.50"},  {"0.5", "00.50"}, {"15.15", "15.15"}, {"1.01", "01.01"},
        {"1.155", "01.15"}, {"99.99", "99.99"}, {"abc", "00.00"}, {"-5.25", "06.75"}, {"", "00.00"},
        {"-5", "05.00"},   {"-0.5", "01.50"}, {"8.", "08.00"},  {".25", "00.25"},  {"0016", "16.00"},
        {"-9.999", "10.00"}, {"12abc", "12.00"}, {"2.10", "02.10"}, {"-1.01", "02.99"},
    };
    for (auto& c : cases) EXPECT_EQ(normalise_vat_percent(c.entry), c.stored) << c.entry;
}

}  // namespace
}  // namespace zevra
