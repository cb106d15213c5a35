/*
 * Checks the terminal layer by the bytes it sends and receives. The output tests write through a
 * TextScreen attached to a Terminal whose output goes to a temporary file, then search that file
 * for sequences and glyphs. The keyboard tests feed bytes through a pipe and compare the decoded
 * keys. The last tests use a pseudo-terminal, which has a real size and real modes, and fork a
 * child for each way the process can end. The sequences depend on TERM, so the output tests set it
 * before they build the Terminal and restore it later.
 */
#include "platform/terminal.h"
#include "platform/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/runtime_error.h"

namespace zevra {
namespace {

// Where the renderer writes in these tests: a temporary file, read back whole.
class Capture {
public:
    Capture() : file_(std::tmpfile()) {}
    ~Capture() { std::fclose(file_); }
    int fd() const { return fileno(file_); }
    std::string bytes() const {
        std::string out;
        char buf[4096];
        for (off_t at = 0;;) {
            // pread reads at its own offset and leaves the file position alone. The renderer
            // writes through the same descriptor, so a plain read with a seek would move the place
            // of its next write.
            ssize_t n = ::pread(fd(), buf, sizeof buf, at);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
            at += n;
        }
        return out;
    }

private:
    std::FILE* file_;
};

// The output with every escape sequence taken out: what the terminal shows as characters.
std::string shown_text(const std::string& out) {
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\x1b') {
            text.push_back(out[i]);
            continue;
        }
        ++i;
        if (i < out.size() && out[i] == '[') {
            // The bracket has to be passed first, as it lies in the range of final bytes itself.
            // Digits and semicolons lie below it, so for ESC [3;5H the scan stops on the H, and
            // the step of the for loop goes past that.
            ++i;
            while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
        }
        // otherwise a two-byte sequence (ESC D): the byte after ESC is skipped with it
    }
    return text;
}

// The search goes on one byte after each hit, so overlapping hits count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

class TerminalRender : public ::testing::Test {
protected:
    void SetUp() override {
        const char* term = std::getenv("TERM");
        if (term) saved_term_ = term;
        ::setenv("TERM", "xterm-256color", 1);
        // These tests read no keys, so the input descriptor is -1.
        terminal_ = std::make_unique<Terminal>(-1, capture_.fd());
        screen_.attach(terminal_.get());
    }
    void TearDown() override {
        // The screen is a member and outlives the terminal here; it must let go of the pointer
        // before the terminal is destroyed.
        screen_.attach(nullptr);
        terminal_.reset();
        if (saved_term_.empty()) ::unsetenv("TERM");
        else ::setenv("TERM", saved_term_.c_str(), 1);
    }
    std::string output() {
        screen_.flush();
        return capture_.bytes();
    }
    // What the renderer sent since the previous call.
    std::string fresh() {
        // output() flushes and returns the whole file from its start; seen_ is the length already
        // handed out, so only the rest is returned.
        std::string all = output();
        std::string out = all.substr(seen_);
        seen_ = all.size();
        return out;
    }
    std::size_t seen_ = 0;

    Capture capture_;
    std::unique_ptr<Terminal> terminal_;
    TextScreen screen_;
    std::string saved_term_;
};

TEST_F(TerminalRender, CellGoesOutAsPositionColoursAndGlyph) {
    screen_.set_colors(14, 1);
    screen_.locate(3, 5);
    screen_.write("\xA4");  // ñ
    // The position comes first, then one sequence that resets and sets both colours, then the
    // glyph in UTF-8. PC colour 14 is ANSI 93, and PC blue 1 is ANSI 44, as the two numberings
    // order the colours differently.
    EXPECT_NE(output().find("\x1b[3;5H\x1b[0;93;44m\xc3\xb1"), std::string::npos);
}

