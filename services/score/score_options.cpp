/*
 * Turns the command line of zelvaro-score, and one environment variable, into ScoreOptions. Parse
 * walks the arguments once and checks and stores values as it meets them, so a repeated option
 * takes its last value and the first fault ends the walk with a one-line reason. What depends on
 * several options waits until the walk is over: the pinned day, then the thread counts, then the
 * database connections, which may be derived from the threads. After a fault or --help that last
 * part has not run, so the options are incomplete.
 */
#include "score/score_options.h"

#include "score/calendar_day.h"
#include "score/field_rules.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace score {

namespace {

// Accepts an absolute path of ASCII letters, digits and "/._-~". Percent escapes, "?" and spaces
// are refused, and so is an empty segment such as in "/a//b/". Parse calls it after adding the
// closing slash.
bool ValidBasePath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    for (char c : path) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '/' || c == '.' || c == '_' || c == '-' || c == '~';
        if (!ok) return false;
    }
    return path.find("//") == std::string::npos;
}

// A name has 1 to kMaxTable characters, all ASCII letters, digits, "_" or "-". Refusing the empty
// name is also what catches stray commas in --score-tables.
bool ValidTable(std::string_view name) {
    if (name.empty() || name.size() > ScoreService::kMaxTable) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The options that take a value; anything else is not an option of this program.
constexpr std::string_view kValueOptions[] = {
    "--listen", "--base-path", "--db", "--threads", "--db-connections", "--io-threads",
    "--max-connections", "--max-connections-per-address", "--head-timeout-ms", "--body-timeout-ms",
    "--idle-timeout-ms", "--stop-timeout-ms", "--sqlite-wal-mb", "--cache-ms", "--score-tables",
    "--missions-table", "--challenge-table", "--import-missions", "--today", "--access-log",
};

}  // namespace

// The ranges and defaults in this text are typed by hand; the checks and the derived defaults in
// Parse have to change together with it.
const char* ScoreOptions::Usage() {
    return "usage: zelvaro-score [options]\n"
           "  --listen ADDR:PORT        address to serve (default 127.0.0.1:8088; port 0 picks one)\n"
           "  --base-path PATH          path the game's scripts sit under (default /)\n"
           "  --db ADDRESS              the database: a SQLite file (default zelvaro-score.sqlite)\n"
           "                            or postgresql://user@host:port/database\n"
           "  --threads N               database worker threads, 1 to 1024 (default 4 per core,\n"
           "                            at least 16); connections need no thread of their own\n"
           "  --io-threads N            threads that read and write connections, 1 to 64\n"
           "                            (default one per core, at most 8)\n"
           "  --db-connections N        database connections (default: SQLite one reader per\n"
           "                            thread, PostgreSQL 16)\n"
           "  --max-connections N       open connections at most (default 10000; the idle one\n"
           "                            waiting longest is closed to make room)\n"
           "  --max-connections-per-address N\n"
           "                            open connections from one address (default 1024)\n"
           "  --head-timeout-ms N       a request's line and header fields must come within N ms\n"
           "                            of its first byte (default 10000)\n"
           "  --body-timeout-ms N       its body within N ms of its header (default 10000)\n"
           "  --idle-timeout-ms N       a keep-alive connection waits N ms for its next request\n"
           "                            (default 5000)\n"
           "  --stop-timeout-ms N       on SIGTERM, requests in flight get N ms to finish\n"
           "                            (default 5000)\n"
           "  --sqlite-wal-mb N         how far the SQLite WAL may grow before it starts over\n"
           "                            (default 512)\n"
           "  --cache-ms N              keep ranked lists and the day's offers N ms (default 1000,\n"
           "                            0 turns the cache off)\n"
           "  --score-tables A,B        accepted score tables (default useZelvaro)\n"
           "  --missions-table NAME     table of the missions request (default MissionsKolt)\n"
           "  --challenge-table NAME    table of the challenge request (default ChallengeKolt)\n"
           "  --import-missions FILE    replace missions and challenges from a JSON seed file;\n"
           "                            exits after the import unless --listen is given\n"
           "  --today YYYY-MM-DD        pin the calendar day of the daily offers\n"
           "                            (also ZELVARO_SCORE_TODAY)\n"
           "  --access-log TARGET       - (stderr, default), off, or a file to append to\n"
           "  --explain-lists           print the query plans of the ranked lists and exit\n"
           "  --help                    this text\n";
}

