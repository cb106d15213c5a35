// The item file lister started from a shell prompt: its lines follow what the terminal already
// shows, where the prompt left the cursor, as they would under the old command interpreter.
#include <gtest/gtest.h>

#include "pty_session.h"

namespace zevra::e2e {
namespace {

std::string item(const std::string& type, const std::string& code, const std::string& long_name,
                 const std::string& short_name) {
    std::string r(128, ' ');
    r.replace(0, 2, type);
    r.replace(2, 5, code);
    r.replace(22, long_name.size(), long_name);
    r.replace(46, short_name.size(), short_name);
    return r;
}

TEST(ItemFileLister, StartsWhereTheShellLeftTheCursor) {
    TempRoot t;
    t.install_programs({"LSTZVR"});
    t.write_file("POS-B", item("18", "11111", "SOPA DE TORTILLA", "SOPA DE ") + item("18", "21112", "FILETE", "FILETE"));
    // The shell has written two lines: the cursor stands at the start of row 3.
    auto s = PtySession::start("/bin/sh", {"-c", "printf 'C:\\\\TOLZVR>\\r\\nLSTZVR\\r\\n'; exec ./LSTZVR"},
                               t.environment(), t.program_dir());
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("PLU:11111")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    EXPECT_EQ(s->row_text(1, 1, 10), "C:\\TOLZVR>") << s->dump();
    EXPECT_EQ(s->row_text(2, 1, 6), "LSTZVR") << s->dump();
    EXPECT_EQ(s->row_text(3, 1, 53), "PLU:11111 NLAR:SOPA DE TORTILLA         NCOR:SOPA DE ") << s->dump();
    EXPECT_EQ(s->cursor(), (CursorPosition{4, 1}));
    s->send(" ");
    ASSERT_TRUE(s->wait_for_text("PLU:21112")) << s->dump();
    EXPECT_EQ(s->row_text(4, 1, 9), "PLU:21112") << s->dump();
    s->send("C");
    auto status = s->wait_exit();
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(s->cooked_mode());
}

}  // namespace
}  // namespace zevra::e2e
