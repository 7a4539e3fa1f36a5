/*
 * Keeps the relay's traffic figures and prints them as a text page in the Prometheus exposition
 * format. Tick compares the running totals with the copies it took on its previous call and stores
 * the results as rates. Render prints those stored rates beside the totals, so the rates on a page
 * are as old as the last Tick, while the totals are current. Nothing here takes a lock, so
 * counting, ticking and rendering must not overlap across threads.
 */
#include "race/relay_metrics.h"

#include <cstdio>

namespace race {

// The switch has no default case, so a compiler that warns about unhandled enumerators can point
// at a cause added without a label. Drop::count and values outside the enum end up as "other".
const char* RelayMetrics::DropLabel(Drop drop) {
    switch (drop) {
        case Drop::malformed: return "malformed";
        case Drop::beforeHello: return "before_hello";
        case Drop::wireVersion: return "wire_version";
        case Drop::wrongChannel: return "wrong_channel";
        case Drop::notInRoom: return "not_in_room";
        case Drop::notOwner: return "not_owner";
        case Drop::badView: return "bad_view";
        case Drop::stale: return "stale";
        case Drop::rate: return "rate";
        case Drop::flood: return "flood";
        case Drop::idle: return "idle";
        case Drop::halfOpen: return "half_open";
        case Drop::full: return "full";
        case Drop::count: break;
    }
    return "other";
}

void RelayMetrics::Tick(double seconds) {
    // A zero interval would divide by zero. Returning before the copies are touched leaves the
    // traffic since the last good call to be counted by the next one.
    if (seconds <= 0) return;
    // With 1500 messages now, 1200 at the last call and 2 seconds between, the rate is 150. The
    // subtraction is unsigned, so a total that went down would wrap to a huge rate.
    messagesInPerSecond = static_cast<double>(messagesIn - lastMessagesIn_) / seconds;
    messagesOutPerSecond = static_cast<double>(messagesOut - lastMessagesOut_) / seconds;
    bytesInPerSecond = static_cast<double>(bytesIn - lastBytesIn_) / seconds;
    bytesOutPerSecond = static_cast<double>(bytesOut - lastBytesOut_) / seconds;
    // The copies move after the divisions; moved earlier, the differences above would all be zero.
    lastMessagesIn_ = messagesIn;
    lastMessagesOut_ = messagesOut;
    lastBytesIn_ = bytesIn;
    lastBytesOut_ = bytesOut;
}

std::string RelayMetrics::Render(std::size_t rooms, std::size_t players, std::size_t peers) const {
    std::string out;
    char line[512];
    // Six significant digits are kept, so a rate of 1234567 prints as 1.23457e+06. Both lambdas
    // reuse the one buffer, and snprintf cuts an entry that does not fit in it.
    const auto gauge = [&](const char* name, const char* help, double value) {
        std::snprintf(line, sizeof line, "# HELP %s %s\n# TYPE %s gauge\n%s %.6g\n", name, help,
                      name, name, value);
        out += line;
    };
    // Totals print as whole numbers and so keep all their digits, unlike the gauges.
    const auto counter = [&](const char* name, const char* help, std::uint64_t value) {
        std::snprintf(line, sizeof line, "# HELP %s %s\n# TYPE %s counter\n%s %llu\n", name, help,
                      name, name, static_cast<unsigned long long>(value));
        out += line;
    };
    gauge("zelvaro_race_rooms", "Rooms held.", static_cast<double>(rooms));
    gauge("zelvaro_race_players", "Clients that said hello.", static_cast<double>(players));
    gauge("zelvaro_race_peers", "ENet connections.", static_cast<double>(peers));
    gauge("zelvaro_race_messages_in_per_second", "Messages received in the last second.", messagesInPerSecond);
    gauge("zelvaro_race_messages_out_per_second", "Messages sent in the last second.", messagesOutPerSecond);
    gauge("zelvaro_race_bytes_in_per_second", "Message bytes received in the last second.", bytesInPerSecond);
    gauge("zelvaro_race_bytes_out_per_second", "Message bytes sent in the last second.", bytesOutPerSecond);
    counter("zelvaro_race_messages_in_total", "Messages received.", messagesIn);
    counter("zelvaro_race_messages_out_total", "Messages sent.", messagesOut);
    counter("zelvaro_race_bytes_in_total", "Message bytes received.", bytesIn);
    counter("zelvaro_race_bytes_out_total", "Message bytes sent.", bytesOut);
    counter("zelvaro_race_connections_total", "Connections accepted.", connections);
    counter("zelvaro_race_clients_dropped_total", "Clients disconnected by the relay.", clientsDropped);
    out += "# HELP zelvaro_race_drops_total Messages or clients thrown away, by cause.\n"
           "# TYPE zelvaro_race_drops_total counter\n";
    // The array is sized by Drop::count, so the cast back yields real causes. Causes still at zero
    // are printed too, which gives a scraper a complete set of series from the start.
    for (std::size_t i = 0; i < drops.size(); ++i) {
        std::snprintf(line, sizeof line, "zelvaro_race_drops_total{cause=\"%s\"} %llu\n",
                      DropLabel(static_cast<Drop>(i)), static_cast<unsigned long long>(drops[i]));
        out += line;
    }
    return out;
}

}  // namespace race
