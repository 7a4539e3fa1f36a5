/*
 * Starts the real relay as a child process and talks to it from one thread, over plain HTTP for
 * its admin port and over hand-driven ENet for its game port. The relay picks its own ports and
 * prints them, so the process wrapper has to read its standard output before a test can connect. A
 * raw peer connects first, then sends, and sees replies or a disconnect only while it is being
 * pumped. Pumping appends messages to one list, which the waiting, searching and counting calls
 * all read.
 */
#include "race/race_relay_support.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/room_client_wire.h"
#include "support/child_process.h"

namespace race_test {

namespace {

// ENet has to be initialised before a host is created, so this runs during static initialisation
// and the peer constructor checks the result.
const bool kEnetReady = enet_initialize() == 0;

}  // namespace

std::string RelayBinary() { return ZELVARO_BINARY_DIR "/services/race/zelvaro-race"; }

// The condition is tested before the first step, so one that already holds returns true without
// stepping. The deadline is looked at only between steps, so a slow step can overrun it.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step,
               std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// ---- the process -------------------------------------------------------------------------

RelayProcess::RelayProcess(std::vector<std::string> args, std::string region) {
    // mkstemp writes the unique name into this array, so it must be writable. Only the name is
    // kept; the descriptor is closed at once.
    char path[] = "/tmp/zv-race-log-XXXXXX";
    const int logFd = mkstemp(path);
    close(logFd);
    logPath_ = path;
    // Port 0 makes the kernel choose a free port, which lets several relays run side by side.
    args.insert(args.begin(), {RelayBinary(), "--listen", "127.0.0.1:0", "--admin", "127.0.0.1:0", "--region", region});
    if (!process_.Start(args, logPath_)) {
        ADD_FAILURE() << "cannot start " << args.front();
        return;
    }
    // The closing newline matters: output may arrive in pieces, and a port cut in half would still
    // parse as a number.
    const std::string text = process_.ReadStdoutUntil(
        [](const std::string& out) { return out.find("admin on") != std::string::npos && out.back() == '\n'; },
        std::chrono::seconds(30));
    const auto after = [&](const std::string& prefix) {
        const std::size_t at = text.find(prefix);
        return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + prefix.size());
    };
    port_ = after("listening on 127.0.0.1:");
    adminPort_ = after("admin on 127.0.0.1:");
    // Both ports are needed. Clearing port_ makes started() false even when only the admin port is
    // missing.
    if (port_ <= 0 || adminPort_ <= 0) {
        ADD_FAILURE() << "zelvaro-race did not come up; stdout: " << text << "\nlog:\n" << Log();
        port_ = 0;
    }
}

RelayProcess::~RelayProcess() {
    process_.Stop();
    unlink(logPath_.c_str());
}

bool RelayProcess::running() const { return process_.running(); }

int RelayProcess::Stop(int signal) { return process_.Stop(signal); }

std::string RelayProcess::Log() const { return test_support::ReadWholeFile(logPath_); }

std::pair<int, std::string> RelayProcess::Get(const std::string& path) const {
    httplib::Client client("127.0.0.1", adminPort_);
    client.set_read_timeout(10);
    const auto result = client.Get(path.c_str());
    if (!result) return {0, {}};
    return {result->status, result->body};
}

double RelayProcess::Metric(const std::string& name) const {
    const std::string body = Get("/metrics").second;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        // The space after the name keeps a plain name from matching a longer one: "rooms" does not
        // match a line starting "rooms_total 3".
        if (line.rfind(name + " ", 0) == 0) return std::atof(line.c_str() + name.size() + 1);
    }
    return -1;
}

// ---- the raw peer ----------------------------------------------------------------------------

RawPeer::RawPeer() {
    EXPECT_TRUE(kEnetReady);
    host_ = enet_host_create(nullptr, 1, roomwire::kChannels, 0, 0);
}

RawPeer::~RawPeer() {
    if (!host_) return;
    if (peer_ && !disconnected_) {
        enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
    }
    enet_host_destroy(host_);
}

bool RawPeer::Connect(int port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    peer_ = enet_host_connect(host_, &address, roomwire::kChannels, 0);
    if (!peer_) return false;
    ENetEvent event;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) return true;
    }
    return false;
}

void RawPeer::Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes) {
    if (!peer_ || disconnected_) return;
    // Without the fragment flag ENet would send an unreliable packet larger than the MTU as
    // reliable fragments.
    const enet_uint32 flags = channel == 0 ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet owns the packet only once the send succeeds, so a refused one is freed here.
    if (enet_peer_send(peer_, channel, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

void RawPeer::Pump(int ms) {
    if (!host_) return;
    ENetEvent event;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        // With ms at 0 this drains what has already arrived without blocking, and the outer loop
        // runs once.
        while (enet_host_service(host_, &event, ms > 0 ? 1 : 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                received.push_back({event.channelID, std::vector<std::uint8_t>(event.packet->data, event.packet->data + event.packet->dataLength)});
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected_ = true;
            }
        }
    } while (std::chrono::steady_clock::now() < deadline);
}

bool RawPeer::WaitFor(std::uint8_t type, std::chrono::milliseconds deadline) {
    return WaitUntil([&] { return Last(type) != nullptr; }, [&] { Pump(); }, deadline);
}

const RawPeer::Message* RawPeer::Last(std::uint8_t type) const {
    // Searches from the newest message back. The pointer is into received, so the next Pump may
    // invalidate it.
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
        if (!it->bytes.empty() && it->bytes[0] == type) return &*it;
    }
    return nullptr;
}

std::size_t RawPeer::Count(std::uint8_t type) const {
    std::size_t n = 0;
    for (const Message& m : received) n += !m.bytes.empty() && m.bytes[0] == type ? 1 : 0;
    return n;
}

void RawPeer::Vanish() {
    // A reset tells the other side nothing. Clearing peer_ also keeps the destructor from sending
    // a disconnect.
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    disconnected_ = true;
}

void RawPeer::SendDatagram(int port, const std::vector<std::uint8_t>& bytes) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    ENetBuffer buffer{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
    enet_socket_send(host_->socket, &address, &buffer, 1);
}

bool RawPeer::Hello(const std::string& version, const std::string& name) {
    // WaitFor also accepts a welcome already in received, so a repeated call on one peer proves
    // nothing new.
    Send(0, roomwire::Writer(roomwire::ClientMsg::hello).U16(roomwire::kWireVersion).Str8(version).Str8(name).Take());
    return WaitFor(static_cast<std::uint8_t>(roomwire::ServerMsg::welcome));
}

}  // namespace race_test
