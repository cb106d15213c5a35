#pragma once
// An installation as the setup and demo-data tools lay it out (the README's demo), with a year
// of statistics up to the clock's day, for end-to-end tests of the installed programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "pty_session.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {

inline int run_command(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string read_whole_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// From the operations menu's key prompt to the statistics' main menu, as the operator goes:
// the operations key, down to SIST TOLZVR, F1, the access key. False (with the test failed)
// when a step does not show what it should.
// From the operations menu's key prompt to its first entry, with the operations key.
inline bool enter_operations_menu(PtySession& s) {
    if (!s.wait_for_text("Clave de acceso:") || !s.wait_settled()) return ADD_FAILURE() << s.dump(), false;
    s.send("OPERA1");
    if (!s.wait_for_text("Presionar F1 para copiar ORDER1.QUE a ORDER9.QUE.")) return ADD_FAILURE() << s.dump(), false;
    return true;
}

inline bool enter_statistics_from_operations(PtySession& s) {
    if (!enter_operations_menu(s)) return false;
    for (int i = 0; i < 13; ++i) s.send(keys::DOWN);
    if (!s.wait_for_text("F1=para iniciar.")) return ADD_FAILURE() << s.dump(), false;
    s.send(keys::F1);
    if (!s.wait_for_text("Clave de acceso:") || !s.wait_settled()) return ADD_FAILURE() << s.dump(), false;
    s.send("ZEVRA");
    if (!s.wait_for_text("2) Ventas por PLU") || !s.wait_settled()) return ADD_FAILURE() << s.dump(), false;
    return true;
}

struct DemoInstallation {
    explicit DemoInstallation(const std::string& company = "RESTAURANTE LA PRUEBA", bool pos_standins = false) {
        root = t.root() / "inst";
        EXPECT_EQ(run_command("printf 'ZEVRA\\nJEFE1\\nOPERA1\\nACUMULA\\n' | " + std::string(ZEVRA_SETUP_PATH) +
                              " " + root.string() + " --programs " + built_program_dir().string() +
                              " --company '" + company + "' --statistics-year 2026 --keys-from - >/dev/null"),
                  0);
        EXPECT_EQ(run_command(std::string(ZEVRA_DEMO_DATA_PATH) + " " + root.string() + " --today 2026-12-24"), 0);
        if (pos_standins)
            for (auto name : {"STACUM", "BAKZVR", "TOTLST2", "ORDLST2", "ACUMFIL2", "CHKCTA", "CHKCAJ", "CHKCAN", "CHKENS"})
                std::filesystem::copy_file(ZEVRA_POS_STANDIN_PATH, root / "POS" / name);
    }
    // The program in the installation's program directory, on the fixed clock; `extra` adds to
    // the environment (an editor, say).
    std::unique_ptr<PtySession> start(const std::string& program,
                                      const std::map<std::string, std::string>& extra = {}) const {
        std::map<std::string, std::string> env = {{"ZEVRA_ROOT", root.string()},
                                                  {"ZEVRA_CLOCK", "2026-12-24 22:30:00"}};
        env.insert(extra.begin(), extra.end());
        return PtySession::start(root / "TOLZVR" / program, {}, env, root / "TOLZVR");
    }
    TempRoot t;
    std::filesystem::path root;
};

}  // namespace zevra::e2e

#endif
