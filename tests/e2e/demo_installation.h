#pragma once
// An installation as the setup and demo-data tools lay it out (the README's demo), with a year
// of statistics up to the clock's day, for end-to-end tests of the installed programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "pty_session.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {

inline int run_command(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct DemoInstallation {
    explicit DemoInstallation(const std::string& company = "RESTAURANTE LA PRUEBA", bool pos_standins = false) {
        root = t.root() / "inst";
        EXPECT_EQ(run_command(std::string(ZEVRA_SETUP_PATH) + " " + root.string() + " --programs " +
                              built_program_dir().string() + " --company '" + company +
                              "' --access-key ZEVRA --manager-key JEFE1"
                              " --operations-key OPERA1 --accumulation-key ACUMULA >/dev/null"),
                  0);
        EXPECT_EQ(run_command(std::string(ZEVRA_DEMO_DATA_PATH) + " " + root.string() + " --until 2026-12-24"), 0);
        if (pos_standins)
            for (auto name : {"STACUM", "BAKZVR", "TOTLST2", "ORDLST2", "ACUMFIL2", "CHKCTA", "CHKCAJ", "CHKCAN", "CHKENS"})
                std::filesystem::copy_file(ZEVRA_POS_STANDIN_PATH, root / "POS" / name);
    }
    std::unique_ptr<PtySession> start(const std::string& program) const {
        std::map<std::string, std::string> env = {{"ZEVRA_ROOT", root.string()},
                                                  {"ZEVRA_CLOCK", "2026-12-24 22:30:00"}};
        return PtySession::start(root / "TOLZVR" / program, {}, env, root / "TOLZVR");
    }
    TempRoot t;
    std::filesystem::path root;
};

}  // namespace zevra::e2e

#endif
