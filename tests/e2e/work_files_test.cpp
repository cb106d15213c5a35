// The rank work files of the reports on an installation that several terminals share: a link
// planted at a work file's name is never written through, and two PLU rankings at once print
// as each would alone.
#include <gtest/gtest.h>

#include "demo_installation.h"

#ifdef ZEVRA_SETUP_PATH

namespace zevra::e2e {
namespace {

namespace fs = std::filesystem;

// PLUZVR on the demo installation, printing into `printout`.
std::unique_ptr<PtySession> start_ranking(const DemoInstallation& demo, const fs::path& printout) {
    return demo.start("PLUZVR", {{"ZEVRA_PRINTER", "file:" + printout.string()}});
}

TEST(WorkFiles, ALinkPlantedAtAWorkFileNameIsNotFollowed) {
    DemoInstallation demo;
    const fs::path dir = demo.root / "TOLZVR";
    const std::string kept = "bytes of another file, which no report may touch\n";
    // The work file's own name and the name the sort's temporary file once had.
    for (const char* name : {"100VXP.QUE", ".100VXP.QUE.sort"}) {
        fs::path target = demo.root / (std::string("ajeno-") + name);
        std::ofstream(target, std::ios::binary) << kept;
        fs::create_symlink(target, dir / name);
    }
    auto s = start_ranking(demo, demo.root / "listado.prn");
    ASSERT_TRUE(s);
    auto status = s->wait_exit(60s);
    ASSERT_TRUE(status.has_value()) << s->dump();
    EXPECT_EQ(*status, 0) << s->dump();
    EXPECT_FALSE(read_whole_file(demo.root / "listado.prn").empty());
    for (const char* name : {"100VXP.QUE", ".100VXP.QUE.sort"})
        EXPECT_EQ(read_whole_file(demo.root / (std::string("ajeno-") + name)), kept) << name;
    // The work file's name now holds the last pass, a file of its own.
    EXPECT_FALSE(fs::is_symlink(dir / "100VXP.QUE"));
    EXPECT_TRUE(fs::is_regular_file(dir / "100VXP.QUE"));
    EXPECT_EQ(fs::file_size(dir / "100VXP.QUE") % 16, 0u);
}

TEST(WorkFiles, TwoPluRankingsAtOnceEachPrintAsAlone) {
    DemoInstallation demo;
    std::string alone;
    {
        auto s = start_ranking(demo, demo.root / "solo.prn");
        ASSERT_TRUE(s);
        auto status = s->wait_exit(60s);
        ASSERT_TRUE(status.has_value()) << s->dump();
        ASSERT_EQ(*status, 0) << s->dump();
        alone = read_whole_file(demo.root / "solo.prn");
        ASSERT_FALSE(alone.empty());
    }
    for (int pair = 0; pair < 3; ++pair) {
        fs::path out[2] = {demo.root / ("a" + std::to_string(pair) + ".prn"),
                           demo.root / ("b" + std::to_string(pair) + ".prn")};
        auto first = start_ranking(demo, out[0]);
        auto second = start_ranking(demo, out[1]);
        ASSERT_TRUE(first && second);
        for (auto* s : {first.get(), second.get()}) {
            auto status = s->wait_exit(60s);
            ASSERT_TRUE(status.has_value()) << s->dump();
            EXPECT_EQ(*status, 0) << s->dump();
            EXPECT_FALSE(s->screen().contains("ERROR AL ORDENAR")) << s->dump();
        }
        for (const fs::path& p : out) EXPECT_TRUE(read_whole_file(p) == alone) << "pair " << pair << ": " << p;
    }
    // No run left a file of its own behind.
    for (auto& e : fs::directory_iterator(demo.root / "TOLZVR"))
        EXPECT_NE(e.path().filename().string().rfind(".100VXP.QUE.", 0), 0u) << e.path();
}

}  // namespace
}  // namespace zevra::e2e

#endif
