/*
 * Checks the flag file through its bytes on disk: a test seeds the file or leaves it out, calls
 * control_flag_access on a fresh installation, then compares the whole file with an expected
 * string. Positions count from 1 and the bytes of a record from 0, so position 3 is byte 2. Set
 * and clear return the flag's new state, read its present one.
 */
#include "console/control_flag.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "support/fakes.h"

namespace zevra::testing {
namespace {

std::string flags_file(const FakePlatform& p) { return read_file_bytes(p.install.file(CONTROL_FLAG_FILE)); }

TEST(ControlFlag, AMissingFileHasNoFlagSetAndIsCreated) {
    FakePlatform p;
    ConsoleState s(p.ctx);
    EXPECT_FALSE(control_flag_access(s, FlagAccess::read, 1));
    EXPECT_TRUE(std::filesystem::exists(p.install.file(CONTROL_FLAG_FILE)));
    EXPECT_EQ(flags_file(p), "");  // reading writes nothing
    EXPECT_TRUE(control_flag_access(s, FlagAccess::set, 3));
    // The first set makes a whole record of 104 bytes, with zero bytes wherever no flag was
    // written.
    std::string expected(104, '\0');
    expected[2] = '1';
    EXPECT_EQ(flags_file(p), expected);
}

TEST(ControlFlag, SetReadAndClearOneCharacterOfRecordOne) {
    // Even positions start as '1' and odd ones as '0', so the cases can also set a flag already
    // set (position 2) and clear one already clear (position 1).
    const std::string record = [] {
        std::string r;
        for (int i = 0; i < 104; ++i) r.push_back(i % 2 ? '1' : '0');
        return r;
    }();
    const std::string record2(104, 'z');
    struct Case {
        FlagAccess access;
        int position;
        bool result;
        int changed;  // 0-based byte that becomes `to`, or -1
        char to;
    } cases[] = {
        {FlagAccess::read, 1, false, -1, 0},   {FlagAccess::read, 2, true, -1, 0},
        {FlagAccess::set, 1, true, 0, '1'},    {FlagAccess::set, 2, true, 1, '1'},
        {FlagAccess::clear, 2, false, 1, '0'}, {FlagAccess::clear, 1, false, 0, '0'},
        {FlagAccess::set, 104, true, 103, '1'}, {FlagAccess::clear, 104, false, 103, '0'},
    };
    for (const auto& c : cases) {
        FakePlatform p;
        p.install.write_file(CONTROL_FLAG_FILE, record + record2);
        ConsoleState s(p.ctx);
        EXPECT_EQ(control_flag_access(s, c.access, c.position), c.result) << c.position;
        std::string expected = record;
        if (c.changed >= 0) expected[static_cast<std::size_t>(c.changed)] = c.to;
        EXPECT_EQ(flags_file(p), expected + record2) << c.position;  // record 2 untouched
    }
}

TEST(ControlFlag, APositionOutsideTheRecordIsARuntimeError) {
    // The nearest positions outside 1 to 104, one on each side.
    for (int position : {0, 105}) {
        FakePlatform p;
        ConsoleState s(p.ctx);
        try {
            control_flag_access(s, FlagAccess::set, position);
            ADD_FAILURE() << position;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), errors::ILLEGAL_FUNCTION_CALL);
        }
        // The position must be checked before the file is opened, since opening would create it.
        EXPECT_FALSE(std::filesystem::exists(p.install.file(CONTROL_FLAG_FILE)));
    }
}

}  // namespace
}  // namespace zevra::testing
