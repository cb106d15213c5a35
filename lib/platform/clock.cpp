/*
 * Gives a run its time and its pauses, from the system or from a fixed moment read out of the
 * environment. The environment text goes through the strict date parser, and a null clock tells
 * the caller that it was refused.
 */
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace zevra {

DateTime SystemClock::now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void SystemClock::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void FixedClock::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

std::unique_ptr<Clock> clock_from_environment(std::string& bad) {
    const char* fixed = std::getenv("ZEVRA_CLOCK");
    // A variable set to nothing counts as not set.
    if (!fixed || !*fixed) return std::make_unique<SystemClock>();
    DateTime when;
    if (!parse_date_time(fixed, when)) {
        bad = fixed;
        return nullptr;
    }
    return std::make_unique<FixedClock>(when);
}

bool parse_date_time(const std::string& text, DateTime& out) {
    DateTime d;
    // Filled only when something follows the seconds: "12:30:00x" gives seven conversions instead
    // of six and is refused.
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour,
                    &d.minute, &d.second, &tail) != 6)
        return false;
    // February is allowed 29 here and checked against the year below. The month is tested before
    // it indexes this table.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1900 || d.year > 2099 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > days[d.month - 1] || d.hour > 23 || d.minute > 59 || d.second > 59 || d.hour < 0 ||
        d.minute < 0 || d.second < 0)
        return false;
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.month == 2 && d.day == 29 && !leap) return false;
    out = d;
    return true;
}

}  // namespace zevra
