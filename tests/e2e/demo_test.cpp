// The demo installation as the README's first command lays it out, entered as an operator
// would: the operations menu, its key, the statistics gate, the main menu, the PLU ranking,
// back, F8, and out of the operations menu.
#include <gtest/gtest.h>

#include "demo_installation.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

TEST(Demo, OperatorEntersTheStatisticsPrintsThePluRankingAndLeaves) {
    DemoInstallation demo("RESTAURANTE LA DEMOSTRACION", true);
    const fs::path& root = demo.root;
    auto s = demo.start("OPSZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    EXPECT_EQ(s->row_text(7, 69, 78), "24-12-2026");
    ASSERT_TRUE(enter_statistics_from_operations(*s));
    EXPECT_TRUE(s->screen().contains("RESTAURANTE LA DEMOSTRACION"));
    s->send("2");

    // The report runs as a child of the menu; the menu comes back with item 2 highlighted.
    fs::path printed = root / "TOLZVR" / "IMPRESOR.PRN";
    // The printer's bytes go out in blocks, so a file that has begun is not yet a whole report:
    // wait for the beverage section, which comes last, on a machine as loaded as it may be.
    auto printed_both_sections = [&] {
        return fs::exists(printed) && read_whole_file(printed).find("BEBIDAS") != std::string::npos;
    };
    for (int i = 0; i < 120 && !printed_both_sections(); ++i) s->wait_settled(250ms, 1s);
    ASSERT_TRUE(s->wait_settled(500ms, 30s));
    ASSERT_TRUE(fs::exists(printed));
    std::string report = read_whole_file(printed);
    EXPECT_NE(report.find("ALIMENTOS"), std::string::npos);
    EXPECT_NE(report.find("BEBIDAS"), std::string::npos);
    ASSERT_TRUE(s->wait_for_text("2) Ventas por PLU")) << s->dump();
    int item1 = -1, item2 = -1;
    for (int r = 1; r <= 25; ++r) {
        if (s->row_text(r).find("1) Ventas por Mesero") != std::string::npos) item1 = r;
        if (s->row_text(r).find("2) Ventas por PLU") != std::string::npos) item2 = r;
    }
    ASSERT_GT(item2, 0) << s->dump();
    ASSERT_GT(item1, 0) << s->dump();
    auto col_of = [&](int row, const std::string& text) {
        std::string line = s->row_text(row);
        // Columns count characters, not bytes: the row holds box characters of several bytes.
        std::size_t at = line.find(text), col = 1;
        for (std::size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
        return static_cast<int>(col);
    };
    ScreenCell highlighted = s->cell(item2, col_of(item2, "Ventas por PLU"));
    ScreenCell plain = s->cell(item1, col_of(item1, "Ventas por Mesero"));
    EXPECT_TRUE(highlighted.fg != plain.fg || highlighted.bg != plain.bg) << s->dump();

    // F8 leaves the statistics; the operations menu is back as it was.
    s->send(keys::F8);
    ASSERT_TRUE(s->wait_for_text("F1=para iniciar.")) << s->dump();
    ASSERT_TRUE(s->wait_for_text("Tolvan")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send(keys::DOWN);  // Down on the last entry ends the operations menu
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(s->cooked_mode());
}

}  // namespace
}  // namespace zevra::e2e

#endif
