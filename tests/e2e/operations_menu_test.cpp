// The operations menu on the demo installation with the POS stand-ins: a report asked with F2
// ("consultar") is opened in the editor, and the stand-in has written its note into that file.
#include <gtest/gtest.h>

#include "demo_installation.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

TEST(OperationsMenu, ConsultingAReportOpensTheEditorOnTheStandInsNote) {
    DemoInstallation demo("RESTAURANTE LA PRUEBA", true);
    auto s = demo.start("OPSZVR", {{"EDITOR", "true"}});
    ASSERT_TRUE(s);
    ASSERT_TRUE(enter_operations_menu(*s));
    for (int i = 0; i < 3; ++i) s->send(keys::DOWN);
    ASSERT_TRUE(s->wait_for_text("Ventas por empresa.")) << s->dump();
    s->send(keys::F2);
    ASSERT_TRUE(s->wait_for_text("Pulse una tecla para continuar")) << s->dump();
    s->send(" ");
    // The editor (here `true`) has come and gone: the menu is back on the same entry.
    ASSERT_TRUE(s->wait_settled());
    EXPECT_NE(s->row_text(23).find("Ventas por empresa."), std::string::npos) << s->dump();
    std::string report = read_whole_file(demo.root / "TOLZVR" / "RPT01");
    EXPECT_NE(report.find("TOTLST2"), std::string::npos) << report;
    EXPECT_NE(report.find("-RPT 01 -P RPT01"), std::string::npos) << report;
    // Esc and Up step back to the first entry; Up there ends the menu.
    s->send(keys::ESC);
    for (int i = 0; i < 3; ++i) s->send(keys::UP);
    auto status = s->wait_exit();
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_TRUE(s->cooked_mode());
}

// A failure that ends the program with the platform's own message (here an installation whose
// operations key was never set up, found before the key is asked) shows that message on lines
// of its own below the menu, not in the middle of the menu's frame where the cursor stood.
TEST(OperationsMenu, AFailureMessageIsShownBelowTheMenuReadable) {
    DemoInstallation demo("RESTAURANTE LA PRUEBA");
    fs::path conf = demo.root / "zevra.conf";
    std::string kept;
    {
        std::ifstream in(conf);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("operations_key_hash", 0) != 0) kept += line + "\n";
    }
    std::ofstream(conf, std::ios::trunc) << kept;
    auto s = demo.start("OPSZVR");
    ASSERT_TRUE(s);
    auto status = s->wait_exit();
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_NE(*status, 0);
    EXPECT_TRUE(s->cooked_mode());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s->row_text(r).find("Clave de acceso:"), std::string::npos) << s->dump();
    int message_row = 0;
    for (int r = 1; r <= 25; ++r)
        if (s->row_text(r).find("OPSZVR: la clave del programa no est") != std::string::npos) message_row = r;
    ASSERT_GT(message_row, 0) << s->dump();
    EXPECT_EQ(s->row_text(message_row).find("OPSZVR:"), 0u) << s->dump();
    // The menu is whole above the message: the label row beside the key box's cell ends with
    // the ORDERS box's sides, and the frame's bottom line is there.
    std::string label_row, frame_bottom;
    for (int r = 1; r < message_row; ++r) {
        if (s->row_text(r).find("ACUM ESTAD") != std::string::npos) label_row = s->row_text(r);
        if (s->row_text(r).rfind("\u2514\u2500", 0) == 0) frame_bottom = s->row_text(r);
    }
    EXPECT_EQ(label_row.substr(label_row.size() - 6), "\u2502\u2502") << s->dump();
    EXPECT_FALSE(frame_bottom.empty()) << s->dump();
}

}  // namespace
}  // namespace zevra::e2e

#endif
