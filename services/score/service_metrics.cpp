/*
 * Counts answered requests by endpoint, status and duration, and writes the totals as Prometheus
 * text. Record raises relaxed atomic counters in the endpoint's slot; Render loads the same
 * counters one by one, so its output is not a single snapshot while requests are being recorded.
 * Durations are kept in microseconds and turned into seconds only when rendered.
 */
#include "score/service_metrics.h"

#include <cstdio>
#include <sstream>

namespace score {

// These strings are label values in the rendered text, so changing one starts a new time series
// for whoever scrapes it.
const char* ServiceMetrics::EndpointLabel(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::post: return "PostScoreZV";
        case Endpoint::world: return "GetScoreZV";
        case Endpoint::country: return "GetScoreCountryZV";
        case Endpoint::multiplayer: return "GetDataMultiplayerZV";
        case Endpoint::missions: return "GetMissions";
        case Endpoint::challenge: return "GetChallenge";
        case Endpoint::healthz: return "healthz";
        case Endpoint::metrics: return "metrics";
        default: return "other";
    }
}

void ServiceMetrics::Record(Endpoint endpoint, int status, std::uint64_t micros) {
    // The value is used as an index without a check, so it must be below Endpoint::count.
    PerEndpoint& slot = endpoints_[static_cast<std::size_t>(endpoint)];
    // Starts at the extra slot behind the known codes, so a status not in the list, such as 302,
    // is counted as "other".
    std::size_t statusIndex = kOtherStatus;
    for (std::size_t i = 0; i < kStatuses.size(); ++i) {
        if (kStatuses[i] == status) statusIndex = i;
    }
    slot.byStatus[statusIndex].fetch_add(1, std::memory_order_relaxed);
    for (std::size_t i = 0; i < kBucketsMicros.size(); ++i) {
        // Only the first bound that fits is raised: 700 goes to the 1000 bucket. Above 5000000 no
        // bucket is raised, and the request shows up only in `count`, which Render writes as the
        // +Inf bucket.
        if (micros <= kBucketsMicros[i]) {
            slot.buckets[i].fetch_add(1, std::memory_order_relaxed);
            break;
        }
    }
    slot.count.fetch_add(1, std::memory_order_relaxed);
    slot.sumMicros.fetch_add(micros, std::memory_order_relaxed);
    if (status >= 400) errors_.fetch_add(1, std::memory_order_relaxed);
}

std::string ServiceMetrics::Render() const {
    std::ostringstream out;
    out << "# HELP zelvaro_score_requests_total Requests answered, by endpoint and status.\n"
        << "# TYPE zelvaro_score_requests_total counter\n";
    for (std::size_t e = 0; e < kEndpoints; ++e) {
        const char* label = EndpointLabel(static_cast<Endpoint>(e));
        // Runs one past the known codes on purpose, to reach the "other" slot.
        for (std::size_t s = 0; s <= kStatuses.size(); ++s) {
            const std::uint64_t value = endpoints_[e].byStatus[s].load(std::memory_order_relaxed);
            if (value == 0) continue;
            out << "zelvaro_score_requests_total{endpoint=\"" << label << "\",status=\""
                << (s < kStatuses.size() ? std::to_string(kStatuses[s]) : std::string("other"))
                << "\"} " << value << "\n";
        }
    }
    out << "# HELP zelvaro_score_errors_total Requests answered with a 4xx or 5xx status.\n"
        << "# TYPE zelvaro_score_errors_total counter\n"
        << "zelvaro_score_errors_total " << errors_.load(std::memory_order_relaxed) << "\n";
    out << "# HELP zelvaro_score_request_duration_seconds Time from request start to reply.\n"
        << "# TYPE zelvaro_score_request_duration_seconds histogram\n";
    for (std::size_t e = 0; e < kEndpoints; ++e) {
        const PerEndpoint& slot = endpoints_[e];
        const std::uint64_t count = slot.count.load(std::memory_order_relaxed);
        if (count == 0) continue;
        const char* label = EndpointLabel(static_cast<Endpoint>(e));
        // Prometheus expects each bucket to include the smaller ones. With three requests of 200
        // and two of 700 microseconds, the lines read 3, 3, 5 and stay at 5.
        std::uint64_t cumulative = 0;
        for (std::size_t b = 0; b < kBucketsMicros.size(); ++b) {
            cumulative += slot.buckets[b].load(std::memory_order_relaxed);
            char bound[32];
            // Gives the bound in seconds without trailing zeros: 250 becomes 0.00025 and 1000000
            // becomes 1.
            std::snprintf(bound, sizeof bound, "%g", static_cast<double>(kBucketsMicros[b]) / 1e6);
            out << "zelvaro_score_request_duration_seconds_bucket{endpoint=\"" << label
                << "\",le=\"" << bound << "\"} " << cumulative << "\n";
        }
        char sum[32];
        std::snprintf(sum, sizeof sum, "%.6f",
                      static_cast<double>(slot.sumMicros.load(std::memory_order_relaxed)) / 1e6);
        out << "zelvaro_score_request_duration_seconds_bucket{endpoint=\"" << label
            << "\",le=\"+Inf\"} " << count << "\n"
            << "zelvaro_score_request_duration_seconds_sum{endpoint=\"" << label << "\"} " << sum
            << "\n"
            << "zelvaro_score_request_duration_seconds_count{endpoint=\"" << label << "\"} "
            << count << "\n";
    }
    return out.str();
}

}  // namespace score
