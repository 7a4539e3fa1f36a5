#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace race {

// Why the relay threw a message or a client away (a metric label each).
enum class Drop : std::size_t {
    malformed,     // truncated, overlong field, bad text, trailing bytes, unknown type
    beforeHello,   // anything but hello first
    wireVersion,   // a client of another wire format
    wrongChannel,  // a reliable message on the state channel or the reverse
    notInRoom,     // a room message from outside a room
    notOwner,      // a view the sender does not own, or one of another room
    badView,       // a view number outside the sender's range, or taken
    stale,         // a state update older than the last one forwarded
    rate,          // over the client's message or byte rate
    flood,         // so far over its rate that the client was dropped
    idle,          // nothing received for too long
    halfOpen,      // connected but never said hello
    full,          // no room for another connection from that address
    count
};

// Counters of the single-threaded relay; rates are those of the last whole second.
struct RelayMetrics {
    static const char* DropLabel(Drop drop);

    void Count(Drop drop) { ++drops[static_cast<std::size_t>(drop)]; }
    // Rolls the per-second rates over; call about once a second with the seconds since the last.
    void Tick(double seconds);
    std::string Render(std::size_t rooms, std::size_t players, std::size_t peers) const;

    std::array<std::uint64_t, static_cast<std::size_t>(Drop::count)> drops{};
    std::uint64_t messagesIn = 0, messagesOut = 0, bytesIn = 0, bytesOut = 0;
    std::uint64_t clientsDropped = 0, connections = 0;
    double messagesInPerSecond = 0, messagesOutPerSecond = 0;
    double bytesInPerSecond = 0, bytesOutPerSecond = 0;

private:
    std::uint64_t lastMessagesIn_ = 0, lastMessagesOut_ = 0, lastBytesIn_ = 0, lastBytesOut_ = 0;
};

}  // namespace race
