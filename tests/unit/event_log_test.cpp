/*
 * Checks the event log by the file it leaves: one line per event with date, time, program and
 * message, in the order of the calls. Where the log can't be written, the function must return
 * false without throwing or waiting.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/event_log.h"
#include "support/fakes.h"

namespace zevra {
namespace {

TEST(EventLog, OneLineAnEventAppendedInOrder) {
    testing::TempInstallation install;
    const DateTime first{2027, 1, 1, 9, 5, 7};
    const DateTime second{2027, 12, 31, 23, 59, 0};
    ASSERT_TRUE(append_event_log(install.program_dir(), first, "DRPZVR", "removal rolled back"));
    // Line breaks inside a message would split the entry, so the inner one becomes a blank and the
    // last one is dropped.
    ASSERT_TRUE(append_event_log(install.program_dir(), second, "PLUZVR", "lp: exit 1\nno printer\n"));
    EXPECT_EQ(install.read_file(EVENT_LOG_FILE),
              "2027-01-01 09:05:07 DRPZVR removal rolled back\n"
              "2027-12-31 23:59:00 PLUZVR lp: exit 1 no printer\n");
}

TEST(EventLog, AMissingDirectoryIsNoFailureOfTheProgram) {
    EXPECT_FALSE(append_event_log("/nonexistent/dir", DateTime{}, "X", "y"));
}

TEST(EventLog, APipeNobodyReadsInItsPlaceIsNotWaitedFor) {
    testing::TempInstallation install;
    // A plain open for writing blocks on a pipe until a reader comes, which would hang the program
    // here.
    ASSERT_EQ(::mkfifo(install.file(EVENT_LOG_FILE).c_str(), 0600), 0);
    EXPECT_FALSE(append_event_log(install.program_dir(), DateTime{}, "X", "y"));
}

}  // namespace
}  // namespace zevra