TEST_F(TerminalRender, SixteenForegroundsEightBackgroundsAndBlink) {
    // A foreground of 16 or more blinks in the colour 16 below it: 20 is red (4) and 31 is bright
    // white (15), both with a final 5. Only eight backgrounds exist, so 12 comes out as 12 - 8 =
    // 4, red.
    struct Case {
        int fg, bg;
        const char* sgr;
    };
    // PC colour numbers: 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey, 8-15 bright.
    const Case cases[] = {
        {0, 0, "0;30;40"},  {1, 1, "0;34;44"},  {2, 2, "0;32;42"},  {3, 3, "0;36;46"},
        {4, 4, "0;31;41"},  {5, 5, "0;35;45"},  {6, 6, "0;33;43"},  {7, 7, "0;37;47"},
        {8, 0, "0;90;40"},  {9, 0, "0;94;40"},  {10, 0, "0;92;40"}, {11, 0, "0;96;40"},
        {12, 0, "0;91;40"}, {13, 0, "0;95;40"}, {14, 0, "0;93;40"}, {15, 0, "0;97;40"},
        {20, 7, "0;31;47;5"}, {31, 12, "0;97;41;5"},
    };
    // The cells lie side by side and no two neighbours share their colours, so each x comes right
    // after its own colour sequence with no position between them.
    int col = 1;
    for (const auto& c : cases) {
        screen_.set_colors(c.fg, c.bg);
        screen_.locate(10, col++);
        screen_.write("x");
    }
    std::string out = output();
    std::size_t at = 0;
    for (const auto& c : cases) {
        std::string expected = std::string("\x1b[") + c.sgr + "mx";
        // The search starts from the previous hit, so the sequences have to appear in the order of
        // the cases.
        at = out.find(expected, at);
        ASSERT_NE(at, std::string::npos) << c.fg << " on " << c.bg;
    }
}

TEST_F(TerminalRender, ControlBytesWrittenAsTextShowTheirGlyphs) {
    std::string controls;
    for (int b = 0; b < 32; ++b) controls.push_back(static_cast<char>(b));
    controls.push_back('\x7f');
    screen_.locate(5, 1);
    screen_.write(controls);
    std::string out = output();
    std::string shown = shown_text(out);
    EXPECT_EQ(shown, cp437_to_utf8(controls));
    EXPECT_NE(shown.find("•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"), std::string::npos);
    // Every byte of a multi-byte UTF-8 character is 0x80 or higher, so a byte below 0x20 could
    // only be a control sent raw, which the terminal would obey instead of showing.
    for (unsigned char c : shown) EXPECT_FALSE(c < 0x20 || c == 0x7F) << int(c);
    EXPECT_EQ(out.find('\a'), std::string::npos);
    EXPECT_EQ(out.find('\r'), std::string::npos);
    EXPECT_EQ(out.find('\n'), std::string::npos);
    EXPECT_EQ(out.find('\b'), std::string::npos);
    // The only ESC bytes are the renderer's own sequences, one per position or colour change.
    EXPECT_EQ(count(out, "\x1b"), count(out, "\x1b["));
}

TEST_F(TerminalRender, ConsecutiveCellsNeedNoRepeatedSequences) {
    screen_.set_colors(15, 4);
    screen_.locate(2, 3);
    screen_.write("Ho");
    screen_.write("la");
    // The cells so far fill columns 3 to 6, so the output already stands at column 7 and this call
    // needs no sequence of its own.
    screen_.locate(2, 7);
    screen_.write("!");
    std::string out = output();
    EXPECT_NE(out.find("\x1b[2;3H\x1b[0;97;41mHola!"), std::string::npos);
    EXPECT_EQ(count(out, "\x1b[0;"), 1u);
    EXPECT_EQ(count(out, "\x1b[2;"), 1u);
}

