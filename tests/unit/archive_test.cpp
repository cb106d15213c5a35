/*
 * Runs the two archive commands, ZEVRA_BOXUP and ZEVRA_UNBOX, as real child processes on a
 * temporary installation and judges them by exit status, printed text and the bytes left on disk.
 * The fixture points ZEVRA_ROOT at that installation, while plain file names depend on the current
 * directory, so a test that changes directory changes what the next command works on. Archives are
 * also inspected and built directly with libzip, so the two commands are not checked only against
 * each other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <zip.h>

#include "platform/process_spawn.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;

// Record-file-like content: every byte value, runs of zeros, and text.
std::string sample(int records, char tag) {
    // Within a record the bytes step by 7, an odd number, so all 128 differ until the text goes
    // in; each record starts 131 higher than the one before. With tag 'd' (100), record 1 begins
    // with byte 231. The seven characters replace bytes 8 to 14, so the record stays 128 bytes
    // long.
    std::string s;
    for (int r = 0; r < records; ++r) {
        std::string rec(128, '\0');
        for (int i = 0; i < 128; ++i) rec[i] = static_cast<char>((r * 131 + i * 7 + tag) & 0xff);
        rec.replace(8, 7, "0122426");
        s += rec;
    }
    return s;
}

struct ToolRun {
    // The result of wait_process, or -1 when the child could not be started.
    int status;
    std::string output;  // stdout and stderr together
};

// The archive commands run as the operations programs start them: a child in the program
// directory of the installation.
struct ArchiveFixture : ::testing::Test {
    // As a member, install is built before this body and destroyed after the destructor's, so the
    // variable names an existing directory for as long as it is set.
    ArchiveFixture() { ::setenv("ZEVRA_ROOT", install.root().c_str(), 1); }
    ~ArchiveFixture() override { ::unsetenv("ZEVRA_ROOT"); }

    // Collects the output in a file rather than a pipe, so a child that prints a lot cannot block
    // while the parent waits for it. The arguments are taken by value because the program's name
    // is put in front of them as argv[0].
    ToolRun run(const std::string& program, std::vector<std::string> args) {
        // Lies in the root, not in the program directory, whose listing one test compares with an
        // exact set of names.
        fs::path out_file = install.root() / "salida.txt";
        int fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        args.insert(args.begin(), program);
        SpawnOptions options;
        // Sharing one open file gives both streams one write position, so neither overwrites the
        // other's text.
        options.stdout_fd = fd;
        options.stderr_fd = fd;
        pid_t pid = 0;
        int e = spawn_process(program, args, options, pid);
        ::close(fd);
        if (e != 0) return {-1, "spawn failed"};
        int status = wait_process(pid);
        return {status, testing::read_file_bytes(out_file)};
    }
    fs::path dir() const { return install.program_dir(); }

    // An archive that does not open, or fails libzip's consistency check, yields a name no
    // expected set contains, so the comparison fails and shows why. The set makes the order of the
    // entries irrelevant.
    std::set<std::string> members(const fs::path& archive) {
        std::set<std::string> names;
        int err = 0;
        zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!za) return {"<no se abre>"};
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
            names.insert(zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
        zip_discard(za);
        return names;
    }

    testing::TempInstallation install;
};

TEST_F(ArchiveFixture, BoxupPacksTheFilesThatExistAndUnboxBringsOneBackByteForByte) {
    // The contents are 64,000, 4,736 and 3 bytes long. The last is nothing but zero bytes, which
    // would vanish wherever contents were handled as a C string.
    const std::string order = sample(500, 'o'), sales = sample(37, 's'), posb = std::string(3, '\0');
    testing::write_file_bytes(dir() / "ORDER1.QUE", order);
    testing::write_file_bytes(dir() / "SALES", sales);
    testing::write_file_bytes(dir() / "POS-B", posb);

    ToolRun boxup = run(ZEVRA_BOXUP, {"BACK-TH", "ORDER1.QUE", "SALES", "SALES.XXX", "POS-B", "POS-B.XXX"});
    EXPECT_EQ(boxup.status, 0) << boxup.output;
    EXPECT_NE(boxup.output.find("No existe: SALES.XXX"), std::string::npos) << boxup.output;
    EXPECT_NE(boxup.output.find("No existe: POS-B.XXX"), std::string::npos) << boxup.output;
    // The newline matters: without it the search would also match the expected "No existe:
    // SALES.XXX".
    EXPECT_EQ(boxup.output.find("No existe: SALES\n"), std::string::npos) << boxup.output;
    ASSERT_TRUE(fs::exists(dir() / "BACK-TH.ZIP"));
    EXPECT_EQ(members(dir() / "BACK-TH.ZIP"), (std::set<std::string>{"ORDER1.QUE", "SALES", "POS-B"}));

    if (fs::exists("/usr/bin/unzip")) {
        ToolRun test = run("/usr/bin/unzip", {"-t", (dir() / "BACK-TH.ZIP").string()});
        EXPECT_EQ(test.status, 0) << test.output;
    }

    for (const auto& [name, bytes] : {std::pair{"ORDER1.QUE", order}, {"SALES", sales}, {"POS-B", posb}}) {
        // With the original gone, the bytes compared below can only have come out of the archive.
        fs::remove(dir() / name);
        ToolRun unbox = run(ZEVRA_UNBOX, {"-O", "BACK-TH", name});
        EXPECT_EQ(unbox.status, 0) << unbox.output;
        EXPECT_EQ(testing::read_file_bytes(dir() / name), bytes) << name;
    }
}

TEST_F(ArchiveFixture, UnboxTakesArchiveNamesAsTheProgramsWriteThemAndOverwrites) {
    // The operations menu installs a day: "UNBOX -O \ORDERS\ORDE1224 ORDE1224.QUE".
    fs::create_directories(install.root() / "ORDERS");
    const std::string day = sample(120, 'd');
    testing::write_file_bytes(install.root() / "ORDERS" / "ORDE1224.QUE", day);
    // The child inherits this directory, so the archive is created beside the day's file in
    // ORDERS. The test then returns to the program directory, where the unpacked copy has to land.
    fs::current_path(install.root() / "ORDERS");
    ASSERT_EQ(run(ZEVRA_BOXUP, {"ORDE1224", "ORDE1224.QUE"}).status, 0);
    fs::current_path(dir());
    ASSERT_TRUE(fs::exists(install.root() / "ORDERS" / "ORDE1224.ZIP"));

    testing::write_file_bytes(dir() / "ORDE1224.QUE", "an older copy, longer than nothing");
    // The leading backslash has to lead to the installation root, backslashes have to work as
    // separators, and the missing .ZIP has to be supplied.
    ToolRun unbox = run(ZEVRA_UNBOX, {"-O", "\\ORDERS\\ORDE1224", "ORDE1224.QUE"});
    EXPECT_EQ(unbox.status, 0) << unbox.output;
    EXPECT_EQ(testing::read_file_bytes(dir() / "ORDE1224.QUE"), day);

    // Lost case on either side: the file already there is replaced, no twin appears.
    testing::write_file_bytes(dir() / "ORDE1224.QUE", "old");
    unbox = run(ZEVRA_UNBOX, {"-o", "\\orders\\orde1224.zip", "orde1224.que"});
    EXPECT_EQ(unbox.status, 0) << unbox.output;
    EXPECT_EQ(testing::read_file_bytes(dir() / "ORDE1224.QUE"), day);
    EXPECT_FALSE(fs::exists(dir() / "orde1224.que"));

    // Without -O an existing file stays as it is.
    testing::write_file_bytes(dir() / "ORDE1224.QUE", "mine");
    unbox = run(ZEVRA_UNBOX, {"\\ORDERS\\ORDE1224", "ORDE1224.QUE"});
    EXPECT_NE(unbox.status, 0);
    EXPECT_EQ(testing::read_file_bytes(dir() / "ORDE1224.QUE"), "mine");
}

TEST_F(ArchiveFixture, BoxupReplacesTheWholeArchiveAndKeepsItWhenNothingIsThere) {
    testing::write_file_bytes(dir() / "ORDER1.QUE", "uno");
    testing::write_file_bytes(dir() / "SALES", "dos");
    ASSERT_EQ(run(ZEVRA_BOXUP, {"BACK-MO", "ORDER1.QUE", "SALES"}).status, 0);
    // The second run names fewer files. An archive that was updated instead of replaced would
    // still list ORDER1.QUE.
    ASSERT_EQ(run(ZEVRA_BOXUP, {"BACK-MO", "SALES"}).status, 0);
    EXPECT_EQ(members(dir() / "BACK-MO.ZIP"), std::set<std::string>{"SALES"});

    // Comparing bytes, not members, also catches an archive rewritten with the same contents.
    const std::string before = testing::read_file_bytes(dir() / "BACK-MO.ZIP");
    ToolRun none = run(ZEVRA_BOXUP, {"BACK-MO", "NADA1", "NADA2"});
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.output.find("No existe: NADA1"), std::string::npos) << none.output;
    EXPECT_NE(none.output.find("No existe: NADA2"), std::string::npos) << none.output;
    EXPECT_EQ(testing::read_file_bytes(dir() / "BACK-MO.ZIP"), before);

    // No temporary file is left beside the archive.
    int entries = 0;
    // Counts names that begin with a dot, each comparison adding 0 or 1; directory_iterator itself
    // leaves out "." and "..".
    for (auto& e : fs::directory_iterator(dir())) entries += e.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0);
}

TEST_F(ArchiveFixture, UnboxFailuresSayWhy) {
    testing::write_file_bytes(dir() / "SALES", "dos");
    ASSERT_EQ(run(ZEVRA_BOXUP, {"BACK-FR", "SALES"}).status, 0);
    testing::write_file_bytes(dir() / "ROTO.ZIP", "this is not a zip archive");
    // One row per way to fail: no archive, no such member, a file that is not an archive, a
    // missing member name, an unknown option. The message need only appear somewhere in the
    // output.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-O", "BACK-SA", "SALES"}, "No existe el archivo: BACK-SA.ZIP"},
        {{"-O", "BACK-FR", "POS-B"}, "No existe POS-B en BACK-FR.ZIP"},
        {{"-O", "ROTO", "SALES"}, "ROTO.ZIP no es un archivo ZIP"},
        {{"-O", "BACK-FR"}, "Uso: UNBOX"},
        {{"-X", "BACK-FR", "SALES"}, "opción no válida"},
    };
    for (const auto& c : cases) {
        ToolRun r = run(ZEVRA_UNBOX, c.args);
        EXPECT_NE(r.status, 0) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(ArchiveFixture, UnboxRefusesAMemberBeyondItsCap) {
    // A small archive that unpacks to far more than any day's POS file: 65 MB of zeros.
    static const std::string big(std::size_t{65} << 20, '\0');
    fs::path archive = dir() / "GRANDE.ZIP";
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(za);
    // libzip does not copy the buffer and reads it only in zip_close, so the data must live until
    // then. It is 68,157,440 bytes, 1 MB past the 64 MB in the expected message.
    zip_source_t* source = zip_source_buffer(za, big.data(), big.size(), 0);
    ASSERT_GE(zip_file_add(za, "ORDE1224.QUE", source, ZIP_FL_ENC_RAW), 0);
    ASSERT_EQ(zip_close(za), 0);
    // Proves the archive itself is small, so the refusal must come from the unpacked size.
    ASSERT_LT(fs::file_size(archive), std::uintmax_t{1} << 20);

    ToolRun unbox = run(ZEVRA_UNBOX, {"-O", "GRANDE", "ORDE1224.QUE"});
    EXPECT_EQ(unbox.status, 1) << unbox.output;
    EXPECT_NE(unbox.output.find("No se puede extraer ORDE1224.QUE: ocupa más de 64 MB"), std::string::npos)
        << unbox.output;
    // Listing the whole directory shows that neither a partial member nor a temporary file stays
    // behind.
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(dir())) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"GRANDE.ZIP"}));
}

TEST_F(ArchiveFixture, UnboxWritesOnlyThePlainNameAskedFor) {
    // A foreign archive whose members try to leave the directory.
    {
        int err = 0;
        zip_t* za = zip_open((dir() / "AJENO.ZIP").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(za, nullptr);
        for (const char* name : {"../FUERA.QUE", "SUB/ORDER1.QUE", "/tmp/ABS.QUE"}) {
            // Static because the sources are read at zip_close, after the loop has ended. The
            // length of 4 leaves out the terminating zero.
            static const char data[] = "evil";
            zip_source_t* src = zip_source_buffer(za, data, 4, 0);
            ASSERT_GE(zip_file_add(za, name, src, ZIP_FL_ENC_RAW), 0);
        }
        ASSERT_EQ(zip_close(za), 0);
    }
    // Asks for members by their full stored names and also by the last part alone: "ORDER1.QUE"
    // must not be satisfied by "SUB/ORDER1.QUE".
    for (std::string asked : {"../FUERA.QUE", "SUB/ORDER1.QUE", "ORDER1.QUE", "FUERA.QUE", "/tmp/ABS.QUE", ".."}) {
        ToolRun r = run(ZEVRA_UNBOX, {"-O", "AJENO", asked});
        EXPECT_NE(r.status, 0) << asked << ": " << r.output;
    }
    EXPECT_FALSE(fs::exists(install.root() / "FUERA.QUE"));
    EXPECT_FALSE(fs::exists(dir() / "FUERA.QUE"));
    EXPECT_FALSE(fs::exists(dir() / "ORDER1.QUE"));
    EXPECT_FALSE(fs::exists(dir() / "SUB"));
}

}  // namespace
}  // namespace zevra
