// A report whose printer is not there: the message comes back after every key until the printer
// answers or the user stops the program with Ctrl-C, which ends it with the terminal put back
// and the reason on the screen's last lines and in the installation's log.
#include <gtest/gtest.h>

#include "demo_installation.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* CHECK_PRINTER = "Verifique el impresor...";

// The message's red line is drawn again at each retry: wait for it to be gone, then back.
bool message_shown_again(PtySession& s) {
    for (int i = 0; i < 40; ++i) {
        s.wait_settled(100ms, 1s);
        if (!s.screen().contains(CHECK_PRINTER)) break;
    }
    return s.wait_for_text(CHECK_PRINTER);
}

// PLUZVR printing to a device that is not there, once it shows the message (nullptr otherwise).
std::unique_ptr<PtySession> report_at_missing_printer(const DemoInstallation& inst, const fs::path& device) {
    auto s = inst.start("PLUZVR", {{"ZEVRA_PRINTER", "device:" + device.string()}});
    if (!s) return nullptr;
    if (!s->wait_for_text(CHECK_PRINTER, 20s)) {
        ADD_FAILURE() << s->dump();
        return nullptr;
    }
    return s;
}

TEST(PrinterFailure, MissingDeviceRetriesOnEscAndCtrlCEndsWithTheCause) {
    DemoInstallation inst;
    const fs::path device = inst.root / "lp0";
    auto s = report_at_missing_printer(inst, device);
    ASSERT_TRUE(s);
    s->send(keys::ESC);
    ASSERT_TRUE(message_shown_again(*s)) << s->dump();
    EXPECT_TRUE(s->running());

    s->send("\x03");
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_NE(*status, 0);
    EXPECT_TRUE(s->cooked_mode());
    // The cause is written after the terminal was put back: it follows the reset in the output.
    const std::string& out = s->output();
    auto reset = out.rfind("\x1b[0m");
    auto cause = out.find("No such file or directory");
    ASSERT_NE(cause, std::string::npos) << s->dump();
    EXPECT_GT(cause, reset);
    EXPECT_NE(out.find(device.string(), reset), std::string::npos);

    std::string log = read_whole_file(inst.root / "TOLZVR" / "ZEVRA.LOG");
    EXPECT_NE(log.find("PLUZVR"), std::string::npos) << log;
    EXPECT_NE(log.find(device.string() + ": No such file or directory"), std::string::npos) << log;
}

TEST(PrinterFailure, PrinterThatComesBackPrintsTheWholeReportOnce) {
    DemoInstallation inst;
    const fs::path device = inst.root / "lp0";
    auto s = report_at_missing_printer(inst, device);
    ASSERT_TRUE(s);
    { std::ofstream plugged_in(device); }
    s->send("x");
    auto status = s->wait_exit(30s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);

    // The same report on a printer that was there from the start.
    const fs::path reference = inst.root / "reference.prn";
    auto again = inst.start("PLUZVR", {{"ZEVRA_PRINTER", "file:" + reference.string()}});
    ASSERT_TRUE(again);
    ASSERT_EQ(again->wait_exit(30s), 0) << again->dump();
    std::string expected = read_whole_file(reference);
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_TRUE(read_whole_file(device) == expected);
}

}  // namespace
}  // namespace zevra::e2e

#endif
