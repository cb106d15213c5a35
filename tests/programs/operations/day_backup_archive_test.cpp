// The day's backup through the real command interpreter and archive commands: the archive that
// ACCZVR leaves in \DDRIVE holds the day's files, and UNBOX brings one back byte for byte.
#include <gtest/gtest.h>

#include "operations/day_backup.h"
#include "platform/key_hash.h"
#include "platform/posix_starter.h"
#include "records/record_codec.h"
#include "support/fakes.h"

#ifdef ZEVRA_BOXUP

namespace zevra {
namespace {

namespace fs = std::filesystem;

TEST(DayBackupArchive, TheWeekdayArchiveReachesTheBackupDirectoryAndUnpacks) {
    testing::FakePlatform p;
    fs::create_directories(p.install.root() / "DDRIVE");
    fs::create_directories(p.install.root() / "POS");
    fs::copy_file(ZEVRA_BOXUP, p.install.file("BOXUP"));
    fs::copy_file(ZEVRA_UNBOX, p.install.file("UNBOX"));
    std::string order1(256, ' ');
    put_text(order1, 41, 6, "122426");
    for (int i = 0; i < 256; ++i) order1[static_cast<std::size_t>(i)] ^= static_cast<char>(i % 7);
    put_text(order1, 41, 6, "122426");
    std::string sales = "SALES OF THE DAY\x01\x02\xFF";
    std::string items(128 * 3, 'I');
    p.install.write_file("ORDER1.QUE", order1);
    p.install.write_file("SALES", sales);
    p.install.write_file("POS-B", items);

    p.settings.accumulation_key_hash = hash_key("ACUMULA");
    PosixStarter starter(p.paths, p.settings, nullptr);
    ProgramContext ctx(Platform{p.screen, p.keyboard, p.printer, p.clock, starter, p.files, p.paths, p.settings});
    p.keyboard.type("ACUMULA");
    int status = 0;
    try {
        day_backup_main(ctx);
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 0);
    // 24 December 2026 is a Thursday; the archive was copied away and deleted here.
    EXPECT_TRUE(fs::exists(p.install.root() / "DDRIVE" / "BACK-TH.ZIP"));
    EXPECT_FALSE(fs::exists(p.install.file("BACK-TH.ZIP")));

    fs::path elsewhere = p.install.root() / "RESTORE";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    // From another directory UNBOX is found on the path (ROOT/POS).
    fs::copy_file(ZEVRA_UNBOX, p.install.root() / "POS" / "UNBOX");
    EXPECT_EQ(ctx.run_command("UNBOX -O \\DDRIVE\\BACK-TH ORDER1.QUE"), 0);
    EXPECT_EQ(ctx.run_command("UNBOX -O \\DDRIVE\\BACK-TH SALES"), 0);
    fs::current_path(p.install.program_dir());
    EXPECT_EQ(testing::read_file_bytes(elsewhere / "ORDER1.QUE"), order1);
    EXPECT_EQ(testing::read_file_bytes(elsewhere / "SALES"), sales);
}

}  // namespace
}  // namespace zevra

#endif
