// The day's backup on the installed programs: the commands it starts one after the other write
// to the terminal as a command interpreter would, each going on where the one before left the
// cursor, and the weekday archive reaches the backup directory.
#include <gtest/gtest.h>

#include "demo_installation.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

int row_of(const PtySession& s, const std::string& text) {
    for (int r = 1; r <= 25; ++r)
        if (s.row_text(r).find(text) != std::string::npos) return r;
    return 0;
}

TEST(DayBackup, EachCommandWritesBelowTheOneBeforeAndTheArchiveIsKept) {
    DemoInstallation demo("RESTAURANTE LA PRUEBA", true);
    auto s = demo.start("ACCZVR");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->wait_for_text("Clave de acceso:")) << s->dump();
    ASSERT_TRUE(s->wait_settled());
    s->send("ACUMULA");
    // The stand-in of the POS accumulation is the last command; it waits for a key.
    ASSERT_TRUE(s->wait_for_text("Pulse una tecla para continuar", 20s)) << s->dump();
    int boxed = row_of(*s, "archivo(s) agregado(s)");
    int copied = row_of(*s, "archivo(s) copiado(s)");
    int accumulation = row_of(*s, "Programa del punto de venta: ACUMFIL2");
    EXPECT_GT(boxed, 0) << s->dump();
    EXPECT_GT(copied, boxed) << s->dump();
    EXPECT_GT(accumulation, copied) << s->dump();
    EXPECT_NE(row_of(*s, "Argumentos: -F SALES -DW 4"), 0) << s->dump();  // 24 December 2026, a Thursday
    s->send(" ");
    auto status = s->wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(fs::exists(demo.root / "DDRIVE" / "BACK-TH.ZIP"));
    EXPECT_FALSE(fs::exists(demo.root / "TOLZVR" / "BACK-TH.ZIP"));
}

}  // namespace
}  // namespace zevra::e2e

#endif
