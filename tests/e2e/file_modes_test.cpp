// Modes of what the setup and the programs create, under a umask that would let everyone in:
// the files that hold keys or key hashes are never readable by others, the directories never
// writable by them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "demo_installation.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

bool others_may(const fs::path& p, fs::perms what) {
    return (fs::status(p).permissions() & what) != fs::perms::none;
}

// TOLZVR under umask 000 to its key prompt and out again with a wrong key: its common start
// opens the parameter file.
void run_gate(const fs::path& root) {
    std::map<std::string, std::string> env = {{"ZEVRA_ROOT", root.string()}, {"ZEVRA_CLOCK", "2026-12-24 22:30:00"}};
    auto s = PtySession::start("/bin/sh", {"-c", "umask 000; exec ./TOLZVR"}, env, root / "TOLZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send("nones");
    ASSERT_TRUE(s->wait_exit().has_value()) << s->dump();
}

TEST(FileModes, KeysAndDirectoriesUnderUmask000) {
    TempRoot t;
    // The root's parent does not exist yet either.
    fs::path root = t.root() / "nueva" / "inst";
    ASSERT_EQ(run_command("umask 000; printf 'ZEVRA\\nJEFE1\\nOPERA1\\nACUMULA\\n' | " + std::string(ZEVRA_SETUP_PATH) +
                          " " + root.string() + " --programs " + built_program_dir().string() +
                          " --company X --keys-from - >/dev/null"),
              0);
    for (const fs::path& dir : {root.parent_path(), root, root / "TOLZVR", root / "POS", root / "ORDERS", root / "DDRIVE"})
        EXPECT_FALSE(others_may(dir, fs::perms::others_write)) << dir;
    const fs::path parameters = root / "TOLZVR" / "PRMPLU.QUE";
    for (const fs::path& keys : {root / "zevra.conf", parameters})
        EXPECT_FALSE(others_may(keys, fs::perms::others_all)) << keys;

    // Made by a program's common start, when it is missing.
    fs::remove(parameters);
    run_gate(root);
    ASSERT_TRUE(fs::exists(parameters));
    EXPECT_FALSE(others_may(parameters, fs::perms::others_all));

    // One copied in open to everyone is closed to others at the next start.
    fs::permissions(parameters, fs::perms::others_read | fs::perms::others_write, fs::perm_options::add);
    run_gate(root);
    EXPECT_FALSE(others_may(parameters, fs::perms::others_all));
    EXPECT_TRUE(others_may(parameters, fs::perms::owner_read | fs::perms::owner_write));
}

}  // namespace
}  // namespace zevra::e2e

#endif