// fresh() separates the steps, so each check sees only the bytes that its own step caused.
TEST_F(TerminalRender, CursorVisibilityShapeAndPosition) {
    screen_.locate(7, 1);
    screen_.write(std::string(80, '-'));
    screen_.show_cursor(false);
    std::string out = fresh();
    // A filled line leaves the cursor on column 80 until the next write.
    EXPECT_NE(out.find("\x1b[7;80H"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);

    screen_.set_cursor_shape(CursorShape::block);
    screen_.locate(9, 9);  // a position makes the cursor visible
    out = fresh();
    EXPECT_NE(out.find("\x1b[1 q"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos);
    EXPECT_NE(out.find("\x1b[9;9H"), std::string::npos);

    screen_.set_cursor_shape(CursorShape::underline);
    // The comparison is exact: a change of shape must not bring the position or visibility along
    // again.
    EXPECT_EQ(fresh(), "\x1b[3 q");
    screen_.locate(9, 9);
    EXPECT_EQ(fresh(), "");  // nothing changed, nothing sent
}

TEST_F(TerminalRender, ScrollUsesTheRegionMarginsAndRedrawsTheNewRow) {
    screen_.set_colors(14, 1);
    screen_.locate(24, 1);
    // The cursor is on the last row of the region, so ending the line scrolls it.
    screen_.line_end();
    screen_.set_scroll_region(6, 21);
    screen_.locate(21, 1);
    screen_.line_end();
    std::string out = output();
    // Margins are set, the cursor goes to the bottom row, ESC D moves the region up, and the
    // margins are cleared again. The literal is split before the D because D is a hex digit and
    // would become part of the escape.
    auto first = out.find("\x1b[1;24r\x1b[24;1H\x1b" "D\x1b[r");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find("\x1b[24;1H\x1b[0;93;44m" + std::string(80, ' '), first), std::string::npos);
    auto second = out.find("\x1b[6;21r\x1b[21;1H\x1b" "D\x1b[r");
    ASSERT_NE(second, std::string::npos);
    // No colour sequence stands before these blanks: the colours are still those of the first new
    // row.
    EXPECT_NE(out.find("\x1b[21;1H" + std::string(80, ' '), second), std::string::npos);
}

TEST_F(TerminalRender, RestoreRepaintsAll2000Cells) {
    ScreenCells cells;
    // Attribute 0x1F is background 1 and foreground 15, which go out as 44 and 97.
    cells.fill(Cell{'X', 0x1F});
    screen_.restore(cells);
    std::string out = output();
    EXPECT_EQ(count(out, "X"), 2000u);
    EXPECT_NE(out.find("\x1b[1;1H\x1b[0;97;44m" + std::string(80, 'X')), std::string::npos);
    // Rows 2 to 25 carry a position but no colours, as every cell has the same attribute as row 1.
    for (int r = 2; r <= 25; ++r)
        EXPECT_NE(out.find("\x1b[" + std::to_string(r) + ";1H" + std::string(80, 'X')), std::string::npos) << r;
}

TEST_F(TerminalRender, CellsWrittenAgainUnchangedSendNothing) {
    screen_.set_colors(15, 1);
    screen_.locate(2, 3);
    screen_.write("Hola");
    ASSERT_EQ(shown_text(fresh()), "Hola");
    screen_.locate(2, 3);
    screen_.write("Hola");
    // Only the glyphs are compared, not the raw bytes, so a cursor movement would still be
    // allowed.
    EXPECT_EQ(shown_text(fresh()), "");
    // The same glyphs in other colours are a change.
    screen_.set_colors(14, 1);
    screen_.locate(2, 3);
    screen_.write("Hola");
    EXPECT_EQ(shown_text(fresh()), "Hola");
}

// A progress figure rewritten for every record: only the cells whose glyph changed go out.
TEST_F(TerminalRender, ProgressFigureSendsOnlyItsChangedDigits) {
    // Cells are compared column by column. From "  9.99%" to " 10.00%" the second, third, fifth
    // and sixth change and give "1000", while the point and the percent sign stay. From "100.00%"
    // to "  0.00%" only the first two change, into blanks.
    struct Case { const char* before; const char* after; const char* sent; } cases[] = {
        {"  1.23%", "  1.27%", "7"},
        {"  9.99%", " 10.00%", "1000"},
        {" 10.00%", " 10.00%", ""},
        {"100.00%", "  0.00%", "  "},
    };
    for (const auto& c : cases) {
        screen_.locate(20, 68);
        screen_.write(c.before);
        // Takes the first drawing out of the way, so that the next fresh() holds only the update.
        fresh();
        screen_.locate(20, 68);
        screen_.write(c.after);
        EXPECT_EQ(shown_text(fresh()), c.sent) << c.before << " -> " << c.after;
    }
}

// After a child the terminal shows what the child left: every cell written goes out, the
// cells not written are left alone.
TEST_F(TerminalRender, AfterAChildEveryWrittenCellGoesOutAndNoOther) {
    terminal_->enter();
    screen_.locate(5, 10);
    screen_.write("MENU");
    screen_.locate(6, 10);
    screen_.write("ITEM");
    fresh();
    terminal_->suspend();
    // From here on the renderer may not rely on what it sent earlier. If it did, MENU would look
    // unchanged and stay unsent, although the child may have drawn over it.
    terminal_->resume();
    fresh();
    screen_.locate(5, 10);
    screen_.write("MENU");
    EXPECT_EQ(shown_text(fresh()), "MENU");
    screen_.locate(5, 10);
    screen_.write("MENU");
    EXPECT_EQ(shown_text(fresh()), "");
    terminal_->leave();
}

// A line written on the last row of the region, then scrolled up: the terminal's own scroll
// moves it, so the rows above are not sent again.
TEST_F(TerminalRender, ScrollMovesTheShownRowsInsteadOfSendingThem) {
    screen_.locate(23, 1);
    screen_.write("ARRIBA");
    screen_.locate(24, 1);
    screen_.write("ABAJO");
    fresh();
    // The cursor is on row 24, the last of the region, so this scrolls: ABAJO moves to row 23 and
    // ARRIBA to row 22, and only the new blank row has to be sent.
    screen_.line_end();
    std::string out = fresh();
    EXPECT_NE(out.find("\x1b[1;24r\x1b[24;1H\x1b" "D\x1b[r"), std::string::npos);
    EXPECT_EQ(shown_text(out), std::string(80, ' '));
    // What scrolled up is known: written again unchanged at its new row, it is not sent.
    screen_.locate(23, 1);
    screen_.write("ABAJO");
    screen_.locate(22, 1);
    screen_.write("ARRIBA");
    EXPECT_EQ(shown_text(fresh()), "");
}

// A byte 7 written as text is shown as a glyph, so the sound needs this separate call.
TEST_F(TerminalRender, BellIsTheBellCharacter) {
    screen_.bell();
    EXPECT_EQ(count(output(), "\a"), 1u);
}

TEST_F(TerminalRender, OutputReachesTheTerminalWhileWorkRunsWithoutAFlush) {
    screen_.locate(1, 1);
    screen_.write("progreso");
    // No flush: the renderer sends the buffer on its own within its interval.
    std::string out;
    // The file is read directly because output() would flush and hide a missing background send.
    // The loop gives up after 500 waits of 10 ms, about five seconds.
    for (int i = 0; i < 500 && out.find("progreso") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        out = capture_.bytes();
    }
    EXPECT_NE(out.find("progreso"), std::string::npos);
}

TEST(TerminalLinuxConsole, CursorShapeUsesTheConsoleSequence) {
    const char* term = std::getenv("TERM");
    std::string saved = term ? term : "";
    ::setenv("TERM", "linux", 1);
    Capture capture;
    {
        // The inner block ends the screen first and then the terminal, both before TERM is
        // restored and the bytes are read.
        Terminal terminal(-1, capture.fd());
        TextScreen screen(&terminal);
        screen.set_cursor_shape(CursorShape::block);
        screen.flush();
        screen.set_cursor_shape(CursorShape::underline);
        screen.flush();
    }
    if (saved.empty()) ::unsetenv("TERM");
    else ::setenv("TERM", saved.c_str(), 1);
    std::string out = capture.bytes();
    EXPECT_NE(out.find("\x1b[?6c"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?2c"), std::string::npos);
    // The shape sequences of the xterm tests end in " q"; none of them may reach this console.
    EXPECT_EQ(out.find(" q"), std::string::npos);
}

// --- keyboard -------------------------------------------------------------------------------

class PipeKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(fds_), 0);
        terminal_ = std::make_unique<Terminal>(fds_[0], capture_.fd());
        keyboard_ = std::make_unique<TerminalKeyboard>(*terminal_);
    }
    void TearDown() override {
        // The keyboard was built on the terminal by reference, so it goes first.
        keyboard_.reset();
        terminal_.reset();
        ::close(fds_[0]);
        // A test that closes the writing end itself sets it to -1, which keeps it from being
        // closed twice.
        if (fds_[1] >= 0) ::close(fds_[1]);
    }
    void type(const std::string& bytes) { ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    int fds_[2] = {-1, -1};
    Capture capture_;
    std::unique_ptr<Terminal> terminal_;
    std::unique_ptr<TerminalKeyboard> keyboard_;
};

TEST_F(PipeKeyboard, WaitAndPollDecodeTheBytes) {
    EXPECT_EQ(keyboard_->poll(), std::nullopt);
    // Five keys in one write: the arrow sequence is one key, the two UTF-8 bytes of ñ become the
    // single code 0xA4, Enter stays 13, 0x7F turns into backspace 8, and ESC [21~ is F10. wait()
    // and poll() take turns on the same queue and must keep its order.
    type("\x1b[Añ\r\x7f\x1b[21~");
    EXPECT_EQ(keyboard_->wait(), Key::extended(scan::UP));
    EXPECT_EQ(keyboard_->poll(), Key::character(0xA4));
    EXPECT_EQ(keyboard_->wait(), Key::character(13));
    EXPECT_EQ(keyboard_->wait(), Key::character(8));
    EXPECT_EQ(keyboard_->wait(), Key::extended(scan::F10));
    EXPECT_EQ(keyboard_->poll(), std::nullopt);
}

TEST_F(PipeKeyboard, LoneEscArrivesAfterItsTimeOut) {
    // A single ESC may also be the start of a sequence, so it can count as a key only once nothing
    // has followed it for a while.
    type("\x1b");
    EXPECT_EQ(keyboard_->wait(), Key::character(27));
}

TEST_F(PipeKeyboard, SoftKeysTurnF8ToF10Into1To3) {
    type("\x1b[19~");
    EXPECT_EQ(keyboard_->wait(), Key::extended(scan::F8));
    // The same bytes now give other keys: F8, F9 and F10 arrive as the characters 1, 2 and 3.
    keyboard_->assign_soft_keys();
    type("\x1b[19~\x1b[20~\x1b[21~");
    EXPECT_EQ(keyboard_->wait(), Key::character(1));
    EXPECT_EQ(keyboard_->wait(), Key::character(2));
    EXPECT_EQ(keyboard_->wait(), Key::character(3));
}

// check_stop() looks at what has been typed without using it up: the a is still there for wait().
// The Ctrl-C must be noticed although an unread b stands before it.
TEST_F(PipeKeyboard, CtrlCTypedWhileNoKeyIsReadStopsAndOtherKeysWait) {
    type("a");
    keyboard_->check_stop();
    EXPECT_EQ(keyboard_->wait(), Key::character('a'));
    type("b\x03");
    EXPECT_THROW(keyboard_->check_stop(), ProgramStop);
}

// The euro sign has no place in code page 437. wait() passes over it silently and returns the next
// key, while wait_or_refused() reports it, so a caller can react.
TEST_F(PipeKeyboard, CharacterWithoutACodeIsRefusedOnlyForWhoAsks) {
    type("€a");
    EXPECT_EQ(keyboard_->wait(), Key::character('a'));
    type("€b");
    EXPECT_EQ(keyboard_->wait_or_refused(), Key::refused());
    EXPECT_EQ(keyboard_->wait_or_refused(), Key::character('b'));
}

TEST_F(PipeKeyboard, EndOfInputIsADeviceErrorInsteadOfAHang) {
    type("a");
    ::close(fds_[1]);
    fds_[1] = -1;
    // What was typed before the input closed is still delivered; the error comes with the next
    // wait.
    EXPECT_EQ(keyboard_->wait(), Key::character('a'));
    try {
        keyboard_->wait();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::DEVICE_IO_ERROR);
    }
}

