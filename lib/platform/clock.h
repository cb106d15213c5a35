#pragma once
#include <chrono>
#include <memory>
#include <string>

namespace zevra {

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() = 0;
    // Pauses of the programs (a retry after a file in use, the timed message) go through the
    // clock so that tests run them without waiting.
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
public:
    DateTime now() override;
    void sleep(std::chrono::milliseconds duration) override;
};

// "YYYY-MM-DD HH:MM:SS"; the time stands still, pauses still pause.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime when) : when_(when) {}
    DateTime now() override { return when_; }
    void sleep(std::chrono::milliseconds duration) override;
    void set(DateTime when) { when_ = when; }

private:
    DateTime when_;
};

// Returns false when the text is not of the form "YYYY-MM-DD HH:MM:SS" with a valid date.
bool parse_date_time(const std::string& text, DateTime& out);

// The clock of this run: ZEVRA_CLOCK's fixed time when it is set, the system's otherwise.
// Nothing when ZEVRA_CLOCK holds no valid date; `bad` is then its text.
std::unique_ptr<Clock> clock_from_environment(std::string& bad);

}  // namespace zevra
