/*
 * Checks the POSIX file layer against real entries in a temporary directory: which kinds of entry
 * it agrees to open, what a unique file looks like, and how links are treated. Each test makes its
 * entries with direct system calls, calls PosixFileSystem, then looks at the error number caught
 * by error_of or at what is left on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/runtime_error.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;

using testing::error_of;

TEST(FileSystem, ANameThatReachesNoRegularFileIsABadFileName) {
    testing::TempInstallation install;
    fs::path dir = install.program_dir();
    // Nothing ever writes to this FIFO, so an open that blocks until a writer comes would hang the
    // test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "TUBO").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "CEROS");
    fs::create_directory(dir / "CARPETA");
    PosixFileSystem files;
    for (const char* name : {"TUBO", "CEROS", "CARPETA"}) {
        EXPECT_EQ(error_of([&] { files.open(dir / name); }), errors::BAD_FILE_NAME) << name;
        EXPECT_EQ(error_of([&] { files.open_keys(dir / name); }), errors::BAD_FILE_NAME) << name;
    }
    // A link to a regular file is still followed: an installation may keep POS-B elsewhere.
    testing::write_file_bytes(dir / "REAL", "abc");
    fs::create_symlink(dir / "REAL", dir / "ENLACE");
    EXPECT_EQ(files.open(dir / "ENLACE")->size(), 3u);
}

TEST(FileSystem, UniqueFilesAreNewHiddenBesideTheNameAndPrivate) {
    testing::TempInstallation install;
    fs::path near = install.program_dir() / "100VXP.QUE";
    PosixFileSystem files;
    fs::path first, second;
    auto a = files.create_unique(near, first);
    // The same name is asked for again while the first file is still held, so the second call has
    // to pick another one.
    auto b = files.create_unique(near, second);
    EXPECT_NE(first, second);
    for (const fs::path& p : {first, second}) {
        EXPECT_EQ(p.parent_path(), near.parent_path());
        // rfind with position 0 can match only at the start, which makes this a prefix test: dot,
        // full name, dot, then the unique part.
        EXPECT_EQ(p.filename().string().rfind(".100VXP.QUE.", 0), 0u) << p;
        EXPECT_EQ(fs::file_size(p), 0u);
        EXPECT_EQ(fs::status(p).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(near));
}

TEST(FileSystem, AnOwnFileIsNeverOpenedThroughALink) {
    testing::TempInstallation install;
    fs::path dir = install.program_dir();
    testing::write_file_bytes(dir / "AJENO", "ajeno");
    fs::create_symlink(dir / "AJENO", dir / "PROPIO");
    PosixFileSystem files;
    EXPECT_EQ(error_of([&] { files.open_own(dir / "PROPIO"); }), errors::BAD_FILE_NAME);
    // Here some error is enough; the next check shows that the failed open did not create the
    // file.
    EXPECT_NE(error_of([&] { files.open_own(dir / "FALTA"); }), 0);
    EXPECT_FALSE(fs::exists(dir / "FALTA"));
    EXPECT_EQ(testing::read_file_bytes(dir / "AJENO"), "ajeno");
}

}  // namespace
}  // namespace zevra
