#pragma once
// The end-to-end harness: runs a real binary in an 80 x 25 pseudo-terminal, types keys into it
// and reads back what a terminal would show, through libvterm (a real terminal emulator).
//
//   TempRoot root;                                   // ROOT/TOLZVR, removed at the end
//   root.install_programs({"TOLZVR", "MNUZVR"});      // the built programs, linked in
//   root.write_file("PRMPLU.QUE", bytes);
//   auto s = PtySession::start(root.program("TOLZVR"), {}, root.environment(), root.program_dir());
//   ASSERT_TRUE(s->wait_for_text("Clave"));
//   s->send("12345" + std::string(keys::ENTER));
//   EXPECT_EQ(s->cell(23, 2).fg, 14);                 // PC colour numbers, as the programs set them
//   EXPECT_EQ(s->wait_exit(), 0);
//
// Rows and columns are 1-based, as everywhere in the system. Prefer wait_for_text over
// wait_settled where the program may think for a while without output (a report, a sort).
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

struct VTerm;

namespace zevra::e2e {

using namespace std::chrono_literals;

// The bytes an xterm sends for the PC's keys.
namespace keys {
inline constexpr std::string_view ENTER = "\r", ESC = "\x1b", BACKSPACE = "\x7f", TAB = "\t";
inline constexpr std::string_view UP = "\x1b[A", DOWN = "\x1b[B", RIGHT = "\x1b[C", LEFT = "\x1b[D";
inline constexpr std::string_view HOME = "\x1b[H", END = "\x1b[F", INS = "\x1b[2~", DEL = "\x1b[3~",
                                  PGUP = "\x1b[5~", PGDN = "\x1b[6~";
inline constexpr std::string_view F1 = "\x1bOP", F2 = "\x1bOQ", F3 = "\x1bOR", F4 = "\x1bOS",
                                  F5 = "\x1b[15~", F6 = "\x1b[17~", F7 = "\x1b[18~", F8 = "\x1b[19~",
                                  F9 = "\x1b[20~", F10 = "\x1b[21~";
}  // namespace keys

struct ScreenCell {
    std::string text;  // UTF-8 of the character; " " for a cell never written
    int fg = -1;       // PC colour number 0-15 (1 blue, 4 red, 14 yellow...); -1 terminal default
    int bg = -1;       // PC colour number 0-7; -1 terminal default
    bool blink = false;
};

struct CursorPosition {
    int row = 1, col = 1;
    bool operator==(const CursorPosition&) const = default;
};

// A libvterm terminal fed with bytes: the screen as a user would see it.
class VirtualScreen {
public:
    explicit VirtualScreen(int rows = 25, int cols = 80);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    void feed(std::string_view bytes);
    // UTF-8 text of the row's columns first..last, blanks included.
    std::string row_text(int row, int first_col = 1, int last_col = 80) const;
    ScreenCell cell(int row, int col) const;
    CursorPosition cursor() const;
    // True while the alternate screen (of full-screen programs) is shown.
    bool alternate_screen() const { return alternate_; }
    bool contains(std::string_view utf8) const;
    // All rows, numbered, for failure messages.
    std::string dump() const;

private:
    VTerm* vt_;
    int rows_, cols_;
    std::string pending_;
    bool alternate_ = false;
};

class PtySession {
public:
    // Starts `exe` with `args` in a new 80 x 25 pty, in `cwd` (empty: the current directory).
    // The environment is exactly `env`, plus TERM=xterm, PATH and the sanitizer options of
    // this process unless `env` sets them. Fails the calling test (returns nullptr) when the
    // pty cannot be made.
    static std::unique_ptr<PtySession> start(const std::filesystem::path& exe,
                                             const std::vector<std::string>& args,
                                             const std::map<std::string, std::string>& env,
                                             const std::filesystem::path& cwd = {});
    // A program still running is ended (SIGTERM, then SIGKILL).
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types bytes (see keys::). A lone ESC is followed by a pause longer than the program's
    // Esc time-out, so that the next key is not read as part of a sequence.
    void send(std::string_view bytes);
    // Types as much of the bytes as the terminal takes at once and reads what the program
    // wrote meanwhile, without waiting; returns how many bytes were typed (0 once it ended).
    std::size_t type_ahead(std::string_view bytes);
    // True once nothing arrived for `quiet`, or the program ended; false after `timeout`.
    bool wait_settled(std::chrono::milliseconds quiet = 200ms, std::chrono::milliseconds timeout = 10s);
    // True as soon as the text shows anywhere on the screen; false after `timeout`.
    bool wait_for_text(std::string_view utf8, std::chrono::milliseconds timeout = 10s);
    // The exit status once the program ended (128 + n when signal n ended it), nullopt on
    // time-out. All the output is read first.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = 10s);
    bool running();
    pid_t pid() const { return pid_; }
    // Gives the pty another size, as a user who resizes the window does (the program gets
    // SIGWINCH). The emulator keeps its 80 x 25.
    void resize(int rows, int cols);
    // True when the pty is in cooked mode (echo, line input, signals, CR to NL): how a
    // program must leave it.
    bool cooked_mode() const;
    // True when every mode of the pty (flags, control characters, speeds) is as a fresh pty
    // has it, as it was when the session started.
    bool modes_as_at_start() const;
    // From now on the answers to "where is the cursor" reach the program this late, as over
    // a slow remote line (0: at once, the default).
    void delay_cursor_answers(std::chrono::milliseconds delay) { answer_delay_ = delay; }

    const VirtualScreen& screen() const { return screen_; }
    std::string row_text(int row, int first_col = 1, int last_col = 80) const {
        return screen_.row_text(row, first_col, last_col);
    }
    ScreenCell cell(int row, int col) const { return screen_.cell(row, col); }
    CursorPosition cursor() const { return screen_.cursor(); }
    std::string dump() const { return screen_.dump(); }
    // Every byte the program wrote, escape sequences included.
    const std::string& output() const { return output_; }

private:
    PtySession(int master, pid_t pid);
    // Reads what is there, waiting up to `timeout`; false once the pty is closed.
    bool pump(std::chrono::milliseconds timeout);
    void reap(bool block);
    void answer_cursor_queries(std::string_view bytes);
    void send_due_answers();

    int master_;
    pid_t pid_;
    bool pty_open_ = true;
    std::optional<int> status_;
    std::chrono::steady_clock::time_point last_output_;
    std::string output_;
    std::string query_carry_;
    std::chrono::milliseconds answer_delay_{0};
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> delayed_answers_;
    VirtualScreen screen_;
};

// A temporary installation root with ROOT/TOLZVR (the program directory) and ROOT/POS,
// removed at the end.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path program_dir() const { return root_ / "TOLZVR"; }
    std::filesystem::path program(const std::string& name) const { return program_dir() / name; }
    // Links the built programs of the deliverables into the program directory.
    void install_programs(std::initializer_list<std::string> names) const;
    void write_file(const std::string& name, const std::string& bytes) const;
    std::string read_file(const std::string& name) const;
    // ZEVRA_ROOT and a fixed ZEVRA_CLOCK, for PtySession::start.
    std::map<std::string, std::string> environment(const std::string& clock = "2026-12-24 10:30:00") const;

private:
    std::filesystem::path root_;
};

// Where the build puts the deliverables (BUILD/root/TOLZVR).
std::filesystem::path built_program_dir();

}  // namespace zevra::e2e
