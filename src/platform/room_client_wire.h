#pragma once
// The race relay's binary wire format, shared by zelvaro-race and the room clients (the one
// piece of code the relay and the game have in common). services/race/README.md documents it.
// Every ENet packet is one message: a type byte, then the fields, little-endian; texts and byte
// arrays carry their length in front. Readers never trust a length: a short or overlong field
// marks the reader failed and the message is refused whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace roomwire {

inline constexpr std::uint16_t kWireVersion = 1;

// ENet channels.
inline constexpr std::uint8_t kChannelReliable = 0;  // everything but state updates, in order
inline constexpr std::uint8_t kChannelState = 1;     // state updates, unreliable and sequenced
inline constexpr std::size_t kChannels = 2;

// Bounds of every field a client can send (bytes, UTF-8).
inline constexpr std::size_t kMaxPlayerName = 32;
inline constexpr std::size_t kMaxRoomName = 64;
inline constexpr std::size_t kMaxGameVersion = 16;
inline constexpr std::size_t kMaxMethod = 48;
inline constexpr std::size_t kMaxTemplate = 48;
inline constexpr std::size_t kMaxArgs = 16;
inline constexpr std::size_t kMaxText = 2048;
inline constexpr std::size_t kMaxArgBytes = 32 * 1024;  // an avatar JPEG
inline constexpr std::size_t kMaxCall = 40 * 1024;      // a whole call message
inline constexpr std::size_t kMaxState = 8 * 1024;      // one state update's payload
inline constexpr std::size_t kMaxPacket = 48 * 1024;    // anything larger is refused by ENet
inline constexpr std::size_t kMaxRoomPlayers = 4;
inline constexpr std::size_t kMaxObjectsPerPlayer = 16;
inline constexpr std::size_t kMaxListedRooms = 50;
// View numbers: player number * kViewsPerPlayer + 1 .. + kViewsPerPlayer - 1.
inline constexpr std::uint32_t kViewsPerPlayer = 1000;

// Client -> relay.
enum class ClientMsg : std::uint8_t {
    hello = 1,         // u16 wire version, str8 game version, str8 player name
    createRoom = 2,    // str8 room name (empty: the relay names it), u8 player limit
    joinRoom = 3,      // str8 room name
    joinRandom = 4,    // -
    leaveRoom = 5,     // -
    setRoomOpen = 6,   // u8 open (host only)
    listRooms = 7,     // -
    call = 8,          // u8 target, str8 method, u8 count, args
    createObject = 9,  // u32 view, str8 template
    removeObject = 10, // u32 view
    state = 11,        // u32 view, u32 sequence, bytes16 payload (state channel)
    ping = 12,         // u32 token
};

// Relay -> client.
enum class ServerMsg : std::uint8_t {
    welcome = 64,        // u16 wire version, str8 region
    refused = 65,        // u8 Refusal, then the relay disconnects
    roomJoined = 66,     // str8 name, u8 me, u8 host, u8 limit, u8 open, u8 created,
                         // u8 n {u8 number, str8 name}, u8 m {u32 view, u8 owner, str8 template}
    joinFailed = 67,     // u8 JoinOp, u8 JoinFailure
    playerJoined = 68,   // u8 number, str8 name
    playerLeft = 69,     // u8 number, u8 host (after the leave)
    leftRoom = 70,       // -
    call = 71,           // u8 sender, u8 target, str8 method, u8 count, args
    objectCreated = 72,  // u32 view, u8 owner, str8 template
    objectRemoved = 73,  // u32 view
    state = 74,          // u8 sender, u32 view, u32 sequence, bytes16 payload (state channel)
    roomList = 75,       // u32 open rooms of this version, u8 n {str8 name, u8 players, u8 limit, u8 open}
    pong = 76,           // u32 token, u32 rooms waiting for a second player, u32 players
    roomOpen = 77,       // u8 open
};

enum class CallTarget : std::uint8_t { others = 0, host = 1, all = 2 };
enum class ArgTag : std::uint8_t { text = 1, integer = 2, bytes = 3 };
enum class JoinOp : std::uint8_t { create = 1, join = 2, random = 3 };
enum class JoinFailure : std::uint8_t {
    nameTaken = 1,
    notFound = 2,
    full = 3,
    closed = 4,
    alreadyInRoom = 5,
    noOpenRoom = 6,
    badRequest = 7,
};
enum class Refusal : std::uint8_t { wireVersion = 1, serverFull = 2, protocol = 3, flood = 4, idle = 5, stopping = 6 };

