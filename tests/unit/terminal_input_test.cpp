#include "platform/terminal_input.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace zevra {
namespace {

using std::chrono::milliseconds;

class PipeInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
    void TearDown() override {
        ::close(fds_[0]);
        if (fds_[1] >= 0) ::close(fds_[1]);
    }
    void type(const std::string& bytes) { ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // The keys read so far, up to the end of what was typed.
    std::string keys(TerminalInput& input) {
        std::string out;
        input.pump(0);
        while (auto k = input.pop()) out.push_back(static_cast<char>(k->code));
        return out;
    }

    int fds_[2] = {-1, -1};
};

TEST_F(PipeInput, AnswerIsTakenAndTheKeysAroundItStayKeys) {
    TerminalInput input(fds_[0]);
    type("ab\x1b[7;33Rcd");
    EXPECT_EQ(input.await_cursor_report(milliseconds(2000)), (CursorReport{7, 33}));
    EXPECT_EQ(keys(input), "abcd");
}

// An answer that comes after the wait gave up is never a key, not even on row 1 where it has
// the form of a modified F3.
TEST_F(PipeInput, LateAnswerIsNoKey) {
    TerminalInput input(fds_[0]);
    type("q");
    EXPECT_EQ(input.await_cursor_report(milliseconds(20)), std::nullopt);
    type("\x1b[1;5Rz");
    EXPECT_EQ(keys(input), "qz");
}

TEST_F(PipeInput, EarlierAnswerIsNoAnswerToTheNextQuestion) {
    TerminalInput input(fds_[0]);
    type("\x1b[3;4R");
    EXPECT_EQ(keys(input), "");
    type("\x1b[9;10R");
    EXPECT_EQ(input.await_cursor_report(milliseconds(2000)), (CursorReport{9, 10}));
}

TEST_F(PipeInput, ClosedInputEndsTheWait) {
    TerminalInput input(fds_[0]);
    ::close(fds_[1]);
    fds_[1] = -1;
    EXPECT_EQ(input.await_cursor_report(milliseconds(60000)), std::nullopt);
    EXPECT_TRUE(input.ended());
}

}  // namespace
}  // namespace zevra
