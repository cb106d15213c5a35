// The terminal a program leaves behind: after a crash, and after a child that left its own
// modes on. Seen from the shell that started the program, as a user would see it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "demo_installation.h"

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

// The program that `shell` started, once it runs.
pid_t child_of(pid_t shell) {
    for (int tries = 0; tries < 200; ++tries) {
        std::ifstream in("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
        pid_t pid = 0;
        if (in >> pid && pid > 0) return pid;
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// The soft and hard limits of core files of a running process, as /proc shows them.
std::string core_limits(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Max core file size", 0) == 0) {
            std::istringstream fields(line.substr(18));
            std::string soft, hard;
            fields >> soft >> hard;
            return soft + " " + hard;
        }
    return "?";
}

// The row where the shell's 85 zeros after the program begin, 0 when none shows.
int row_of_zeros(const PtySession& s) {
    for (int r = 1; r <= 25; ++r)
        if (s.row_text(r) == std::string(80, '0')) return r;
    return 0;
}

class FatalSignal : public ::testing::TestWithParam<int> {};

TEST_P(FatalSignal, LeavesTheTerminalAsTheProgramFoundIt) {
    const int sig = GetParam();
    TempRoot t;
    t.install_programs({"TOLZVR"});
    // After the program, the shell writes 85 zeros from column 1: with line wrap back on they
    // take one row and five columns of the next, in the terminal's own colours.
    auto s = PtySession::start("/bin/sh", {"-c", "./TOLZVR; printf '\\r\\n%085d\\r\\n' 0"}, t.environment(),
                               t.program_dir());
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    pid_t program = child_of(s->pid());
    ASSERT_GT(program, 0);
    // Its memory holds the keys: no core file of it is ever written.
    EXPECT_EQ(core_limits(program), "0 0");
    ASSERT_EQ(::kill(program, sig), 0);
    auto status = s->wait_exit();
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_TRUE(s->modes_as_at_start()) << strsignal(sig);
    int row = row_of_zeros(*s);
    ASSERT_GT(row, 0) << s->dump();
    ASSERT_LT(row, 25) << s->dump();
    EXPECT_EQ(s->row_text(row + 1, 1, 6), "00000 ") << s->dump();
    for (int col : {1, 80}) {
        ScreenCell c = s->cell(row, col);
        EXPECT_EQ(c.fg, -1) << strsignal(sig);
        EXPECT_EQ(c.bg, -1) << strsignal(sig);
        EXPECT_FALSE(c.blink);
    }
}

INSTANTIATE_TEST_SUITE_P(Crashes, FatalSignal, ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT));

#ifdef ZEVRA_SETUP_PATH

// A POS audit that leaves the alternate screen, a scroll region of rows 5 to 10, origin mode and
// reverse red on: the operations menu comes back whole, and the shell after it scrolls the
// whole screen again.
TEST(ChildLeftovers, AreResetBeforeTheCallerDrawsAgain) {
    DemoInstallation demo("RESTAURANTE LA PRUEBA", true);
    fs::path audit = demo.root / "POS" / "CHKCTA";
    fs::remove(audit);
    std::ofstream(audit) << "#!/bin/sh\nprintf '\\033[?1049h\\033[5;10r\\033[?6h\\033[7;31mAUDITORIA'\n";
    fs::permissions(audit, fs::perms::owner_all);
    std::map<std::string, std::string> env = {{"ZEVRA_ROOT", demo.root.string()},
                                              {"ZEVRA_CLOCK", "2026-12-24 22:30:00"}};
    auto s = PtySession::start(
        "/bin/sh", {"-c", "./OPSZVR; i=0; while [ $i -lt 30 ]; do echo linea$i; i=$((i+1)); done"}, env,
        demo.root / "TOLZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(enter_operations_menu(*s));
    for (int i = 0; i < 8; ++i) s->send(keys::DOWN);
    ASSERT_TRUE(s->wait_for_text("Imprime auditoría de cuentas.")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    std::string before = s->dump();
    s->send(keys::F1);
    ASSERT_TRUE(s->wait_settled(500ms));
    EXPECT_FALSE(s->screen().alternate_screen());
    EXPECT_EQ(s->dump(), before);
    // Up to the first entry, and Up there ends the menu.
    for (int i = 0; i < 9; ++i) s->send(keys::UP);
    auto status = s->wait_exit();
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(s->screen().alternate_screen());
    EXPECT_TRUE(s->modes_as_at_start());
    EXPECT_EQ(s->row_text(24, 1, 7), "linea29") << s->dump();
    EXPECT_EQ(s->row_text(23, 1, 7), "linea28") << s->dump();
}

#endif

}  // namespace
}  // namespace zevra::e2e