std::optional<std::string> ScoreOptions::Parse(int argc, char** argv, ScoreOptions& options,
                                               bool& help) {
    help = false;
    std::optional<std::string> today;
    // The variable is only a starting value that --today replaces. An empty variable counts as not
    // set. The date is parsed after the loop, so a malformed variable does no harm when --today is
    // given.
    if (const char* env = std::getenv("ZELVARO_SCORE_TODAY"); env && *env) today = env;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            help = true;
            return std::nullopt;
        }
        // Handled ahead of the table lookup because it takes no value; listed in kValueOptions it
        // would swallow the next argument.
        if (flag == "--explain-lists") {
            options.explainLists = true;
            continue;
        }
        // A name added to kValueOptions needs a branch below as well: the chain has no final else,
        // so its value would be dropped without a message.
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), flag) == std::end(kValueOptions)) {
            return "unknown option " + flag;
        }
        if (i + 1 >= argc) return flag + " needs a value";
        const std::string value = argv[++i];
        // Parses the current value within [min, max]. Both bounds are int, so the cast back from
        // 64 bits cannot lose anything.
        const auto number = [&](int min, int max) -> std::optional<int> {
            const auto parsed = FieldRules::ParseInteger(value, min, max);
            if (!parsed) return std::nullopt;
            return static_cast<int>(*parsed);
        };
        if (flag == "--listen") {
            // The last colon splits, which leaves the colons of an IPv6 address in the host.
            const std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0) return "--listen needs ADDR:PORT";
            std::string host = value.substr(0, colon);
            // Takes the brackets off an IPv6 address: "[::1]:8088" gives host "::1" and port 8088.
            // The size test leaves a bare "[]" as it is.
            if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
                host = host.substr(1, host.size() - 2);
            }
            const auto port = FieldRules::ParseInteger(value.substr(colon + 1), 0, 65535);
            if (!port) return "--listen port must be 0 to 65535";
            options.host = host;
            options.port = static_cast<int>(*port);
            // Lets Run go on to serve after an import; without it the program exits once the
            // import is done.
            options.listenGiven = true;
        } else if (flag == "--base-path") {
            std::string path = value;
            // The stored path ends in a slash whatever was typed: "/game" becomes "/game/", and an
            // empty value becomes "/".
            if (path.empty() || path.back() != '/') path.push_back('/');
            if (!ValidBasePath(path)) return "--base-path must be a plain absolute path";
            options.basePath = path;
        } else if (flag == "--db") {
            if (value.empty()) return "--db needs a file or a postgresql:// address";
            options.db = value;
        } else if (flag == "--threads") {
            // The range starts at 1, which keeps 0 free to mean "not given" for the defaults after
            // the loop. The same holds for --db-connections and --io-threads.
            const auto n = number(1, 1024);
            if (!n) return "--threads must be 1 to 1024";
            options.threads = *n;
        } else if (flag == "--db-connections") {
            const auto n = number(1, 1024);
            if (!n) return "--db-connections must be 1 to 1024";
            options.connections = *n;
        } else if (flag == "--io-threads") {
            const auto n = number(1, 64);
            if (!n) return "--io-threads must be 1 to 64";
            options.ioThreads = *n;
        } else if (flag == "--max-connections") {
            const auto n = number(1, 1'000'000);
            if (!n) return "--max-connections must be 1 to 1000000";
            options.limits.maxConnections = static_cast<std::size_t>(*n);
        } else if (flag == "--max-connections-per-address") {
            const auto n = number(1, 1'000'000);
            if (!n) return "--max-connections-per-address must be 1 to 1000000";
            options.limits.maxConnectionsPerAddress = static_cast<std::size_t>(*n);
        } else if (flag == "--head-timeout-ms" || flag == "--body-timeout-ms" ||
                   flag == "--idle-timeout-ms" || flag == "--stop-timeout-ms") {
            // The four timeouts share one range, 1 ms to one hour; 0 is refused, so none of them
            // can be switched off this way.
            const auto n = number(1, 3'600'000);
            if (!n) return flag + " must be 1 to 3600000";
            const std::chrono::milliseconds ms(*n);
            if (flag == "--head-timeout-ms") options.limits.headTimeout = ms;
            if (flag == "--body-timeout-ms") options.limits.bodyTimeout = ms;
            if (flag == "--idle-timeout-ms") options.limits.idleTimeout = ms;
            if (flag == "--stop-timeout-ms") options.limits.stopTimeout = ms;
        } else if (flag == "--sqlite-wal-mb") {
            // Run shifts this left by 20 to get bytes, after widening it to 64 bits: the largest
            // value, 65536, becomes 68719476736.
            const auto n = number(1, 65536);
            if (!n) return "--sqlite-wal-mb must be 1 to 65536";
            options.sqliteWalMb = *n;
        } else if (flag == "--cache-ms") {
            // Unlike the timeouts this may be 0, which turns the cache off.
            const auto n = number(0, 3'600'000);
            if (!n) return "--cache-ms must be 0 to 3600000";
            options.service.cacheTtl = std::chrono::milliseconds(*n);
        } else if (flag == "--score-tables") {
            // The given list replaces the tables set before instead of adding to them.
            options.service.scoreTables.clear();
            std::size_t start = 0;
            // The "<=" gives the text after the last comma a turn even when it is empty. "a,b"
            // yields "a" at 0 and "b" at 2, then start is 4 and the loop ends. "a," reaches start
            // 2 with an empty name and is refused, as is an empty value. So a list that passes
            // holds at least one table, which Run needs for scoreTables.front().
            while (start <= value.size()) {
                std::size_t end = value.find(',', start);
                if (end == std::string::npos) end = value.size();
                const std::string name = value.substr(start, end - start);
                if (!ValidTable(name)) return "--score-tables holds a bad table name";
                options.service.scoreTables.push_back(name);
                start = end + 1;
            }
        } else if (flag == "--missions-table") {
            if (!ValidTable(value)) return "--missions-table holds a bad table name";
            options.service.missionsTable = value;
        } else if (flag == "--challenge-table") {
            if (!ValidTable(value)) return "--challenge-table holds a bad table name";
            options.service.challengeTable = value;
        } else if (flag == "--import-missions") {
            // Only the path is kept; Run opens and checks the file later, so a bad file is not
            // reported from here.
            options.importMissions = value;
        } else if (flag == "--today") {
            today = value;
        } else if (flag == "--access-log") {
            options.accessLog = value;
        }
    }
    if (today) {
        const auto day = CalendarDay::Parse(*today);
        if (!day) return "--today must be a date YYYY-MM-DD";
        options.service.fixedDay = *day;
    }
    // hardware_concurrency may return 0 when the count is unknown; that is taken as one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // With 2 cores this gives 16 workers and 2 I/O threads, with 16 cores 64 workers and 8 I/O
    // threads.
    if (options.threads == 0) options.threads = std::max(16, 4 * cores);
    if (options.ioThreads == 0) options.ioThreads = std::min(8, cores);
    // rfind from position 0 can match only at the start, so this is a prefix test. Both spellings
    // of the scheme count, in lower case; any other address is treated as a SQLite file.
    const bool postgres =
        options.db.rfind("postgresql://", 0) == 0 || options.db.rfind("postgres://", 0) == 0;
    // Has to follow the default for threads, or SQLite would get 0 connections. With 8 cores and
    // nothing given, SQLite gets 32, one for each worker.
    if (options.connections == 0) options.connections = postgres ? 16 : options.threads;
    return std::nullopt;
}

}  // namespace score