// ---- writing -------------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::uint8_t type) : out_(1, type) {}
    template <class E>
    explicit Writer(E type) : Writer(static_cast<std::uint8_t>(type)) {}

    Writer& U8(std::uint8_t v) { return Raw(&v, 1); }
    Writer& U16(std::uint16_t v) { return Le(v, 2); }
    Writer& U32(std::uint32_t v) { return Le(v, 4); }
    Writer& I64(std::int64_t v) { return Le(static_cast<std::uint64_t>(v), 8); }
    // Texts longer than their length field allows are cut; callers bound them first.
    Writer& Str8(std::string_view s) {
        const std::size_t n = s.size() < 255 ? s.size() : 255;
        U8(static_cast<std::uint8_t>(n));
        return Raw(s.data(), n);
    }
    Writer& Bytes16(const void* data, std::size_t size) {
        const std::size_t n = size < 65535 ? size : 65535;
        U16(static_cast<std::uint16_t>(n));
        return Raw(data, n);
    }
    Writer& Bytes32(const void* data, std::size_t size) {
        U32(static_cast<std::uint32_t>(size));
        return Raw(data, size);
    }
    Writer& Raw(const void* data, std::size_t size) {
        if (size == 0) return *this;
        const std::size_t at = out_.size();
        out_.resize(at + size);
        std::memcpy(out_.data() + at, data, size);
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    Writer& Le(std::uint64_t v, int n) {
        std::uint8_t bytes[8];
        for (int i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
        return Raw(bytes, static_cast<std::size_t>(n));
    }
    std::vector<std::uint8_t> out_;
};

// ---- reading -------------------------------------------------------------------------------

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }
    const std::uint8_t* position() const { return p_; }
    void Fail() { ok_ = false; p_ = end_; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Le(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
    std::int64_t I64() { return static_cast<std::int64_t>(Le(8)); }
    // A text of at most `max` bytes that is valid UTF-8 without control characters.
    std::string Str8(std::size_t max) {
        const std::size_t n = U8();
        if (n > max || !Need(n)) { Fail(); return {}; }
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        if (!IsCleanText(s)) { Fail(); return {}; }
        return s;
    }
    // A view into the message of at most `max` bytes (valid while the packet lives).
    std::string_view Bytes16(std::size_t max) { return Span(U16(), max); }
    std::string_view Bytes32(std::size_t max) { return Span(U32(), max); }

    static bool IsCleanText(std::string_view s, bool allowControl = false) {
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            std::size_t len = 0;
            std::uint32_t cp = 0;
            if (c < 0x80) { len = 1; cp = c; }
            else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
            else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
            else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
            else return false;
            if (i + len > s.size()) return false;
            for (std::size_t k = 1; k < len; ++k) {
                const auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) return false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            if (!allowControl && (cp < 0x20 || cp == 0x7F)) return false;
            i += len;
        }
        return true;
    }

private:
    bool Need(std::size_t n) const { return ok_ && remaining() >= n; }
    std::uint64_t Le(int n) {
        if (!Need(static_cast<std::size_t>(n))) { Fail(); return 0; }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += n;
        return v;
    }
    std::string_view Span(std::size_t n, std::size_t max) {
        if (!ok_ || n > max || !Need(n)) { Fail(); return {}; }
        std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

// Checks the arguments of a call (count, tags and sizes) and leaves the reader after them.
// Shared by both ends so that the relay forwards exactly what a client will accept.
inline bool SkipArgs(Reader& in) {
    const std::size_t count = in.U8();
    if (count > kMaxArgs) { in.Fail(); return false; }
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        switch (static_cast<ArgTag>(in.U8())) {
            case ArgTag::text: {
                const std::string_view text = in.Bytes16(kMaxText);
                if (in.ok() && !Reader::IsCleanText(text, true)) in.Fail();
                break;
            }
            case ArgTag::integer: in.I64(); break;
            case ArgTag::bytes: in.Bytes32(kMaxArgBytes); break;
            default: in.Fail(); break;
        }
    }
    return in.ok();
}

// Whether `seq` is newer than `last` in wrap-around order (sequences start at 1).
inline bool IsNewer(std::uint32_t seq, std::uint32_t last) {
    return static_cast<std::int32_t>(seq - last) > 0;
}

}  // namespace roomwire
