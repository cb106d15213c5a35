/*
 * Checks how Paths turns DOS-style names, with optional drive letters and backslashes, into host
 * paths, and which names it refuses. The tests create a TempInstallation first, then mostly build
 * a Paths on its root and compare resolve's result or the error number it throws. Names without a
 * leading backslash on the current drive land in the installation's program directory, the others
 * at the root or at the directory mapped to their drive. The last test covers finding the root
 * through the environment.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;
using testing::TempInstallation;

TEST(Paths, NamesAsTheProgramsWriteThem) {
    TempInstallation install;
    const fs::path root = install.root();
    const fs::path cwd = install.program_dir();
    // These must exist before resolve runs, because existing parts are matched on disk whatever
    // their case. "d:\SUB\X" finds Sub and gives Data/Sub/X, while X, which is not there, stays as
    // written.
    fs::create_directories(root / "POS");
    fs::create_directories(root / "Data" / "Sub");
    fs::create_directories(root / "backup");
    install.write_file("VTAPLU.QUE", "");
    // D has a relative target and E an absolute one, so the table covers both kinds of mapping.
    Paths paths(root, {{'D', "Data"}, {'E', (root / "backup").string()}});
    struct Case {
        std::string name;
        fs::path expected;
    } cases[] = {
        {"VTAPLU.QUE", cwd / "VTAPLU.QUE"},
        {"vtaplu.que", cwd / "VTAPLU.QUE"},             // found whatever the case
        {"NUEVO.QUE", cwd / "NUEVO.QUE"},               // a new file keeps the case written
        {"\\POS\\STACUM", root / "POS" / "STACUM"},
        {"\\pos\\STACUM", root / "POS" / "STACUM"},
        {"\\TOLZVR\\vtaplu.que", cwd / "VTAPLU.QUE"},
        {"\\", root},
        {"C:VTAPLU.QUE", cwd / "VTAPLU.QUE"},           // C is the current drive
        {"c:vtaplu.que", cwd / "VTAPLU.QUE"},
        {"C:\\POS\\X", root / "POS" / "X"},
        {"D:100VXP.QUE", root / "Data" / "100VXP.QUE"},  // a relative drive lies below ROOT
        {"d:\\SUB\\X", root / "Data" / "Sub" / "X"},
        {"E:BACK-TH.ZIP", root / "backup" / "BACK-TH.ZIP"},
        {"E:", root / "backup"},
        // Names built from record fields: they end at the first NUL, trailing blanks of a part
        // are no part of it.
        {std::string("FECHA\0\0\0\0", 9), cwd / "FECHA"},
        {"FECHA   ", cwd / "FECHA"},
        {"vtaplu.que  ", cwd / "VTAPLU.QUE"},
        {"\\POS  \\STACUM ", root / "POS" / "STACUM"},
    };
    for (const auto& c : cases) EXPECT_EQ(paths.resolve(c.name), c.expected) << c.name;
}

TEST(Paths, RefusedNames) {
    TempInstallation install;
    // Only D is mapped, so F and A have nowhere to go. The first three names fail earlier: nothing
    // is left of them once cut at the NUL and trimmed of blanks.
    Paths paths(install.root(), {{'D', "Data"}});
    struct Case {
        std::string name;
        int error;
    } cases[] = {
        {"", errors::BAD_FILE_NAME},
        {std::string("\0B", 2), errors::BAD_FILE_NAME},
        {"    ", errors::BAD_FILE_NAME},
        {"F:VTAPLU.QUE", errors::DEVICE_UNAVAILABLE},
        {"a:x", errors::DEVICE_UNAVAILABLE},
    };
    for (const auto& c : cases) {
        try {
            paths.resolve(c.name);
            // Reached only when resolve returns; without it an accepted name would pass the test
            // unnoticed.
            ADD_FAILURE() << c.name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.name;
        }
    }
}

TEST(Paths, ACurrentDirectoryThatWasRemovedIsAPathNotFound) {
    TempInstallation install;
    Paths paths(install.root(), {});
    // Removed after Paths is built, so the error has to come from resolve.
    fs::remove_all(install.program_dir());
    for (const char* name : {"VTAPLU.QUE", "C:VTAPLU.QUE"}) {
        try {
            paths.resolve(name);
            ADD_FAILURE() << name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), errors::PATH_NOT_FOUND) << name;
        }
    }
    // Names from the root do not need it.
    EXPECT_EQ(paths.resolve("\\POS\\STACUM"), install.root() / "POS" / "STACUM");
}

TEST(Paths, AnotherCurrentDriveTakesTheCurrentDirectory) {
    TempInstallation install;
    // The third argument makes D current though it has no mapping; the lower-case letter comes
    // back as 'D'. C is then an ordinary mapped drive, and its target OTRA need not exist.
    Paths paths(install.root(), {{'C', "OTRA"}}, 'd');
    EXPECT_EQ(paths.current_drive(), 'D');
    EXPECT_EQ(paths.resolve("D:X"), install.program_dir() / "X");
    EXPECT_EQ(paths.resolve("C:X"), install.root() / "OTRA" / "X");
}

TEST(Paths, InstallationRootFromTheEnvironment) {
    TempInstallation install;
    ::setenv("ZEVRA_ROOT", install.root().c_str(), 1);
    // An EXPECT lets the test run on to unsetenv after a mismatch; an ASSERT would return here and
    // leave the variable set for later tests in the process.
    EXPECT_EQ(find_installation_root(), install.root());
    ::unsetenv("ZEVRA_ROOT");
}

}  // namespace
}  // namespace zevra
