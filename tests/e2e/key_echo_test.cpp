// The harness proven on a small program: a frame and colours drawn on the text screen, and
// the code of every key typed into a real pty, read back through libvterm.
#include <gtest/gtest.h>

#include <csignal>

#include "pty_session.h"

namespace zevra::e2e {
namespace {

// Attributes off, cursor shown in the terminal's shape, line wrap on.
const std::string RESET = "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h";

class KeyEcho : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = PtySession::start(KEY_ECHO_PATH, {}, root_.environment(), root_.program_dir());
        ASSERT_TRUE(session_->wait_for_text("Eco de teclas")) << session_->dump();
        ASSERT_TRUE(session_->wait_settled());
    }

    TempRoot root_;
    std::unique_ptr<PtySession> session_;
};

TEST_F(KeyEcho, FrameAndColoursAsDrawn) {
    auto& s = *session_;
    std::string line;
    for (int i = 0; i < 78; ++i) line += "═";
    EXPECT_EQ(s.row_text(1), "╔" + line + "╗");
    EXPECT_EQ(s.row_text(2, 1, 1), "║");
    EXPECT_EQ(s.row_text(2, 80, 80), "║");
    EXPECT_EQ(s.row_text(3, 1, 1), "╚");
    EXPECT_EQ(s.row_text(2, 35, 47), "Eco de teclas");
    EXPECT_EQ(s.row_text(4, 2, 27), "Pulse teclas; «q» termina.");

    ScreenCell frame = s.cell(1, 1);
    EXPECT_EQ(frame.fg, 11);
    EXPECT_EQ(frame.bg, 1);
    ScreenCell title = s.cell(2, 35);
    EXPECT_EQ(title.text, "E");
    EXPECT_EQ(title.fg, 14);
    EXPECT_EQ(title.bg, 1);
    EXPECT_FALSE(title.blink);
    for (int fg = 0; fg < 16; ++fg) {
        ScreenCell digit = s.cell(5, 2 + fg);
        EXPECT_EQ(digit.fg, fg);
        EXPECT_EQ(digit.bg, fg == 0 ? 7 : 0);
    }
    ScreenCell blinking = s.cell(5, 20);
    EXPECT_EQ(blinking.text, "P");
    EXPECT_EQ(blinking.fg, 14);
    EXPECT_EQ(blinking.bg, 4);
    EXPECT_TRUE(blinking.blink);
    // Cells the program never wrote keep the terminal's own colours.
    EXPECT_EQ(s.cell(12, 40).fg, -1);
}

TEST_F(KeyEcho, EveryKeyArrivesWithItsPcCode) {
    struct Typed {
        std::string bytes;
        std::string echo;
    };
    const Typed typed[] = {
        {std::string(keys::UP), "0 72"},    {std::string(keys::DOWN), "0 80"},
        {std::string(keys::LEFT), "0 75"},  {std::string(keys::RIGHT), "0 77"},
        {std::string(keys::HOME), "0 71"},  {std::string(keys::END), "0 79"},
        {std::string(keys::INS), "0 82"},   {std::string(keys::DEL), "0 83"},
        {std::string(keys::PGUP), "0 73"},  {std::string(keys::PGDN), "0 81"},
        {std::string(keys::F1), "0 59"},    {std::string(keys::F5), "0 63"},
        {std::string(keys::F10), "0 68"},   {std::string(keys::ESC), "27"},
        {std::string(keys::ENTER), "13"},   {std::string(keys::BACKSPACE), "8"},
        {"ñ", "164 ñ"},                     {"Ñ", "165 Ñ"},
        {"á", "160 á"},                     {"\x01", "1"},
        {"\x1bOA", "0 72"},                 {"\x1b[[A", "0 59"},
        {"\x1b[1~", "0 71"},
        // an unknown sequence is dropped; the key after it is read as typed
        {"\x1b[99~x", "120 x"},
    };
    int count = 0;
    for (const auto& t : typed) {
        session_->send(t.bytes);
        ASSERT_TRUE(session_->wait_for_text("Ultima: " + t.echo + " ")) << t.echo << "\n" << session_->dump();
        ++count;
        // The log is rows 6-21; once full, each line end scrolls it and the new line is on 20.
        int row = count <= 15 ? 5 + count : 20;
        EXPECT_TRUE(session_->row_text(row).starts_with("Tecla: " + t.echo + " ")) << row << "\n" << session_->dump();
        if (count == 1) {
            EXPECT_EQ(session_->cursor(), (CursorPosition{25, 1 + 8 + 4 + 60}));  // after the text of row 25
        }
    }
    // The scrolling stayed inside its region: the frame above and row 25 below are intact.
    EXPECT_EQ(session_->row_text(2, 35, 47), "Eco de teclas");
    EXPECT_EQ(session_->row_text(5, 20, 27), "PARPADEO");
    EXPECT_EQ(session_->row_text(21), std::string(80, ' '));
    EXPECT_EQ(session_->row_text(25, 1, 13), "Ultima: 120 x");
    EXPECT_EQ(session_->row_text(19, 1, 11), "Tecla: 0 71");

    session_->send("q");
    EXPECT_EQ(session_->wait_exit(), 0);
    EXPECT_TRUE(session_->cooked_mode());
    EXPECT_TRUE(session_->output().ends_with(RESET)) << "the terminal is put back last";
}

