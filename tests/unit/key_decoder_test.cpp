/*
 * Feeds the key decoder the bytes that terminals send and checks the PC key codes it returns.
 * Elapsed time is an argument, so nothing here waits: feed takes new bytes with the time passed,
 * tick takes time alone, and both return the keys that have become complete. Unfinished input is
 * kept between calls, which lets a sequence or a UTF-8 letter arrive in pieces. An answer to a
 * cursor query is kept apart from the keys and collected with take_cursor_report.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zevra {
namespace {

using std::chrono::milliseconds;

Key ext(int s) { return Key::extended(s); }
Key ch(int c) { return Key::character(c); }

// Decodes the bytes as a single read by a new decoder, so nothing left from earlier input can
// affect the result.
std::vector<Key> decode(const std::string& bytes) {
    KeyDecoder d;
    return d.feed(bytes, milliseconds(1000));
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct SequenceCase {
    const char* name;
    std::string bytes;
    std::vector<Key> keys;
};

class KeySequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, DecodeToThePcCodes) {
    const auto& c = GetParam();
    KeyDecoder d;
    EXPECT_EQ(d.feed(c.bytes, milliseconds(1000)), c.keys);
    // Dropped sequences must be read to their end as well; a rest left inside the decoder would
    // swallow or change the next key.
    EXPECT_FALSE(d.incomplete());
}

// When adding rows, remember that a hexadecimal escape in a string takes in every hex digit after
// it: "\x1b[A" is fine, but an A to F or a digit directly after \x1b would become part of the
// escape. Strings with a zero byte need an explicit length, as in the control key row, or they end
// at that byte.
INSTANTIATE_TEST_SUITE_P(
    Table, KeySequences,
    ::testing::Values(
        // xterm normal cursor mode, application cursor mode (SS3) and the Linux console
        SequenceCase{"CsiArrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
                     {ext(scan::UP), ext(scan::DOWN), ext(scan::RIGHT), ext(scan::LEFT)}},
        SequenceCase{"Ss3Arrows", "\x1bOA\x1bOB\x1bOC\x1bOD",
                     {ext(scan::UP), ext(scan::DOWN), ext(scan::RIGHT), ext(scan::LEFT)}},
        SequenceCase{"HomeEndXterm", "\x1b[H\x1b[F\x1bOH\x1bOF",
                     {ext(scan::HOME), ext(scan::END), ext(scan::HOME), ext(scan::END)}},
        SequenceCase{"HomeEndVt220Rxvt", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
                     {ext(scan::HOME), ext(scan::END), ext(scan::HOME), ext(scan::END)}},
        SequenceCase{"EditingKeys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
                     {ext(scan::INS), ext(scan::DEL), ext(scan::PGUP), ext(scan::PGDN)}},
        SequenceCase{"F1ToF4Ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS",
                     {ext(scan::F1), ext(scan::F2), ext(scan::F3), ext(scan::F4)}},
        SequenceCase{"F1ToF5Vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
                     {ext(scan::F1), ext(scan::F2), ext(scan::F3), ext(scan::F4), ext(scan::F5)}},
        SequenceCase{"F6ToF10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
                     {ext(scan::F6), ext(scan::F7), ext(scan::F8), ext(scan::F9), ext(scan::F10)}},
        SequenceCase{"F1ToF5LinuxConsole", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
                     {ext(scan::F1), ext(scan::F2), ext(scan::F3), ext(scan::F4), ext(scan::F5)}},
        // modifiers are ignored: Ctrl-Up is Up, Shift-Del is Del, Shift-F1 is F1
        SequenceCase{"ModifiersIgnored", "\x1b[1;5A\x1b[3;2~\x1b[1;2P\x1bO2P\x1b[a\x1b[2^",
                     {ext(scan::UP), ext(scan::DEL), ext(scan::F1), ext(scan::F1), ext(scan::UP),
                      ext(scan::INS)}},
        SequenceCase{"ControlKeys", std::string("\r\x7f\x08\x01\x02\x03\t", 7),
                     {ch(13), ch(8), ch(8), ch(1), ch(2), ch(3), ch(9)}},
        SequenceCase{"NulDropped", std::string("a\0b", 3), {ch('a'), ch('b')}},
        SequenceCase{"Utf8Letters", "ñÑáé¿",
                     {ch(0xA4), ch(0xA5), ch(0xA0), ch(0x82), ch(0xA8)}},
        SequenceCase{"Utf8LineCharacters", "░┌", {ch(0xB0), ch(0xDA)}},
        SequenceCase{"UnmappableDropped", "a€b", {ch('a'), ch('b')}},
        // a glyph of a control code is a screen character, not Ctrl-A or a soft key
        SequenceCase{"ControlGlyphsDropped", "☺♥x", {ch('x')}},
        SequenceCase{"EscBeforeAKey", "\x1bx", {ch(27), ch('x')}},
        SequenceCase{"KeypadApplicationMode", "\x1bOM\x1bOp\x1bOy\x1bOm",
                     {ch(13), ch('0'), ch('9'), ch('-')}},
        // garbage: unknown codes, private replies, intermediates, overlong sequences
        SequenceCase{"UnknownTildeCodeDropped", "\x1b[99~x\x1b[23~\x1b[0~", {ch('x')}},
        SequenceCase{"PrivateReplyDropped", "\x1b[?1;2c\x1b[>0;95;0c", {}},
        SequenceCase{"IntermediateDropped", "\x1b[1 q\x1b[2$~", {}},
        SequenceCase{"OverlongDropped", "\x1b[12345678901234567890123456789012345A", {}},
        SequenceCase{"UnknownFinalsDropped", "\x1b[E\x1b[G\x1b[Z\x1b[I\x1b[O\x1bOz\x1b[[Z", {}},
        SequenceCase{"BracketedPasteMarksDropped", "\x1b[200~hola\x1b[201~",
                     {ch('h'), ch('o'), ch('l'), ch('a')}},
        SequenceCase{"ControlByteAbortsSequence", "\x1b[1\r\x1bO\x7f", {ch(13), ch(8)}},
        SequenceCase{"EscRestartsSequence", "\x1b[1\x1b[B", {ext(scan::DOWN)}},
        // the terminal's answer to "where is the cursor" is no key; xterm's modified F3 is
        SequenceCase{"CursorReportsDropped", "\x1b[24;1R\x1b[12;40R\x1b[2;1Rx", {ch('x')}},
        SequenceCase{"ModifiedF3Kept", "\x1b[1;2R\x1b[1;5R\x1b[R",
                     {ext(scan::F3), ext(scan::F3), ext(scan::F3)}},
        SequenceCase{"InvalidUtf8Dropped", "\xff\xc3(\xc1\x81\xe0\x80\x80\xed\xa0\x80\x80z",
                     {ch('('), ch('z')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, OwedCursorReportOnRowOneIsDroppedOnceEvenSplit) {
    KeyDecoder d;
    // An answer from row 1 has the same form as xterm's F3 with a modifier, so the bytes alone
    // cannot tell them apart. This call makes the decoder take the next such sequence as the
    // answer.
    d.expect_cursor_report();
    EXPECT_EQ(d.feed("\x1b[1;", milliseconds(500)), std::vector<Key>{});
    EXPECT_EQ(d.feed("1Ra", milliseconds(5)), std::vector<Key>{ch('a')});
    // Only the answer owed is dropped: the next one of that form is the user's modified F3.
    EXPECT_EQ(d.feed("\x1b[1;1R", milliseconds(500)), std::vector<Key>{ext(scan::F3)});
}

// The answer to "where is the cursor" comes out as a report of its own, never as a key, and
// the keys around it stay keys in their order.
TEST(KeyDecoder, CursorAnswerIsAReportBetweenTheKeys) {
    // asked says whether an answer is announced before the bytes come; report is what must be
    // collected after the last chunk.
    struct Case {
        const char* name;
        bool asked;
        std::vector<std::string> chunks;
        std::vector<Key> keys;
        std::optional<CursorReport> report;
    };
    // Row 24 cannot be a modified F3, so that answer is recognised even unasked, while "1;2" is F3
    // unless an answer is owed. A private marker, a third number or a row of 0 gives neither a key
    // nor a report.
    const Case cases[] = {
        {"AnswerAmongKeys", true, {"a\x1b[12;40Rb"}, {ch('a'), ch('b')}, CursorReport{12, 40}},
        {"AnswerOnRowOne", true, {"\x1b[1;2R"}, {}, CursorReport{1, 2}},
        {"AnswerSplit", true, {"x\x1b[2", "5;8", "0Ry"}, {ch('x'), ch('y')}, CursorReport{25, 80}},
        {"UnaskedAnswer", false, {"\x1b[24;1R"}, {}, CursorReport{24, 1}},
        {"ModifiedF3IsNoAnswer", false, {"\x1b[1;2R"}, {ext(scan::F3)}, std::nullopt},
        {"PrivateMarkerIsNoAnswer", true, {"\x1b[?3;4Rz"}, {ch('z')}, std::nullopt},
        {"ThreeNumbersAreNoAnswer", true, {"\x1b[3;4;5R"}, {}, std::nullopt},
        {"RowZeroIsNoAnswer", true, {"\x1b[0;4R"}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        KeyDecoder d;
        if (c.asked) d.expect_cursor_report();
        std::vector<Key> got;
        for (const auto& chunk : c.chunks) {
            auto keys = d.feed(chunk, milliseconds(5));
            got.insert(got.end(), keys.begin(), keys.end());
        }
        EXPECT_EQ(got, c.keys) << c.name;
        EXPECT_EQ(d.take_cursor_report(), c.report) << c.name;
        EXPECT_EQ(d.take_cursor_report(), std::nullopt) << c.name << ": taken once";
    }
}

TEST(KeyDecoder, LoneEscIsEscAfterThirtyMilliseconds) {
    KeyDecoder d;
    EXPECT_TRUE(d.feed("\x1b", milliseconds(500)).empty());
    EXPECT_TRUE(d.esc_pending());
    EXPECT_TRUE(d.tick(milliseconds(0)).empty());
    // The limit is inclusive: 29 milliseconds still wait, 30 release the key.
    EXPECT_TRUE(d.tick(milliseconds(29)).empty());
    EXPECT_EQ(d.tick(milliseconds(30)), std::vector<Key>{ch(27)});
    EXPECT_FALSE(d.incomplete());
    // The Esc has been handed out and is no longer pending, so more time must not produce it
    // again.
    EXPECT_TRUE(d.tick(milliseconds(100)).empty());
}

TEST(KeyDecoder, SequenceContinuedWithinTheTimeOut) {
    KeyDecoder d;
    EXPECT_TRUE(d.feed("\x1b", milliseconds(0)).empty());
    // One millisecond under the limit, the bytes still belong to the pending ESC and complete an
    // arrow key.
    EXPECT_EQ(d.feed("[A", milliseconds(29)), std::vector<Key>{ext(scan::UP)});
}

TEST(KeyDecoder, BytesAfterTheTimeOutAreKeysOfTheirOwn) {
    KeyDecoder d;
    EXPECT_TRUE(d.feed("\x1b", milliseconds(0)).empty());
    // The elapsed time is applied before the new bytes: at 30 milliseconds the ESC is released
    // first, and the bracket and the letter then count as typed characters.
    EXPECT_EQ(d.feed("[A", milliseconds(30)), (std::vector<Key>{ch(27), ch('['), ch('A')}));
}

TEST(KeyDecoder, TwoEscapesAreTwoEscKeys) {
    KeyDecoder d;
    // A second ESC cannot continue the first, so the first is released at once. The second then
    // waits for its own time-out.
    EXPECT_EQ(d.feed("\x1b\x1b", milliseconds(0)), std::vector<Key>{ch(27)});
    EXPECT_EQ(d.tick(milliseconds(30)), std::vector<Key>{ch(27)});
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
    struct Split {
        std::vector<std::string> chunks;
        Key key;
    };
    // The last two cases split single letters, not escape sequences: c3 b1 is ñ, code A4 in code
    // page 437, and e2 96 91 is the light shade, code B0.
    const Split cases[] = {
        {{"\x1b", "[", "1", "5", "~"}, ext(scan::F5)},
        {{"\x1b[", "2", "1~"}, ext(scan::F10)},
        {{"\x1bO", "P"}, ext(scan::F1)},
        {{"\x1b[", "[", "E"}, ext(scan::F5)},
        {{"\x1b[1;", "5", "C"}, ext(scan::RIGHT)},
        {{"\xc3", "\xb1"}, ch(0xA4)},
        {{"\xe2\x96", "\x91"}, ch(0xB0)},
    };
    for (const auto& c : cases) {
        KeyDecoder d;
        std::vector<Key> got;
        // Each piece comes a few milliseconds after the one before, well within the time-out
        // (a partial sequence other than a lone ESC waits for its end however long it takes).
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            auto keys = d.feed(c.chunks[i], milliseconds(i == 0 ? 1000 : 5));
            got.insert(got.end(), keys.begin(), keys.end());
            if (i + 1 < c.chunks.size()) {
                EXPECT_TRUE(keys.empty()) << c.chunks[0];
                // This time is not added to that of the next piece. In the first case 29 + 5 would
                // exceed the limit of 30 after the lone ESC, yet the pieces must still join into
                // F5.
                EXPECT_TRUE(d.tick(milliseconds(29)).empty());
            }
        }
        EXPECT_EQ(got, std::vector<Key>{c.key}) << c.chunks[0] << c.chunks[1];
    }
}

TEST(KeyDecoder, GarbageNeverCrashesAndTheDecoderRecovers) {
    // The fixed seed makes every run use the same junk, so a failing round can be repeated.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> byte(0, 255), length(1, 24);
    // Odd rounds draw from all 256 byte values. Even rounds draw from these characters, which form
    // the start, numbers and finals of real sequences and pieces of UTF-8, and so get deeper into
    // the decoder than pure noise.
    std::string alphabet = "\x1b[O;~0123456789ABCDPQRS\xc3\xb1\xe2\x80";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 2000; ++round) {
        KeyDecoder d;
        std::string junk;
        int n = length(random);
        for (int i = 0; i < n; ++i)
            junk.push_back(round % 2 ? static_cast<char>(byte(random)) : alphabet[pick(random)]);
        d.feed(junk, milliseconds(0));
        // Whatever state the junk left: after a time-out and a CR the next key is Enter again.
        d.tick(milliseconds(30));
        auto keys = d.feed("\r", milliseconds(30));
        ASSERT_FALSE(keys.empty());
        // Only the last key is compared, because the CR may first release keys the junk had left
        // pending.
        EXPECT_EQ(keys.back(), ch(13));
        EXPECT_FALSE(d.incomplete());
        for (const Key& k : keys) {
            EXPECT_FALSE(k.code == 0 && k.scan == 0);  // never a bare 0: it reads as an extended key
        }
    }
}

TEST(KeyDecoder, ExtendedKeysCarryCodeZero) {
    auto keys = decode("\x1b[A");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0].is_extended());
    EXPECT_EQ(keys[0].code, 0);
    // The literal 72, the PC scan code of the Up key, ties the result to a real value; comparing
    // with scan::UP would still pass if that constant were changed.
    EXPECT_EQ(keys[0].scan, 72);
}

}  // namespace
}  // namespace zevra