// The look at the keyboard for each record is spaced out, but a key typed is still found by
// the polls that follow.
TEST_F(PipeKeyboard, KeyTypedBetweenPollsIsFound) {
    // Many empty polls come first, so the key arrives while looks at the input are already being
    // spaced out.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(keyboard_->poll(), std::nullopt);
    type("P");
    std::optional<Key> got;
    // The deadline turns a key that is not found into a failed comparison instead of an endless
    // loop.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < give_up) got = keyboard_->poll();
    EXPECT_EQ(got, Key::character('P'));
    EXPECT_EQ(keyboard_->poll(), std::nullopt);
}

TEST_F(PipeKeyboard, WaitFlushesTheScreenFirst) {
    TextScreen screen(terminal_.get());
    screen.locate(1, 1);
    screen.write("Pulse una tecla");
    // The key is there before wait() is called, so it need not block, and the prompt must have
    // gone out all the same.
    type("x");
    keyboard_->wait();
    EXPECT_NE(capture_.bytes().find("Pulse una tecla"), std::string::npos);
}

// --- the real terminal: size, raw mode and the ways out -------------------------------------

struct Pty {
    Pty(int cols = 80, int rows = 25) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        // A failed openpty leaves both at -1, which the tests check before they go on and the
        // destructor respects.
        if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) master = slave = -1;
        if (master >= 0) ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    // Collects output until nothing new has come for 200 ms, so each call takes at least that long
    // unless the terminal reports an error or its end.
    std::string drain() {
        std::string out;
        char buf[4096];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) break;
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    // The modes belong to the terminal and not to a descriptor, so this also sees changes made by
    // a forked child.
    termios mode() const {
        termios t{};
        ::tcgetattr(slave, &t);
        return t;
    }
    int master = -1, slave = -1;
};