TEST_F(KeyEcho, TerminatedProgramPutsTheTerminalBack) {
    session_->send(keys::UP);
    ASSERT_TRUE(session_->wait_for_text("Ultima: 0 72"));
    EXPECT_FALSE(session_->cooked_mode());
    ::kill(session_->pid(), SIGTERM);
    EXPECT_EQ(session_->wait_exit(), 128 + SIGTERM);
    EXPECT_TRUE(session_->cooked_mode());
    EXPECT_TRUE(session_->output().ends_with(RESET));
}

TEST_F(KeyEcho, ScreenIsDrawnAgainAfterTheWindowWasResized) {
    // Made smaller and back to 80 x 25, a terminal may have cut or moved what it showed: what
    // the program sends from then on must bring back the whole screen by itself, so it is
    // read into an emulator that has seen nothing before.
    session_->resize(20, 60);
    ASSERT_TRUE(session_->wait_settled());
    const std::size_t before = session_->output().size();
    session_->resize(25, 80);
    ASSERT_TRUE(session_->wait_settled());
    VirtualScreen fresh;
    fresh.feed(std::string_view(session_->output()).substr(before));
    std::string line;
    for (int i = 0; i < 78; ++i) line += "═";
    EXPECT_EQ(fresh.row_text(1), "╔" + line + "╗") << fresh.dump();
    EXPECT_EQ(fresh.row_text(2, 35, 47), "Eco de teclas");
    EXPECT_EQ(fresh.row_text(4, 2, 27), "Pulse teclas; «q» termina.");
    EXPECT_EQ(fresh.cell(5, 20).fg, 14);
    EXPECT_TRUE(fresh.cell(5, 20).blink);
    EXPECT_EQ(fresh.cursor(), session_->cursor());
    // The program goes on reading keys as before.
    session_->send(keys::UP);
    EXPECT_TRUE(session_->wait_for_text("Ultima: 0 72")) << session_->dump();
}

TEST(KeyEchoSmallTerminal, RefusedWithAClearMessage) {
    TempRoot root;
    auto session = PtySession::start("/bin/sh", {"-c", "stty cols 60 rows 20 && exec \"$0\"", KEY_ECHO_PATH},
                                     root.environment(), root.program_dir());
    EXPECT_EQ(session->wait_exit(), 2);
    EXPECT_NE(session->output().find("La terminal debe tener al menos 80 columnas y 25 filas (tiene 60 x 20)."),
              std::string::npos)
        << session->output();
    EXPECT_EQ(session->output().find("Eco de teclas"), std::string::npos);
}

}  // namespace
}  // namespace zevra::e2e
