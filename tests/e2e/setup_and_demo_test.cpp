// The set-up as a new user meets it: zevra-setup from PREFIX/bin of a fresh install, with the
// keys asked without echo or read from a file, and its refusals; the demo generated on any day
// of the year, read back by the programs on the same clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "demo_installation.h"

#if defined(ZEVRA_SETUP_PATH) && defined(ZEVRA_CMAKE_COMMAND)

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

// Runs a shell command line; its standard output and error in `out`, its exit status returned.
int run_capture(const std::string& command, std::string& out) {
    // The command goes through the shell, so its arguments must already be quoted. In a pipeline
    // the redirection added here belongs to the last command, and so does the status returned. The
    // result is -1 when the pipe cannot be made or the shell was ended by a signal.
    out.clear();
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep blanks and $ from the shell; the path must not contain a single quote itself.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// One key per line, in the order in which the set-up asks for them: access, manager, operations,
// accumulation.
const char* const KEYS = "ZEVRA\nJEFE1\nOPERA1\nACUMULA\n";

// A fresh `cmake --install` of this build into a prefix of its own, once for the whole suite.
const fs::path& installed_prefix() {
    // Declared before prefix, whose initializer uses it, and static so that the installed files
    // last until the test program ends. The install runs at the first call; if it fails, that test
    // reports it and the later ones get the same path without another try.
    static TempRoot place;
    static fs::path prefix = [] {
        fs::path p = place.root() / "prefix";
        std::string out;
        int status = run_capture(std::string(ZEVRA_CMAKE_COMMAND) + " --install " + quoted(ZEVRA_BUILD_DIR) +
                                     " --prefix " + quoted(p),
                                 out);
        EXPECT_EQ(status, 0) << out;
        return p;
    }();
    return prefix;
}

struct SetupRun {
    int status;
    std::string out;
};

// args is pasted into a shell line, so callers quote it themselves. The keys file lives in a
// directory of its own that goes when the function returns, after the set-up has finished.
SetupRun installed_setup(const std::string& args, const std::string& keys = KEYS) {
    TempRoot scratch;
    fs::path keys_file = scratch.root() / "keys";
    // The temporary stream closes at the end of this statement, so the keys are on disk before the
    // set-up reads them.
    std::ofstream(keys_file) << keys;
    SetupRun r;
    r.status = run_capture(quoted(installed_prefix() / "bin" / "zevra-setup") + " " + args + " --keys-from " +
                               quoted(keys_file),
                           r.out);
    return r;
}

TEST(InstalledSetup, FromPrefixBinWithKeysFromAFileLaysOutAWorkingInstallation) {
    for (auto tool : {"zevra-setup", "zevra-demo-data", "BOXUP", "UNBOX"})
        EXPECT_TRUE(fs::exists(installed_prefix() / "bin" / tool)) << tool;
    TempRoot t;
    fs::path root = t.root() / "inst";
    auto r = installed_setup(quoted(root) + " --company 'CAFÉ AÑEJO'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(root / "TOLZVR" / "MNUZVR"));
    EXPECT_TRUE(fs::exists(root / "TOLZVR" / "PRMPLU.QUE"));
    // The gate of the new installation takes the access key read from the file.
    auto s = PtySession::start(root / "TOLZVR" / "TOLZVR", {}, {{"ZEVRA_ROOT", root.string()}}, root / "TOLZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    // No ENTER is sent: the key has five characters, the most the set-up allows for it.
    s->send("ZEVRA");
    EXPECT_TRUE(s->wait_for_text("CAFÉ AÑEJO")) << s->dump();
    EXPECT_TRUE(s->wait_for_text("2) Ventas por PLU")) << s->dump();
}

TEST(InstalledSetup, EachRefusalSaysWhat) {
    TempRoot t;
    const std::string root = quoted(t.root() / "inst");
    struct Case {
        const char* name;
        std::string args;
        std::string keys;
        std::vector<std::string> said;
    } cases[] = {
        {"key on the command line", root + " --access-key ZEVRA", KEYS, {"línea de órdenes", "--keys-from"}},
        {"company too long", root + " --company '" + std::string(36, 'X') + "'", KEYS, {"36 caracteres", "caben 35"}},
        {"company without CP437 letters", root + " --company 'CASA ÍNDIGO €'", KEYS, {"CP437", "Í €"}},
        {"printer of no known form", root + " --printer lpt1", KEYS,
         {"\"lpt1\"", "file:RUTA", "device:RUTA", "command:ORDEN"}},
        {"key of the wrong length", root, "ZEVRA\nJEFE1\nOPERA\nACUMULA\n",
         {"línea 3", "clave de operaciones", "exactamente 6"}},
        {"keys missing", root, "ZEVRA\n", {"línea 2", "clave del gerente"}},
    };
    // The cases share one target directory, so a refusal must also leave no PRMPLU.QUE there. If
    // one did, the check would fail for the cases after it too.
    for (const auto& c : cases) {
        auto r = installed_setup(c.args, c.keys);
        EXPECT_NE(r.status, 0) << c.name;
        for (const auto& text : c.said) EXPECT_NE(r.out.find(text), std::string::npos) << c.name << ": " << r.out;
        EXPECT_FALSE(fs::exists(t.root() / "inst" / "TOLZVR" / "PRMPLU.QUE")) << c.name;
    }
}

TEST(InstalledSetup, KeysAskedWithoutEchoAreCheckedAsTypedAndAskedAgain) {
    TempRoot t;
    fs::path root = t.root() / "inst";
    auto s = PtySession::start(installed_prefix() / "bin" / "zevra-setup", {root.string()}, {}, t.root());
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso a la estadística (1 a 5 caracteres):")) << s->dump();
    // Seven characters against a limit of five, to bring about the second question.
    s->send("TOOLONG\r");
    ASSERT_TRUE(s->wait_for_text("escríbala otra vez")) << s->dump();
    // The question's text was already on the screen from the first time, so waiting for it would
    // prove nothing; silence shows that the program is ready for the key.
    ASSERT_TRUE(s->wait_settled());
    s->send("ZEVRA\r");
    ASSERT_TRUE(s->wait_for_text("Clave del gerente")) << s->dump();
    s->send("JEFE1\r");
    ASSERT_TRUE(s->wait_for_text("Clave del menú de operaciones")) << s->dump();
    s->send("OPERA1\r");
    ASSERT_TRUE(s->wait_for_text("Clave de la acumulación")) << s->dump();
    s->send("ACUMULA\r");
    auto status = s->wait_exit(30s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0) << s->dump();
    // The rejected key is looked for as well as the four accepted ones.
    for (auto key : {"TOOLONG", "ZEVRA", "JEFE1", "OPERA1", "ACUMULA"})
        EXPECT_FALSE(s->screen().contains(key)) << key << "\n" << s->dump();
    EXPECT_TRUE(fs::exists(root / "TOLZVR" / "PRMPLU.QUE"));
}

// The demo as the user's clock makes it, read by the programs on that clock.
struct DatedDemo {
    // The checks are EXPECTs, so a failed step is reported and the object is still built; the test
    // then goes on and fails where it needs the data.
    DatedDemo(const std::string& clock) : clock(clock) {
        root = t.root() / "inst";
        std::string out;
        // The doubled backslashes reach the shell as \n, which printf turns into line ends, and
        // "--keys-from -" reads them from the pipe. The clock is set for the set-up alone, not for
        // printf.
        EXPECT_EQ(run_capture("printf '" + std::string("ZEVRA\\nJEFE1\\nOPERA1\\nACUMULA\\n") + "' | ZEVRA_CLOCK='" +
                                  clock + "' " + ZEVRA_SETUP_PATH + " " + quoted(root) + " --programs " +
                                  quoted(built_program_dir()) + " --keys-from -",
                              out),
                  0)
            << out;
        EXPECT_EQ(run_capture("ZEVRA_CLOCK='" + clock + "' " + ZEVRA_DEMO_DATA_PATH + " " + quoted(root), out), 0)
            << out;
    }
    // The session runs inside the directory owned by t, so it should be destroyed before this
    // object, as happens when it is declared after it.
    std::unique_ptr<PtySession> start(const std::string& program) const {
        return PtySession::start(root / "TOLZVR" / program, {},
                                 {{"ZEVRA_ROOT", root.string()}, {"ZEVRA_CLOCK", clock}}, root / "TOLZVR");
    }
    TempRoot t;
    fs::path root;
    std::string clock;
};

TEST(DatedDemo, BackupWarningCountsTheStampsAgeOnTheSameClock) {
    // Both clocks are four days after the stamp. From 28 December to 1 January the count crosses a
    // month and a year; from 11 to 15 September it stays within one month.
    struct Case { const char* clock; const char* stamp; } cases[] = {
        {"2027-01-01 09:00:00", "28-Dic-26"},
        {"2026-09-15 09:00:00", "11-Sep-26"},
    };
    for (const auto& c : cases) {
        DatedDemo demo(c.clock);
        auto s = demo.start("BKWZVR");
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->wait_for_text("ENTER para continuar")) << c.clock << "\n" << s->dump();
        EXPECT_NE(s->row_text(9).find("fué hace:    4 DIAS"), std::string::npos) << c.clock << "\n" << s->dump();
        // Columns 53 to 61 are nine characters, exactly the width of a date such as 28-Dic-26.
        EXPECT_EQ(s->row_text(14, 53, 61), c.stamp) << c.clock << "\n" << s->dump();
        s->send("\r");
        EXPECT_EQ(s->wait_exit(10s), 0);
    }
}

// On 1 January the last day with sales belongs to the year before: the report is dated 01-Ene-27
// but must show the sales of 31-Dic-26.
TEST(DatedDemo, OnNewYearsDayTheRankingsShowTheWholePreviousYear) {
    DatedDemo demo("2027-01-01 09:00:00");
    auto s = demo.start("PLUZVR");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->wait_exit(60s), 0) << s->dump();
    // No ZEVRA_PRINTER is passed, and a setting in the tester's own environment does not reach the
    // program, so the report is looked for in this file of the program directory.
    std::string printed = read_whole_file(demo.root / "TOLZVR" / "IMPRESOR.PRN");
    EXPECT_NE(printed.find("VENTAS DEL 31-Dic-26"), std::string::npos);
    EXPECT_NE(printed.find("FECHA: 01-Ene-27"), std::string::npos);
}

}  // namespace
}  // namespace zevra::e2e

#endif
