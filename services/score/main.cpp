// zelvaro-score: the game's score, leaderboard, missions and challenge web service.
#include "score/access_log.h"
#include "score/offer_catalog.h"
#include "score/score_front.h"
#include "score/score_options.h"
#include "score/score_service.h"
#include "score/score_store.h"
#include "score/service_metrics.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <exception>
#include <thread>

namespace {

// Every connection holds a descriptor: raise the soft limit as far as allowed and keep the
// connection limit under it, with room for the database and the log.
std::size_t ConnectionsWithinDescriptors(const score::ScoreOptions& options) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return options.limits.maxConnections;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    const std::size_t reserve = 64 + 2 * static_cast<std::size_t>(options.connections);
    const std::size_t room = limit.rlim_cur > reserve ? limit.rlim_cur - reserve : 16;
    if (options.limits.maxConnections <= room) return options.limits.maxConnections;
    std::fprintf(stderr, "zelvaro-score: at most %zu connections (descriptor limit %llu)\n", room,
                 static_cast<unsigned long long>(limit.rlim_cur));
    return room;
}

int Run(const score::ScoreOptions& options) {
    std::unique_ptr<score::ScoreStore> store =
        score::ScoreStore::Open(options.db, options.connections,
                                static_cast<std::int64_t>(options.sqliteWalMb) << 20);
    std::fprintf(stderr, "zelvaro-score: %s storage ready\n", store->BackendName());

    if (!options.importMissions.empty()) {
        // The whole file is checked before anything is replaced.
        const score::OfferCatalog catalog = score::OfferCatalog::Load(options.importMissions);
        store->ReplaceOffers(catalog.missions(), catalog.challenges());
        std::fprintf(stderr, "zelvaro-score: imported %zu missions and %zu challenges\n",
                     catalog.missions().size(), catalog.challenges().size());
        if (!options.listenGiven) return 0;
    }
    if (options.explainLists) {
        for (const std::string& plan : store->ExplainLists(options.service.scoreTables.front())) {
            std::printf("%s--\n", plan.c_str());
        }
        return 0;
    }

    score::ServiceMetrics metrics;
    score::AccessLog log(options.accessLog);
    score::ScoreService service(*store, options.service);
    http_front::Options front_options;
    front_options.limits = options.limits;
    front_options.limits.maxConnections = ConnectionsWithinDescriptors(options);
    front_options.ioThreads = options.ioThreads;
    front_options.workers = options.threads;
    score::ScoreFront front(service, metrics, log, options.basePath, front_options);
    const int port = front.Bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "zelvaro-score: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }

    // SIGTERM/SIGINT are blocked in every thread and taken here: stop accepting, let the
    // requests in flight finish (for at most the stop timeout), then close the database.
    std::thread signals([&] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGUSR1);
        int signal = 0;
        sigwait(&set, &signal);
        if (signal == SIGUSR1) return;  // woken at the end of a run that stopped by itself
        std::fprintf(stderr, "zelvaro-score: stopping (signal %d)\n", signal);
        front.Stop();
    });

    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    const bool drained = front.Serve();
    pthread_kill(signals.native_handle(), SIGUSR1);
    signals.join();
    if (!drained) {
        // A database call outlived the stop timeout: its reply is gone, and its thread may
        // still use the store, so leave without closing anything. No post was answered
        // "Done" without being committed.
        std::fprintf(stderr, "zelvaro-score: stopped; requests still running were cut off\n");
        std::fflush(stderr);
        std::_Exit(0);
    }
    std::fprintf(stderr, "zelvaro-score: stopped\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    score::ScoreOptions options;
    bool help = false;
    if (const auto fault = score::ScoreOptions::Parse(argc, argv, options, help)) {
        std::fprintf(stderr, "zelvaro-score: %s\n%s", fault->c_str(), score::ScoreOptions::Usage());
        return 2;
    }
    if (help) {
        std::fputs(score::ScoreOptions::Usage(), stdout);
        return 0;
    }

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvaro-score: %s\n", e.what());
        return 1;
    }
}
