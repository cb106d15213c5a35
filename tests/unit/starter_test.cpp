/*
 * Runs PosixStarter against a temporary installation and checks what it starts, what it passes on
 * and what it reports. The program started is mostly a recording program that leaves its
 * arguments, descriptors and process id in files of the program directory, which the tests read
 * back afterwards. The starter is driven directly or through the fixture's run(), which also
 * captures both output streams. A counting terminal takes the place of a real one, so its string
 * of events tells whether and in which order it was suspended and resumed. Tests that change the
 * environment or signal handling put it back at their end.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/command_words.h"
#include "platform/posix_starter.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;
using testing::TempInstallation;

// A file that does not open gives no lines, the same as an empty one, because getline fails at
// once.
std::vector<std::string> lines_of(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The arguments the recording program got, without argv[0].
std::vector<std::string> recorded_args(const fs::path& dir) {
    auto lines = lines_of(dir / "ARGS.OUT");
    // An absent ARGS.OUT gives an empty list, and erasing the first element of an empty vector is
    // undefined.
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

// Keeps the order of calls as letters: "SR" is one suspend followed by one resume, and an empty
// string means the terminal was not touched.
struct CountingTerminal : TerminalControl {
    void suspend() override { events += "S"; }
    void resume() override { events += "R"; }
    std::string events;
};

// The recording program installed as ROOT/POS/RECARGS, the POS side's directory.
struct StarterFixture : ::testing::Test {
    // Drive D is mapped to DATA under the root, so D:COPIA.QUE means ROOT/DATA/COPIA.QUE. Drives
    // without an entry here, such as E, are refused by COPY.
    StarterFixture() : paths(install.root(), {{'D', "DATA"}}), starter(paths, settings, &terminal) {
        fs::create_directories(install.root() / "POS");
        fs::create_directories(install.root() / "DATA");
        install_program(install.root() / "POS" / "RECARGS");
    }
    static void install_program(const fs::path& where) {
        fs::copy_file(ZEVRA_RECORD_ARGS, where, fs::copy_options::overwrite_existing);
        // The execute permission is set here and not left to the mode of the source; without it
        // the copy could not be started.
        fs::permissions(where, fs::perms::owner_all);
    }
    fs::path dir() const { return install.program_dir(); }
    // Both captures are fetched even when the caller wants neither, since gtest allows one capture
    // per stream at a time and the next run() would fail. The capture works on the descriptors, so
    // text printed by a started child is caught too.
    int run(const std::string& line, std::string* err = nullptr, std::string* out = nullptr) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int status = starter.run_command(line);
        std::string e = ::testing::internal::GetCapturedStderr();
        std::string o = ::testing::internal::GetCapturedStdout();
        if (err) *err = e;
        if (out) *out = o;
        return status;
    }

    // Members are built in this order whatever the initializer list says: paths needs the root of
    // install, and starter needs paths, settings and terminal.
    TempInstallation install;
    Settings settings;
    Paths paths;
    CountingTerminal terminal;
    PosixStarter starter;
};

// Quotes join with the text that touches them, so a"b c"d is the single word "ab cd". An empty
// pair of quotes is a word of its own, while blanks alone give none.
TEST(CommandWords, SplitsOnBlanksAndKeepsQuotedBlanks) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"COPY ORDER1.QUE ORDER9.QUE", {"COPY", "ORDER1.QUE", "ORDER9.QUE"}},
        {"TOTLST2 -F POS-B -Q ORDER1.QUE -RPT 01         ",
         {"TOTLST2", "-F", "POS-B", "-Q", "ORDER1.QUE", "-RPT", "01"}},
        {"  A\t B  ", {"A", "B"}},
        {"EDIT \"MI ARCHIVO.TXT\"", {"EDIT", "MI ARCHIVO.TXT"}},
        {"X \"\" Y", {"X", "", "Y"}},
        {"X a\"b c\"d", {"X", "ab cd"}},
        {"", {}},
        {"    ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_command_words(c.line), c.words) << c.line;
}

TEST_F(StarterFixture, ChildStartFindsBackslashNameAndPassesArgumentsWithCookedTerminal) {
    // The leading backslash stands for the installation root and case is ignored, so this finds
    // ROOT/POS/RECARGS. "A B" must arrive as one argument: start_child takes finished arguments
    // and does not split them.
    int status = starter.start_child("\\pos\\recargs", {"A B", "x"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(recorded_args(dir()), (std::vector<std::string>{"A B", "x"}));
    EXPECT_EQ(terminal.events, "SR");
}

TEST_F(StarterFixture, ChildExitStatusComesBack) {
    // Given EXIT and a number, the recording program ends with that number as its status.
    EXPECT_EQ(starter.start_child("RECARGS", {"EXIT", "3"}), 3);
}

TEST_F(StarterFixture, ExitStatusComesBackEvenWhenStartedWithChildSignalIgnored) {
    // Some supervisors start programs with SIGCHLD ignored; the system would then reap the
    // children itself and leave no status to wait for.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The disposition belongs to the whole process. Both statuses are kept in variables until the
    // old one is back, so that SIGCHLD is not left ignored for later tests.
    sigaction(SIGCHLD, &ignore, &old);
    int child = starter.start_child("RECARGS", {"EXIT", "3"});
    int command = run("RECARGS EXIT 0");
    sigaction(SIGCHLD, &old, nullptr);
    EXPECT_EQ(child, 3);
    EXPECT_EQ(command, 0);
}

// With no path setting the lookup falls back to POS. A setting replaces POS instead of adding to
// it: with "\OTRO", RECARGS is not found. Entries are separated by colons, count from the
// installation root with or without a backslash, and may name a directory that does not exist. A
// name with a drive or directory is looked for only there, so D:RECARGS fails although POS has a
// RECARGS.
TEST_F(StarterFixture, PlainNameIsLookedUpInCurrentDirectoryThenPathSetting) {
    fs::create_directories(install.root() / "OTRO");
    install_program(install.root() / "OTRO" / "SOLOOTRO");
    struct Case {
        std::string path_setting;
        std::string program;
        fs::path expected;  // empty: not found
    } cases[] = {
        {"", "RECARGS", install.root() / "POS" / "RECARGS"},
        {"", "recargs", install.root() / "POS" / "RECARGS"},
        {"", "SOLOOTRO", {}},
        {"\\OTRO", "SOLOOTRO", install.root() / "OTRO" / "SOLOOTRO"},
        {"OTRO", "SOLOOTRO", install.root() / "OTRO" / "SOLOOTRO"},
        {(install.root() / "NADA").string() + ":" + (install.root() / "OTRO").string(), "SOLOOTRO",
         install.root() / "OTRO" / "SOLOOTRO"},
        {"\\OTRO", "RECARGS", {}},
        {"", "D:RECARGS", {}},
        {"", "\\TOLZVR\\NOESTA", {}},
    };
    for (const auto& c : cases) {
        // The starter was built before this assignment, so find_program has to read the setting at
        // each call and not keep a copy from its construction.
        settings.path = c.path_setting;
        auto found = starter.find_program(c.program);
        if (c.expected.empty())
            EXPECT_FALSE(found) << c.program << " with path " << c.path_setting;
        else
            EXPECT_EQ(found.value_or(""), c.expected) << c.program << " with path " << c.path_setting;
    }
    // The current directory comes first.
    install_program(dir() / "RECARGS");
    // An empty setting makes the copy in POS reachable again. Two programs then fit the name, and
    // the one in the program directory must win.
    settings.path.clear();
    EXPECT_EQ(starter.find_program("RECARGS").value_or(""), dir() / "RECARGS");
}

// Both ways of starting have to settle whether the program can run before they suspend the
// terminal; six failed starts leave events empty. A file that is present but cannot be run counts
// as not found.
TEST_F(StarterFixture, MissingProgramIsError53BeforeTheTerminalIsTouched) {
    testing::write_file_bytes(dir() / "NOEXEC", "just data");  // there, but not a program
    for (std::string name : {"NOESTA", "\\TOLZVR\\NOESTA", "NOEXEC"}) {
        try {
            starter.start_child(name, {});
            ADD_FAILURE() << name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), errors::FILE_NOT_FOUND) << name;
        }
        try {
            // This runs in the test process itself, which works only because the lookup fails: a
            // transfer that succeeded would replace the test run.
            starter.transfer(name);
            ADD_FAILURE() << name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), errors::FILE_NOT_FOUND) << name;
        }
    }
    EXPECT_EQ(terminal.events, "");
}

TEST_F(StarterFixture, ChildGetsOnlyTheStandardDescriptors) {
    // A file of the caller stays open across the start, but the child does not inherit it,
    // even one opened without close-on-exec.
    int leaky = ::open((dir() / "ABIERTO.QUE").c_str(), O_RDWR | O_CREAT, 0666);
    // With a number below 3 the leak could not be told from a standard descriptor in FDS.OUT.
    ASSERT_GE(leaky, 3);
    ASSERT_EQ(starter.start_child("RECARGS", {}), 0);
    EXPECT_EQ(lines_of(dir() / "FDS.OUT"), (std::vector<std::string>{"0", "1", "2"}));
    // The write shows that the descriptor was closed for the child alone and still works in the
    // caller.
    EXPECT_EQ(::write(leaky, "x", 1), 1);
    ::close(leaky);
}

TEST_F(StarterFixture, TransferReplacesTheRunningProcess) {
    // fork copies whatever stdio still holds in its buffers; flushing first leaves nothing that
    // both processes could print.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // A transfer that works does not return. If it throws or returns, the child leaves with 99 and
    // must not fall back into the test code, which belongs to the parent.
    if (pid == 0) {
        try {
            starter.transfer("\\POS\\RECARGS");
        } catch (...) {
        }
        ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The recorded process id equals the one fork returned, so the program took over the same
    // process. A starter that ran it as a child and waited would leave another number here.
    EXPECT_EQ(lines_of(dir() / "PID.OUT"), std::vector<std::string>{std::to_string(pid)});
    EXPECT_EQ(recorded_args(dir()), std::vector<std::string>{});
}

// The line is split into words and handed over without a shell. "$(touch HECHO1)" therefore
// becomes two arguments, cut at the blank, and only the quotes around "x y" have a meaning.
TEST_F(StarterFixture, CommandArgumentsWithShellCharactersArePlainArguments) {
    std::string err;
    int status = run("RECARGS a;b $(touch HECHO1) `touch HECHO2` | tee HECHO3 && echo > HECHO4 \"x y\"", &err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(recorded_args(dir()),
              (std::vector<std::string>{"a;b", "$(touch", "HECHO1)", "`touch", "HECHO2`", "|", "tee",
                                        "HECHO3", "&&", "echo", ">", "HECHO4", "x y"}));
    // None of these files may exist: no substitution, pipe or redirection took place.
    for (auto name : {"HECHO1", "HECHO2", "HECHO3", "HECHO4"}) EXPECT_FALSE(fs::exists(dir() / name)) << name;
    EXPECT_EQ(terminal.events, "SR");
}

TEST_F(StarterFixture, CommandProgramStatusAndUnknownProgram) {
    EXPECT_EQ(run("RECARGS EXIT 4"), 4);
    std::string err;
    EXPECT_NE(run("TOTLST2 -F POS-B -Q ORDER1.QUE", &err), 0);
    EXPECT_NE(err.find("Comando o nombre de archivo incorrecto: TOTLST2"), std::string::npos) << err;
    // A semicolon does not end a command. The program name is the whole first word, "BORRAR;rm",
    // and that is what the message must repeat.
    EXPECT_NE(run("BORRAR;rm -rf x", &err), 0);
    EXPECT_NE(err.find("Comando o nombre de archivo incorrecto: BORRAR;rm"), std::string::npos) << err;
    // A line of blanks has no words, so there is nothing to start, and that counts as success.
    EXPECT_EQ(run("   "), 0);
}

TEST_F(StarterFixture, CopyCommand) {
    // The length 8 is given because the literal holds a zero byte, where a plain C string would
    // end. Line ends, 0x1A and 0xFF must also come through as they are, and 70008 bytes in all do
    // not fit in one block of 64 KiB.
    const std::string bytes = std::string("ORD\0\r\n\x1a\xff", 8) + std::string(70000, 'z');
    fs::create_directories(install.root() / "DDRIVE");
    struct Case {
        std::string command;
        fs::path target;          // where the bytes must be
        std::string old_target;   // bytes the target held before ("" none)
    } cases[] = {
        {"COPY ORDER1.QUE ORDER9.QUE", dir() / "ORDER9.QUE", ""},
        {"COPY ORDER1.QUE ORDER9.QUE", dir() / "ORDER9.QUE", "a longer old copy that must go entirely"},
        {"copy order1.que order9.que", dir() / "ORDER9.QUE", "old"},  // case lost on both sides
        {"COPY ORDER1.QUE \\DDRIVE", install.root() / "DDRIVE" / "ORDER1.QUE", ""},
        {"COPY C:ORDER1.QUE D:COPIA.QUE", install.root() / "DATA" / "COPIA.QUE", ""},
        {"COPY \\TOLZVR\\ORDER1.QUE C:\\DDRIVE\\X.QUE", install.root() / "DDRIVE" / "X.QUE", ""},
    };
    for (const auto& c : cases) {
        testing::write_file_bytes(dir() / "ORDER1.QUE", bytes);
        // Several cases share ORDER9.QUE, so what the previous one copied must go first, or it
        // would pass for the result of this one. Removing an absent file is no error.
        fs::remove(c.target);
        if (!c.old_target.empty()) testing::write_file_bytes(c.target, c.old_target);
        std::string out;
        EXPECT_EQ(run(c.command, nullptr, &out), 0) << c.command;
        EXPECT_EQ(testing::read_file_bytes(c.target), bytes) << c.command;
        EXPECT_EQ(testing::read_file_bytes(dir() / "ORDER1.QUE"), bytes) << c.command;
        EXPECT_NE(out.find("1 archivo(s) copiado(s)"), std::string::npos) << c.command;
    }
    // The lower-case command had to reuse the existing ORDER9.QUE and not create a second file
    // beside it.
    EXPECT_FALSE(fs::exists(dir() / "order9.que"));
}

// Each refusal gives a status other than 0 and names its cause on the error stream. ORDER9.QUE and
// order9.que are one file here, and opening it for writing would empty it before it was read.
TEST_F(StarterFixture, CopyFailuresSayWhyAndChangeNothing) {
    testing::write_file_bytes(dir() / "ORDER1.QUE", "bytes");
    testing::write_file_bytes(dir() / "ORDER9.QUE", "keep");
    struct Case {
        std::string command;
        std::string message;
    } cases[] = {
        {"COPY NOESTA.QUE ORDER9.QUE", "No se encuentra el archivo: NOESTA.QUE"},
        {"COPY ORDER1.QUE \\NODIR\\X.QUE", "No se encuentra la ruta de acceso: \\NODIR\\X.QUE"},
        {"COPY ORDER9.QUE order9.que", "no puede copiarse sobre sí mismo"},
        {"COPY ORDER1.QUE E:X.QUE", "unidad no válida"},
        {"COPY", "Falta un parámetro"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_NE(run(c.command, &err), 0) << c.command;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.command << ": " << err;
    }
    // Checked once after all cases: ORDER9.QUE was a target in the first case and both source and
    // target in the third.
    EXPECT_EQ(testing::read_file_bytes(dir() / "ORDER9.QUE"), "keep");
    EXPECT_EQ(testing::read_file_bytes(dir() / "ORDER1.QUE"), "bytes");
}

TEST_F(StarterFixture, DelCommand) {
    fs::create_directories(install.root() / "ORDERS");
    testing::write_file_bytes(dir() / "BACK-TH.ZIP", "z");
    testing::write_file_bytes(install.root() / "ORDERS" / "orde1224.que", "o");
    EXPECT_EQ(run("DEL BACK-TH.ZIP"), 0);
    EXPECT_FALSE(fs::exists(dir() / "BACK-TH.ZIP"));
    EXPECT_EQ(run("del \\orders\\ORDE1224.QUE"), 0);
    EXPECT_FALSE(fs::exists(install.root() / "ORDERS" / "orde1224.que"));

    std::string err;
    EXPECT_NE(run("DEL BACK-TH.ZIP", &err), 0);
    EXPECT_NE(err.find("No se encuentra el archivo: BACK-TH.ZIP"), std::string::npos) << err;
    // ORDERS is empty by now, since its only file was deleted above. A plain remove would succeed
    // on an empty directory, so DEL has to refuse directories itself.
    EXPECT_NE(run("DEL \\ORDERS", &err), 0);
    EXPECT_TRUE(fs::is_directory(install.root() / "ORDERS"));
    // Four commands, each with its own suspend and resume; the two that failed resumed the
    // terminal as well.
    EXPECT_EQ(terminal.events, "SRSRSRSR");
}

// The setting wins over both variables, and VISUAL wins over EDITOR; /bin/false marks the choices
// that must lose, as it would end with status 1. An editor command may bring its own arguments,
// and the file comes after them, as a full path with the name it has on disk: RPT01 becomes rpt01.
TEST_F(StarterFixture, EditStartsTheEditorWithTheFile) {
    testing::write_file_bytes(dir() / "rpt01", "report");
    const char* visual = std::getenv("VISUAL");
    const char* editor = std::getenv("EDITOR");
    // The texts are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the old pointers only tell whether a variable was set at all.
    std::string saved_visual = visual ? visual : "", saved_editor = editor ? editor : "";
    struct Case {
        const char* visual;
        const char* editor;
        std::string setting;
        std::vector<std::string> args;
    } cases[] = {
        {ZEVRA_RECORD_ARGS, "/bin/false", "", {(dir() / "rpt01").string()}},
        {nullptr, ZEVRA_RECORD_ARGS " -x", "", {"-x", (dir() / "rpt01").string()}},
        {nullptr, nullptr, std::string(ZEVRA_RECORD_ARGS) + " +1", {"+1", (dir() / "rpt01").string()}},
        {"/bin/false", "/bin/false", std::string(ZEVRA_RECORD_ARGS) + " +2", {"+2", (dir() / "rpt01").string()}},
    };
    for (const auto& c : cases) {
        c.visual ? ::setenv("VISUAL", c.visual, 1) : ::unsetenv("VISUAL");
        c.editor ? ::setenv("EDITOR", c.editor, 1) : ::unsetenv("EDITOR");
        settings.editor = c.setting;
        // Without this, a case whose editor did not run could pass on the arguments left by the
        // one before.
        fs::remove(dir() / "ARGS.OUT");
        EXPECT_EQ(run("EDIT RPT01"), 0);
        EXPECT_EQ(recorded_args(dir()), c.args);
    }
    visual ? ::setenv("VISUAL", saved_visual.c_str(), 1) : ::unsetenv("VISUAL");
    editor ? ::setenv("EDITOR", saved_editor.c_str(), 1) : ::unsetenv("EDITOR");
}

TEST_F(StarterFixture, WithNothingSetEditIsNanoWhereInstalledOtherwiseVi) {
    testing::write_file_bytes(dir() / "rpt01", "report");
    const char* visual = std::getenv("VISUAL");
    const char* editor = std::getenv("EDITOR");
    const char* path = std::getenv("PATH");
    std::string saved_visual = visual ? visual : "", saved_editor = editor ? editor : "", saved_path = path ? path : "";
    ::unsetenv("VISUAL");
    ::unsetenv("EDITOR");
    settings.editor.clear();
    // Both editors stand in as the recording program; which one ran is told by its name.
    const fs::path both = install.root() / "both", vi_only = install.root() / "vi-only";
    for (const auto& d : {both, vi_only}) fs::create_directories(d);
    install_program(both / "nano");
    install_program(both / "vi");
    install_program(vi_only / "vi");
    // PATH holds just one of the two directories during a case, so editors installed on the
    // machine cannot be picked. With both present nano must win; vi runs only where nano is
    // absent.
    struct Case { fs::path on_path; std::string ran; } cases[] = {{both, "nano"}, {vi_only, "vi"}};
    for (const auto& c : cases) {
        ::setenv("PATH", c.on_path.c_str(), 1);
        fs::remove(dir() / "ARGS.OUT");
        EXPECT_EQ(run("EDIT RPT01"), 0) << c.ran;
        // The first line is argv[0], which recorded_args() drops, so the file is read directly
        // here.
        auto lines = lines_of(dir() / "ARGS.OUT");
        ASSERT_FALSE(lines.empty()) << c.ran;
        EXPECT_EQ(fs::path(lines.front()).filename(), c.ran);
    }
    ::setenv("PATH", saved_path.c_str(), 1);
    visual ? ::setenv("VISUAL", saved_visual.c_str(), 1) : ::unsetenv("VISUAL");
    editor ? ::setenv("EDITOR", saved_editor.c_str(), 1) : ::unsetenv("EDITOR");
}

}  // namespace
}  // namespace zevra
