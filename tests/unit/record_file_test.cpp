#include <gtest/gtest.h>

#include "records/record_file.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

TEST(RecordFile, OpenCreatesMissingFileAndReadPastEndGivesZeros) {
    FakePlatform p;
    RecordFile f(p.ctx);
    f.open("VTATOT.QUE", 256);
    EXPECT_TRUE(std::filesystem::exists(p.install.file("VTATOT.QUE")));
    EXPECT_FALSE(f.at_end());
    f.read(1);
    EXPECT_TRUE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string(256, '\0'));
}

TEST(RecordFile, PartialRecordIsCompletedWithZerosAndSetsEnd) {
    FakePlatform p;
    p.install.write_file("X.QUE", std::string(10, 'a') + "bcd");
    RecordFile f(p.ctx);
    f.open("X.QUE", 10);
    f.read(1);
    EXPECT_FALSE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string(10, 'a'));
    f.read(2);
    EXPECT_TRUE(f.at_end());
    EXPECT_EQ(f.buffer(), std::string("bcd") + std::string(7, '\0'));
    f.read(1);
    EXPECT_FALSE(f.at_end());
}

TEST(RecordFile, WritePastEndExtendsWithZeroRecords) {
    FakePlatform p;
    RecordFile f(p.ctx);
    f.open("Y.QUE", 4);
    f.set_text(1, 4, "ab");
    f.write(3);
    f.close();
    EXPECT_EQ(p.install.read_file("Y.QUE"), std::string(8, '\0') + "ab  ");
}

TEST(RecordFile, SettingTwoParameterFieldsChangesOnlyTheirBytes) {
    FakePlatform p;
    std::string before;
    for (int i = 0; i < 128; ++i) before.push_back(static_cast<char>('!' + i % 90));
    p.install.write_file("PRMPLU.QUE", before);
    RecordFile f(p.ctx);
    f.open("PRMPLU.QUE", 128);
    f.read(1);
    f.set_text(52, 5, "ABC");    // manager key
    f.set_text(57, 5, "12345");  // access key
    f.write(1);
    f.close();
    std::string after = p.install.read_file("PRMPLU.QUE");
    ASSERT_EQ(after.size(), 128u);
    EXPECT_EQ(after.substr(51, 10), "ABC  12345");
    EXPECT_EQ(after.substr(0, 51), before.substr(0, 51));
    EXPECT_EQ(after.substr(61), before.substr(61));  // bytes 62-128, the statistics date included
}

TEST(RecordFile, FileInUseIsRetriedThroughTheHandler) {
    FakePlatform p;
    int calls = 0;
    p.ctx.install_handler([&](ProgramContext&, const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::PERMISSION_DENIED);
        ++calls;
    });
    p.files.open_error = errors::PERMISSION_DENIED;
    p.files.open_error_times = 3;
    RecordFile f(p.ctx);
    f.open("Z.QUE", 8);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(f.is_open());
}

}  // namespace
}  // namespace zevra