// Without ISIG Ctrl-C arrives as byte 3, without ICRNL Enter stays 13, and without IXON Ctrl-S and
// Ctrl-Q are ordinary keys. This is not the opposite of is_cooked(): a terminal restored only in
// part satisfies neither.
bool is_raw(const termios& t) {
    return !(t.c_lflag & (ECHO | ICANON | ISIG)) && !(t.c_iflag & (IXON | ICRNL));
}
bool is_cooked(const termios& t) {
    return (t.c_lflag & ECHO) && (t.c_lflag & ICANON) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL);
}

TEST(TerminalSize, SmallerThan80x25IsRefusedWithAMessage) {
    struct Case {
        int cols, rows;
        bool ok;
    };
    // Both limits are inclusive and each must hold on its own: 79 columns fail with enough rows,
    // and 24 rows fail with enough columns.
    const Case cases[] = {{80, 25, true}, {132, 43, true}, {79, 25, false}, {80, 24, false}, {40, 12, false}};
    for (const auto& c : cases) {
        Pty pty(c.cols, c.rows);
        ASSERT_GE(pty.master, 0);
        std::string message;
        EXPECT_EQ(Terminal::size_ok(pty.slave, message), c.ok) << c.cols << "x" << c.rows;
        if (!c.ok) {
            EXPECT_EQ(message, "La terminal debe tener al menos 80 columnas y 25 filas (tiene " +
                                   std::to_string(c.cols) + " x " + std::to_string(c.rows) + ").");
        }
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string message;
    EXPECT_TRUE(Terminal::size_ok(fds[1], message));  // tests and pipes have no size
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(TerminalMode, EnterIsRawAndLeavePutsEverythingBack) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    // leave() can only be shown to bring back cooked mode if the terminal was in it before
    // enter().
    ASSERT_TRUE(is_cooked(pty.mode()));
    Terminal terminal(pty.slave, pty.slave);
    TextScreen screen(&terminal);
    terminal.enter();
    EXPECT_TRUE(is_raw(pty.mode()));
    screen.set_colors(30, 1);
    screen.show_cursor(false);
    screen.set_cursor_shape(CursorShape::block);
    screen.write("x");
    screen.flush();

    terminal.suspend();  // around a child start
    EXPECT_TRUE(is_cooked(pty.mode()));
    // Reading here also empties the terminal, so the drain after leave() holds only what resume()
    // and leave() sent.
    std::string out = pty.drain();
    EXPECT_NE(out.find("\x1b[0m"), std::string::npos);
    EXPECT_NE(out.rfind("\x1b[?25h"), std::string::npos);
    terminal.resume();
    EXPECT_TRUE(is_raw(pty.mode()));

    terminal.leave();
    EXPECT_TRUE(is_cooked(pty.mode()));
    out = pty.drain();
    // The parts must stand together in this order: plain colours, visible cursor, the default
    // cursor shape and automatic line wrap on.
    auto reset = out.rfind("\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h");
    EXPECT_NE(reset, std::string::npos);
}

TEST(TerminalMode, EveryWayOutRestoresTheTerminal) {
    enum Way { term_signal, hangup, terminate, normal_exit };
    const Way ways[] = {term_signal, hangup, terminate, normal_exit};
    for (Way way : ways) {
        // Each way gets a terminal of its own, so a mode left behind by one child cannot affect
        // the next. The parent keeps the slave side open, and mode and output can still be read
        // after the child is gone.
        Pty pty;
        ASSERT_GE(pty.master, 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Kept reachable: exit() does not run its destructor, and a leak check must not
            // mistake it for a leak.
            static Terminal* terminal = new Terminal(pty.slave, pty.slave);
            terminal->enter();
            switch (way) {
                case term_signal: ::raise(SIGTERM); break;
                case hangup: ::raise(SIGHUP); break;
                case terminate: std::terminate();
                case normal_exit: std::exit(0);
            }
            ::_exit(99);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Restoring the terminal must not hide how the process ended: the parent still has to see
        // the original signal, and std::terminate must end in SIGABRT. A child that got past its
        // switch would exit with 99 and fail whichever case applies.
        switch (way) {
            case term_signal: EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM); break;
            case hangup: EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP); break;
            case terminate: EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT); break;
            case normal_exit: EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0); break;
        }
        EXPECT_TRUE(is_cooked(pty.mode())) << way;
        EXPECT_NE(pty.drain().find("\x1b[0m\x1b[?25h"), std::string::npos) << way;
    }
}

}  // namespace
}  // namespace zevra
