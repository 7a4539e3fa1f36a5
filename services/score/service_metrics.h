/*
 * Keeps the request counters in arrays of atomics whose sizes are fixed at compile time, so
 * recording needs neither a lock nor an allocation. Endpoint values index the slots directly.
 */
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace score {

// Endpoints the service answers, as metric labels.
enum class Endpoint : std::size_t {
    post,
    world,
    country,
    multiplayer,
    missions,
    challenge,
    healthz,
    metrics,
    other,
    // Not an endpoint but the number of those above; it sizes the slot array, so it must stay
    // last.
    count
};

// Request counters and a latency histogram per endpoint, lock-free, rendered in the
// Prometheus text format.
class ServiceMetrics {
public:
    static const char* EndpointLabel(Endpoint endpoint);

    void Record(Endpoint endpoint, int status, std::uint64_t micros);
    std::string Render() const;

private:
    static constexpr std::array<int, 13> kStatuses = {200, 400, 403, 404, 405, 408, 413,
                                                       415, 431, 500, 501, 503, 505};
    static constexpr std::size_t kOtherStatus = kStatuses.size();
    // Upper bounds in microseconds. They must stay ascending, because Record stops at the first
    // that fits and Render sums them in order.
    static constexpr std::array<std::uint64_t, 12> kBucketsMicros = {
        250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 250000, 1000000, 5000000};
    static constexpr std::size_t kEndpoints = static_cast<std::size_t>(Endpoint::count);

    struct PerEndpoint {
        std::array<std::atomic<std::uint64_t>, kStatuses.size() + 1> byStatus{};
        std::array<std::atomic<std::uint64_t>, kBucketsMicros.size()> buckets{};
        std::atomic<std::uint64_t> count{0};
        std::atomic<std::uint64_t> sumMicros{0};
    };

    std::array<PerEndpoint, kEndpoints> endpoints_{};
    std::atomic<std::uint64_t> errors_{0};
};

}  // namespace score
