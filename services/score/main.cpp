// zelvaro-score: the game's score, leaderboard, missions and challenge web service.
#include "score/access_log.h"
#include "score/http_front.h"
#include "score/offer_catalog.h"
#include "score/score_options.h"
#include "score/score_service.h"
#include "score/score_store.h"
#include "score/service_metrics.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace {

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
    score::HttpFront front(service, metrics, log, options.basePath, options.threads);
    const int port = front.Bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "zelvaro-score: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }

    // SIGTERM/SIGINT are blocked in every thread and taken here: stop accepting, let the
    // workers answer what is in flight, then close the database.
    std::atomic<bool> served{false};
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
        while (!served.load()) {
            front.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    const bool ok = front.Serve();
    served.store(true);
    pthread_kill(signals.native_handle(), SIGUSR1);
    signals.join();
    std::fprintf(stderr, "zelvaro-score: stopped\n");
    return ok ? 0 : 1;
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
