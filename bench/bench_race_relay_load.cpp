// The load of the race relay benchmark: rooms of two simulated players, each streaming 20
// pictures a second of 3 KB (unreliable state updates) and one remote call a second, both
// players of a room on the same thread so that one clock stamps the send and the arrival.
// Talks to zelvaro-race (--target relay) or to the bare forwarder (--target forward).
// Prints: rooms, sent, received, lost_pct, p50_ms, p90_ms, p99_ms, p999_ms, max_ms.
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/room_client_wire.h"

namespace {

using Clock = std::chrono::steady_clock;
using roomwire::ClientMsg;
using roomwire::ServerMsg;
using roomwire::Writer;

// Measures one-way delay and loss by stamping steady-clock times into packets and reading them
// back in the same process. The main function splits the rooms over worker threads, and each
// worker runs its own ENet host: it connects its players, brings them into their rooms, then
// alternates between draining events and sending what is due. Two atomics set by main open the
// measuring window and end the worker loops, while a third counts ready players back to main. Each
// worker fills its own Result without a lock, so main may merge them only after the joins.
constexpr std::size_t kPicture = 3000;
constexpr std::int64_t kPictureEvery = 50000;  // microseconds
constexpr std::int64_t kCallEvery = 1000000;

// The steady clock has an arbitrary origin, so a value only means something as a difference from
// another one taken on this machine.
std::int64_t Micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

struct Options {
    bool relay = true;
    int port = 0;
    int rooms = 100;
    double seconds = 5;
    double warmup = 2;
    int threads = 4;
};

struct Player {
    ENetPeer* peer = nullptr;
    int room = 0;
    int side = 0;
    bool connected = false;
    bool ready = false;  // in its room with its object (relay) or paired (forward)
    // Set from the join reply; on a guest that has not connected yet, -1 marks that its room
    // already exists and a join is owed.
    int number = 0;
    std::uint32_t view = 0;
    std::uint32_t sequence = 0;
    std::int64_t nextPicture = 0, nextCall = 0;
};

struct Result {
    std::vector<float> latencies;
    // These samples are in latencies too, so the overall percentiles cover pictures and calls
    // together.
    std::vector<float> callLatencies;  // the reliable calls alone
    std::uint64_t sent = 0, received = 0;
    int ready = 0;
};

std::atomic<int> readyPlayers{0};
std::atomic<bool> measuring{false};
std::atomic<bool> finished{false};

void Send(ENetPeer* peer, std::uint8_t channel, const std::vector<std::uint8_t>& bytes) {
    // Channel 0 carries set-up and calls, which must arrive. A picture exceeds ENet's default MTU,
    // and without the unreliable fragment flag ENet would send its pieces reliably, hiding loss
    // behind resends.
    const enet_uint32 flags = channel == 0 ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet owns the packet once the send succeeds; after a failure it is still ours and would
    // leak.
    if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

std::string RoomName(int room) { return "bench-" + std::to_string(room); }

void RunThread(const Options& o, int firstRoom, int rooms, Result& result) {
    ENetHost* host = enet_host_create(nullptr, static_cast<std::size_t>(rooms) * 2, 2, 0, 0);
    if (!host) {
        std::fprintf(stderr, "no ENet host\n");
        return;
    }
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(o.port);
    // Sized once and never resized, because each peer's data pointer refers to an element. Players
    // 2k and 2k+1 share a room: the even one hosts, the odd one is the guest.
    std::vector<Player> players(static_cast<std::size_t>(rooms) * 2);
    // Threads start at different rooms, so each draws its own sequence, and the same split of
    // rooms draws the same ones again.
    std::mt19937 random(static_cast<unsigned>(firstRoom + 1));
    for (std::size_t i = 0; i < players.size(); ++i) {
        Player& p = players[i];
        p.room = firstRoom + static_cast<int>(i / 2);
        p.side = static_cast<int>(i % 2);
        p.peer = enet_host_connect(host, &address, 2, 0);
        p.peer->data = &p;
        // The 0 keeps ENet's default retry limit; the other two are the minimum and maximum
        // timeout in milliseconds.
        enet_peer_timeout(p.peer, 0, 10000, 30000);
    }
    std::vector<std::uint8_t> picture(kPicture + 64, 0x5A);
    // Copied with memcpy because the stamp may land on an unaligned offset, such as byte 1 of a
    // forwarded packet.
    const auto stamp = [](std::vector<std::uint8_t>& bytes, std::size_t at, std::int64_t t) { std::memcpy(bytes.data() + at, &t, 8); };
    // Acts once per player, so readyPlayers can reach exactly two per room. The random first
    // deadlines spread pictures over 50 ms and calls over a second; otherwise players that became
    // ready together would send in bursts.
    const auto becomeReady = [&](Player& p) {
        if (p.ready) return;
        p.ready = true;
        ++result.ready;
        readyPlayers.fetch_add(1);
        const std::int64_t now = Micros();
        p.nextPicture = now + static_cast<std::int64_t>(random() % kPictureEvery);
        p.nextCall = now + static_cast<std::int64_t>(random() % kCallEvery);
    };

    while (!finished.load(std::memory_order_relaxed)) {
        ENetEvent event;
        // Waits at most 1 ms for traffic, so the send deadlines below are still checked often when
        // nothing arrives.
        int got = enet_host_service(host, &event, 1);
        while (got > 0) {
            Player& p = *static_cast<Player*>(event.peer->data);
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                p.connected = true;
                if (o.relay) {
                    Send(p.peer, 0, Writer(ClientMsg::hello).U16(roomwire::kWireVersion).Str8("bench").Str8("p").Take());
                    // Only the host creates the room. The guest just says hello here and joins
                    // after the host's roomJoined has come back.
                    if (p.side == 0) Send(p.peer, 0, Writer(ClientMsg::createRoom).Str8(RoomName(p.room)).U8(2).Take());
                } else {
                    // Both players of a room send the same four-byte room id as their first
                    // packet, which is the key they share; they count as ready without waiting for
                    // a reply.
                    std::vector<std::uint8_t> pair(4);
                    const std::uint32_t id = static_cast<std::uint32_t>(p.room);
                    std::memcpy(pair.data(), &id, 4);
                    Send(p.peer, 0, pair);
                    becomeReady(p);
                }
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const std::uint8_t* d = event.packet->data;
                const std::size_t n = event.packet->dataLength;
                // Taken before the message is handled, so the work below does not add to the
                // measured delay.
                const std::int64_t now = Micros();
                std::int64_t sentAt = -1;
                bool isCall = false;
                if (o.relay) {
                    if (d[0] == static_cast<std::uint8_t>(ServerMsg::roomJoined)) {
                        // Byte 1 is the length of a text that starts at byte 2, and the player
                        // number follows it: with a length of 7 it is d[9].
                        p.number = d[2 + d[1]];
                        // Gives each player number its own block of view ids, so the two objects
                        // in a room do not collide.
                        p.view = static_cast<std::uint32_t>(p.number) * roomwire::kViewsPerPlayer + 1;
                        Send(p.peer, 0, Writer(ClientMsg::createObject).U32(p.view).Str8("PreSync").Take());
                        becomeReady(p);
                        // The host's room exists now: its guest may join.
                        if (p.side == 0) {
                            // The guest sits right after its host in the vector. If it is not
                            // connected yet, the marker set here makes the loop over players send
                            // the join later.
                            Player& guest = players[static_cast<std::size_t>(&p - players.data()) + 1];
                            if (guest.connected) Send(guest.peer, 0, Writer(ClientMsg::joinRoom).Str8(RoomName(guest.room)).Take());
                            else guest.number = -1;  // join once connected
                        }
                    } else if (d[0] == static_cast<std::uint8_t>(ServerMsg::joinFailed)) {
                        // A refused join is simply tried again, once per refusal.
                        Send(p.peer, 0, Writer(ClientMsg::joinRoom).Str8(RoomName(p.room)).Take());
                    } else if (d[0] == static_cast<std::uint8_t>(ServerMsg::state) && n >= 12 + 8) {
                        // The stamp is the first 8 bytes of the picture, which start at offset 12
                        // in the relayed message; the length check covers bytes 12 to 19.
                        std::memcpy(&sentAt, d + 12, 8);
                    } else if (d[0] == static_cast<std::uint8_t>(ServerMsg::call) && n >= 18) {
                        std::memcpy(&sentAt, d + 10, 8);
                        isCall = true;
                    }
                } else if (n >= 9) {
                    // A forwarded packet is one tag byte, 1 for a picture or 2 for a call, and
                    // then the stamp.
                    std::memcpy(&sentAt, d + 1, 8);
                    isCall = d[0] == 2;
                }
                // Messages without a stamp leave sentAt at -1 and so give no sample.
                if (sentAt > 0 && measuring.load(std::memory_order_relaxed)) {
                    result.latencies.push_back(static_cast<float>(now - sentAt) / 1000.0f);
                    if (isCall) result.callLatencies.push_back(result.latencies.back());
                    ++result.received;
                }
                enet_packet_destroy(event.packet);
            }
            // Takes the events already queued without waiting again, so a burst is emptied before
            // the next sends.
            got = enet_host_check_events(host, &event);
        }
        // Guests whose host's room came before they connected.
        const std::int64_t now = Micros();
        for (Player& p : players) {
            if (o.relay && p.side == 1 && p.connected && p.number == -1) {
                p.number = 0;
                Send(p.peer, 0, Writer(ClientMsg::joinRoom).Str8(RoomName(p.room)).Take());
            }
            if (!p.ready) continue;
            if (now >= p.nextPicture) {
                p.nextPicture += kPictureEvery;
                // A small delay keeps the fixed rhythm, but a player more than a period behind
                // starts afresh instead of sending a burst. Due at 100000 and seen at 170000, the
                // next would be 150000, which is past, so it becomes 220000.
                if (p.nextPicture < now) p.nextPicture = now + kPictureEvery;
                if (o.relay) {
                    Writer w(ClientMsg::state);
                    w.U32(p.view).U32(++p.sequence);
                    stamp(picture, 0, Micros());
                    w.Bytes16(picture.data(), kPicture);
                    Send(p.peer, 1, w.Take());
                } else {
                    std::vector<std::uint8_t> bytes(1 + kPicture);
                    bytes[0] = 1;
                    stamp(bytes, 1, Micros());
                    Send(p.peer, 1, bytes);
                }
                if (measuring.load(std::memory_order_relaxed)) ++result.sent;
            }
            if (now >= p.nextCall) {
                // Calls have no such restart: a player several seconds behind sends one overdue
                // call per pass until it has caught up.
                p.nextCall += kCallEvery;
                if (o.relay) {
                    Send(p.peer, 0, Writer(ClientMsg::call).U8(0).Str8("Tick").U8(1).U8(2).I64(Micros()).Take());
                } else {
                    std::vector<std::uint8_t> bytes(1 + 8 + 16);
                    bytes[0] = 2;
                    stamp(bytes, 1, Micros());
                    Send(p.peer, 0, bytes);
                }
                if (measuring.load(std::memory_order_relaxed)) ++result.sent;
            }
        }
        // Sends the queued packets now; otherwise they would wait for the next service call and
        // that time would count as latency.
        enet_host_flush(host);
    }
    for (Player& p : players) enet_peer_disconnect_now(p.peer, 0);
    enet_host_flush(host);
    enet_host_destroy(host);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Options come in pairs, so a last flag without a value is ignored, as is an unknown name with
    // its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* v = argv[i + 1];
        if (arg == "--target") o.relay = std::strcmp(v, "relay") == 0;
        else if (arg == "--port") o.port = std::atoi(v);
        else if (arg == "--rooms") o.rooms = std::atoi(v);
        else if (arg == "--seconds") o.seconds = std::atof(v);
        else if (arg == "--warmup") o.warmup = std::atof(v);
        else if (arg == "--threads") o.threads = std::atoi(v);
    }
    if (enet_initialize() != 0 || o.port <= 0) return 2;
    // No more threads than rooms, so that none is left without work, but at least one.
    const int threads = std::max(1, std::min(o.threads, o.rooms));
    // Sized before the threads start, since each keeps a reference to its element.
    std::vector<Result> results(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    int first = 0;
    for (int t = 0; t < threads; ++t) {
        // The first threads take the remainder: 10 rooms on 4 threads give 3, 3, 2 and 2, starting
        // at rooms 0, 3, 6 and 8.
        const int rooms = o.rooms / threads + (t < o.rooms % threads ? 1 : 0);
        workers.emplace_back(RunThread, std::cref(o), first, rooms, std::ref(results[static_cast<std::size_t>(t)]));
        first += rooms;
    }
    // Everyone in their rooms first (bounded), then the warm-up, then the measurement.
    const auto setupEnd = Clock::now() + std::chrono::seconds(60);
    while (readyPlayers.load() < o.rooms * 2 && Clock::now() < setupEnd) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // May be below two per room when the wait timed out; the run goes on and the printed count
    // shows it.
    const int ready = readyPlayers.load();
    std::this_thread::sleep_for(std::chrono::duration<double>(o.warmup));
    measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    measuring = false;
    // Late arrivals of what was sent in the window still count.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    finished = true;
    for (std::thread& w : workers) w.join();

    std::vector<float> all, calls;
    std::uint64_t sent = 0, received = 0;
    for (Result& r : results) {
        all.insert(all.end(), r.latencies.begin(), r.latencies.end());
        calls.insert(calls.end(), r.callLatencies.begin(), r.callLatencies.end());
        sent += r.sent;
        received += r.received;
    }
    std::sort(all.begin(), all.end());
    std::sort(calls.begin(), calls.end());
    // Needs the sorted samples and rounds the index down: of 200 samples, p99 is index 197.
    // Without samples it gives -1.
    const auto pct = [&](double q) { return all.empty() ? -1.0 : static_cast<double>(all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))]); };
    // Covers pictures and calls together: 2000 sent and 1990 received is 0.5 percent. With nothing
    // sent it reports 100, and the print clamps negative values to 0.
    const double lost = sent == 0 ? 100.0 : 100.0 * (1.0 - static_cast<double>(received) / static_cast<double>(sent));
    const double callP99 = calls.empty() ? -1.0 : static_cast<double>(calls[static_cast<std::size_t>(0.99 * static_cast<double>(calls.size() - 1))]);
    const double callP50 = calls.empty() ? -1.0 : static_cast<double>(calls[calls.size() / 2]);
    std::printf("calls_p50_ms=%.3f calls_p99_ms=%.3f ", callP50, callP99);
    std::printf("rooms=%d ready_players=%d sent=%llu received=%llu lost_pct=%.2f p50_ms=%.3f p90_ms=%.3f p99_ms=%.3f p999_ms=%.3f max_ms=%.3f\n",
                o.rooms, ready, static_cast<unsigned long long>(sent), static_cast<unsigned long long>(received),
                std::max(0.0, lost), pct(0.5), pct(0.9), pct(0.99), pct(0.999), all.empty() ? -1.0 : static_cast<double>(all.back()));
    enet_deinitialize();
    return 0;
}
