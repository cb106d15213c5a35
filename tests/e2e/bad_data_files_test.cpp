// A data file that is no regular file: POS-B made a pipe nobody writes, or a device that never
// ends. The item file utilities report it as a bad file and end, instead of waiting for ever.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "pty_session.h"

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

struct BadItemFile {
    const char* program;
    const char* kind;  // "pipe" or "device"
};

class NotARegularFile : public ::testing::TestWithParam<BadItemFile> {};

TEST_P(NotARegularFile, IsABadFileNotAHang) {
    const BadItemFile& c = GetParam();
    TempRoot t;
    t.install_programs({c.program});
    fs::path item_file = t.program_dir() / "POS-B";
    if (std::string(c.kind) == "pipe")
        ASSERT_EQ(::mkfifo(item_file.c_str(), 0600), 0);
    else
        fs::create_symlink("/dev/zero", item_file);
    auto s = PtySession::start(t.program(c.program), {}, t.environment(), t.program_dir());
    ASSERT_TRUE(s);
    auto status = s->wait_exit(20s);
    ASSERT_TRUE(status.has_value()) << c.program << " on a " << c.kind << " still runs\n" << s->dump();
    EXPECT_NE(*status, 0);
    EXPECT_TRUE(s->screen().contains("error 64")) << s->dump();
    EXPECT_NE(s->output().find("POS-B no es un archivo de datos"), std::string::npos) << s->dump();
    EXPECT_TRUE(s->cooked_mode());
}

INSTANTIATE_TEST_SUITE_P(ItemFileUtilities, NotARegularFile,
                         ::testing::Values(BadItemFile{"LSTZVR", "pipe"}, BadItemFile{"LSTZVR", "device"},
                                           BadItemFile{"NMSZVR", "pipe"}, BadItemFile{"NMSZVR", "device"}),
                         [](const auto& info) { return std::string(info.param.program) + "_" + info.param.kind; });

}  // namespace
}  // namespace zevra::e2e
