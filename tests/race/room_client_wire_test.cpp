// The wire format's readers: what both the relay and the client refuse.
#include <gtest/gtest.h>

#include "platform/room_client_wire.h"

namespace {

using roomwire::Reader;
using roomwire::Writer;

// Each text is judged twice, without and with the flag that lets control characters through.
// Newline, delete and nul therefore differ between the two columns, while malformed UTF-8 is
// refused in both.
TEST(RoomWire, CleanTextIsValidUtf8WithoutControlCharacters) {
    struct Case {
        const char* name;
        std::string text;
        bool clean;
        bool cleanWithControls;
    };
    const std::vector<Case> cases = {
        {"empty", "", true, true},
        {"ascii", "Ann;Bob", true, true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, true},
        {"newline", "YOU\nLOSE", false, true},
        {"delete", "a\x7F", false, true},
        {"nul", std::string("a\0b", 3), false, true},
        {"overlong slash", "\xC0\xAF", false, false},
        {"overlong three bytes", "\xE0\x80\xAF", false, false},
        {"surrogate", "\xED\xA0\x80", false, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, false},
        {"cut short", "\xE2\x82", false, false},
        {"lone continuation", "\x80", false, false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reader::IsCleanText(c.text), c.clean) << c.name;
        EXPECT_EQ(Reader::IsCleanText(c.text, true), c.cleanWithControls) << c.name;
    }
}

TEST(RoomWire, ReadersNeverTrustALength) {
    // Runs the reads in order, then reports whether all of them fitted. The messages start with
    // one byte that is not part of the tested field, which is why every reader calls U8 first.
    const auto read = [](const std::vector<std::uint8_t>& bytes, auto&& fields) {
        Reader in(bytes.data(), bytes.size());
        fields(in);
        return in.ok();
    };
    // A text within its bound, one over it, one longer than the message.
    EXPECT_TRUE(read(Writer(1).Str8("abcd").Take(), [](Reader& in) { in.U8(); in.Str8(4); }));
    EXPECT_FALSE(read(Writer(1).Str8("abcde").Take(), [](Reader& in) { in.U8(); in.Str8(4); }));
    // The length byte claims 9 with two bytes left. The bound of 64 would allow 9, so only the
    // check against the end of the message can refuse it.
    EXPECT_FALSE(read({1, 9, 'a', 'b'}, [](Reader& in) { in.U8(); in.Str8(64); }));
    // Two length bytes of 0xFF give 65535, again under the bound, with a single byte behind them.
    EXPECT_FALSE(read({1, 0xFF, 0xFF, 'a'}, [](Reader& in) { in.U8(); in.Bytes16(100000); }));
    EXPECT_FALSE(read({1, 2}, [](Reader& in) { in.U8(); in.U32(); }));
    // A failed reader stays failed and reads zeros.
    Reader in(nullptr, 0);
    // With no data at all the null pointer must not be touched.
    EXPECT_EQ(in.U32(), 0u);
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.U8(), 0u);
    EXPECT_FALSE(in.ok());
}

TEST(RoomWire, CallArgumentsAreCheckedWhole) {
    // Skips the writer's leading byte and demands that the arguments end exactly at the last byte,
    // so left-over bytes fail as well as missing ones.
    const auto args = [](auto&& write) {
        Writer w(0);
        write(w);
        const auto bytes = w.Take();
        Reader in(bytes.data() + 1, bytes.size() - 1);
        return roomwire::SkipArgs(in) && in.atEnd();
    };
    // Exactly the limit, which is still accepted; the last check goes one byte over it.
    const std::vector<std::uint8_t> jpeg(roomwire::kMaxArgBytes, 0xFF);
    EXPECT_TRUE(args([](Writer& w) { w.U8(0); }));
    EXPECT_TRUE(args([&](Writer& w) { w.U8(3).U8(1).Bytes16("Ann;Bob", 7).U8(2).I64(-5).U8(3).Bytes32(jpeg.data(), jpeg.size()); }));
    EXPECT_FALSE(args([](Writer& w) { w.U8(17); }));                           // too many
    EXPECT_FALSE(args([](Writer& w) { w.U8(1).U8(9).I64(1); }));               // unknown tag
    EXPECT_FALSE(args([](Writer& w) { w.U8(2).U8(2).I64(1); }));               // one missing
    EXPECT_FALSE(args([](Writer& w) { w.U8(1).U8(1).Bytes16("\xC0\xAF", 2); }));  // not UTF-8
    std::vector<std::uint8_t> big(roomwire::kMaxArgBytes + 1);
    EXPECT_FALSE(args([&](Writer& w) { w.U8(1).U8(3).Bytes32(big.data(), big.size()); }));
}

TEST(RoomWire, SequencesCompareInWrapAroundOrder) {
    struct Case {
        std::uint32_t seq, last;
        bool newer;
    };
    // The order follows the unsigned difference: 1 - 0xFFFFFFFF wraps to 2, so 1 is newer.
    // 0x7FFFFFFF ahead is the furthest that counts, and exactly half the range, 0x80000000, does
    // not.
    for (const Case c : {Case{2, 1, true}, Case{1, 2, false}, Case{5, 5, false}, Case{1, 0xFFFFFFFF, true},
                         Case{0xFFFFFFFF, 1, false}, Case{0x7FFFFFFF, 0, true}, Case{0x80000000, 0, false}}) {
        EXPECT_EQ(roomwire::IsNewer(c.seq, c.last), c.newer) << c.seq << " after " << c.last;
    }
}

}  // namespace
