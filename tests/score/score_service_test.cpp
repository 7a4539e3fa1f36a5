// End-to-end: the zelvaro-score program over loopback HTTP, on SQLite and on PostgreSQL.
#include "score/score_backend_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace score_test {
namespace {

// A line feed at the end of the body adds no entry here, so a test that cares about one must look
// at the body itself.
std::vector<std::string> Lines(const std::string& body) {
    std::vector<std::string> lines;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const Fields kWorld = {{"table", "useZelvaro"}, {"limit", "30"}};
// The same fields as for the world list; the script alone decides that races are listed.
const Fields kRaces = {{"table", "useZelvaro"}, {"limit", "30"}};
Fields Country(const std::string& code) {
    return {{"table", "useZelvaro"}, {"limit", "30"}, {"country", code}};
}

// Runs one service process per test on the test's own database. Each test therefore starts with no
// records and with fresh counters, and also checks that the process ends with exit code 0.
class ScoreServiceTest : public ScoreBackendTest {
protected:
    void SetUp() override {
        ScoreBackendTest::SetUp();
        // Skipping or failing in the base SetUp only returns from that function. Without this
        // check the service would be started on an empty database address.
        if (IsSkipped() || HasFatalFailure()) return;
        service_ = Start();
        ASSERT_TRUE(service_->started());
    }
    void TearDown() override {
        // The pointer is null when SetUp did not get as far as starting, or when a test has ended
        // the service itself. The process must stop before the base class deletes the folder with
        // its log and SQLite file.
        if (service_) {
            EXPECT_EQ(service_->Stop(), 0) << service_->Log();
        }
        ScoreBackendTest::TearDown();
    }

    // ASSERT needs a function that returns void. On failure it leaves only this helper, and the
    // test goes on with its next line.
    void PostOk(const Fields& fields) {
        const HttpReply reply = service_->PostForm("/PostScoreZV.php", fields);
        ASSERT_EQ(reply.status, 200) << reply.body;
        ASSERT_EQ(reply.body, "Done");
    }
    std::string List(const char* script, const Fields& fields) {
        const HttpReply reply = service_->PostForm(script, fields);
        // EXPECT is used because the function returns a value; after a wrong status the body is
        // still handed back for comparison.
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    std::string World() { return List("/GetScoreZV.php", kWorld); }
    std::string Races() { return List("/GetDataMultiplayerZV.php", kRaces); }
    std::string CountryList(const std::string& code) {
        return List("/GetScoreCountryZV.php", Country(code));
    }

    std::unique_ptr<ScoreProcess> service_;
};

TEST_P(ScoreServiceTest, PostedRecordAppearsInItsLists) {
    // A list without entries is answered with the word null, not with an empty body.
    EXPECT_EQ(World(), "null");
    PostOk(Record("dev-1", "Linh", 1234, "VN", 1, 0, 0, "secret-of-", "https://pic/1.png"));
    EXPECT_EQ(World(), "Linh;https://pic/1.png;1234");
    EXPECT_EQ(CountryList("VN"), "Linh;https://pic/1.png;1234");
    EXPECT_EQ(CountryList("FR"), "null");
    // The races list shows the wins in the last field, where the other lists show the score.
    EXPECT_EQ(Races(), "Linh;https://pic/1.png;1");
}

TEST_P(ScoreServiceTest, LowerScoreKeepsTheBestAndUpdatesTheRest) {
    PostOk(Record("dev-1", "Old", 500, "VN"));
    PostOk(Record("dev-2", "Other", 400, "VN"));
    // 300 is below the stored 500, so the score stays, while name, avatar and country are
    // replaced. The record thereby moves from the VN list to the FR list.
    PostOk(Record("dev-1", "New", 300, "FR", 2, 1, 0, "secret-of-", "https://pic/new.png"));
    EXPECT_EQ(World(), "New;https://pic/new.png;500\nOther;Null;400");
    EXPECT_EQ(CountryList("VN"), "Other;Null;400");
    EXPECT_EQ(CountryList("FR"), "New;https://pic/new.png;500");
    // Race counts are added up while the score keeps its maximum: 0 + 2 + 1 = 3 wins. The default
    // avatar "Null" replaces the address from the post before. dev-2 has no races and is missing
    // from the list.
    PostOk(Record("dev-1", "New", 0, "FR", 1, 0, 0));
    EXPECT_EQ(Races(), "New;Null;3");
    PostOk(Record("dev-1", "New", 501, "FR"));
    EXPECT_EQ(Lines(World()).front(), "New;Null;501");
}

TEST_P(ScoreServiceTest, ListsComeInRankOrderAndStopAtTheLimit) {
    // 17 and 40 share no factor, so each value from 0 to 39 comes up once and the scores run from
    // 0 to 390 in steps of 10 without ties.
    for (int i = 0; i < 40; ++i) {
        // Scores out of order: 0, 17, 34, 11, ... (17 * i mod 40, all distinct)
        PostOk(Record("dev-" + std::to_string(i), "P" + std::to_string(i), (17 * i) % 40 * 10, "VN"));
    }
    const std::vector<std::string> lines = Lines(World());
    ASSERT_EQ(lines.size(), 30u);
    for (int rank = 0; rank < 30; ++rank) {
        // Takes the text after the last semicolon, the score. Rank 0 must be 390 and rank 29 must
        // be 100.
        EXPECT_EQ(lines[static_cast<std::size_t>(rank)].substr(lines[static_cast<std::size_t>(rank)].rfind(';') + 1),
                  std::to_string((39 - rank) * 10));
    }
    // Lines would hide a trailing line feed, so the last character is checked directly: it is the
    // final digit of 100.
    EXPECT_EQ(World().back(), '0') << "no trailing line feed";
    // Without a limit field the list stops at 30. A limit above the number of records gives just
    // the records there are, here 40.
    EXPECT_EQ(Lines(List("/GetScoreZV.php", {{"table", "useZelvaro"}})).size(), 30u);
    EXPECT_EQ(Lines(List("/GetScoreZV.php", {{"table", "useZelvaro"}, {"limit", "5"}})).size(), 5u);
    EXPECT_EQ(Lines(List("/GetScoreZV.php", {{"table", "useZelvaro"}, {"limit", "100"}})).size(), 40u);
    EXPECT_EQ(Lines(CountryList("VN")).size(), 30u);
}

TEST_P(ScoreServiceTest, TiesGoToWhoReachedTheScoreFirst) {
    PostOk(Record("a", "A", 100, "VN"));
    PostOk(Record("b", "B", 100, "VN"));
    PostOk(Record("c", "C", 90, "VN"));
    PostOk(Record("c", "C", 100, "VN"));  // reaches 100 last
    PostOk(Record("a", "A", 100, "VN"));  // equal again: still the first to reach it
    PostOk(Record("b", "B", 40, "VN"));   // lower: keeps its place
    // Ordering by the latest post would put C first, since A and B post again after it. The
    // expected order shows that only the moment of reaching the present best counts.
    EXPECT_EQ(World(), "A;Null;100\nB;Null;100\nC;Null;100");
    EXPECT_EQ(CountryList("VN"), "A;Null;100\nB;Null;100\nC;Null;100");
}

TEST_P(ScoreServiceTest, CountryListHoldsOnlyThatCountry) {
    PostOk(Record("v1", "V1", 10, "VN"));
    PostOk(Record("f1", "F1", 30, "FR"));
    PostOk(Record("v2", "V2", 20, "VN"));
    PostOk(Record("n1", "N1", 40, "Null"));
    EXPECT_EQ(CountryList("VN"), "V2;Null;20\nV1;Null;10");
    EXPECT_EQ(CountryList("FR"), "F1;Null;30");
    // The record with country "Null" counts in the world list, but asking for that code gives an
    // empty list: it stands for no country.
    EXPECT_EQ(CountryList("Null"), "null");
    EXPECT_EQ(Lines(World()).size(), 4u);
}

TEST_P(ScoreServiceTest, MultiplayerRanksByWinsThenFewerLosses) {
    PostOk(Record("a", "A", 1, "VN", 3, 1, 0));
    PostOk(Record("b", "B", 1, "VN", 3, 0, 0));
    // C begins with fewer wins than A and B and more losses than either. After its second post the
    // 5 wins put it first, so losses matter only between equal wins.
    PostOk(Record("c", "C", 1, "VN", 2, 9, 0));
    PostOk(Record("c", "C", 1, "VN", 3, 0, 1));  // totals add up: 5 wins, 9 losses
    PostOk(Record("d", "D", 999, "VN"));         // never raced: not listed
    PostOk(Record("e", "E", 1, "VN", 3, 1, 0));  // same as A, later
    // A race without a win still counts as having raced: F is listed with 0, while D, which has
    // neither wins nor losses, is left out.
    PostOk(Record("f", "F", 1, "VN", 0, 2, 0));
    EXPECT_EQ(Races(), "C;Null;5\nB;Null;3\nA;Null;3\nE;Null;3\nF;Null;0");
}

TEST_P(ScoreServiceTest, NamesAndAddressesLoseSeparatorsAndLineBreaks) {
    // Semicolons separate the fields of a list line and line feeds separate the lines, so either
    // one inside a name would break the format. The other control characters go too, and the
    // country "V;N" is stored as VN, which is why the record shows up in that list.
    PostOk(Record("x", "Jo;hn\nDoe\r\t\x7f", 77, "V;N", 0, 0, 0, "secret-of-",
                  "https://pic/a;b\nc.png"));
    // The three escaped bytes form one UTF-8 letter. They must come back unchanged, so the
    // cleaning may not drop bytes above 127.
    PostOk(Record("y", "Nguy\xe1\xbb\x85n", 70, "VN"));  // non-ASCII text stays
    EXPECT_EQ(World(), "JohnDoe;https://pic/abc.png;77\nNguy\xe1\xbb\x85n;Null;70");
    EXPECT_EQ(CountryList("VN"), "JohnDoe;https://pic/abc.png;77\nNguy\xe1\xbb\x85n;Null;70");
}

// The first stored post ties the record to its secret, and later posts for that idUser must bring
// the same one.
TEST_P(ScoreServiceTest, PostWithAnotherSecretIsRefusedAndChangesNothing) {
    PostOk(Record("dev-1", "Owner", 100, "VN", 1, 0, 0, "install-secret-1"));
    // Score, wins and country are each visible in one of the three lists, so comparing the joined
    // text shows a partial change as well.
    const std::string before = World() + "|" + Races() + "|" + CountryList("VN");

    // Each field of this post differs from the stored one and its score is higher, so anything let
    // through would show in the lists.
    const HttpReply other = service_->PostForm(
        "/PostScoreZV.php", Record("dev-1", "Thief", 999, "FR", 5, 0, 0, "install-secret-2"));
    EXPECT_EQ(other.status, 403);
    EXPECT_NE(other.body, "Done");
    const HttpReply missing =
        service_->PostForm("/PostScoreZV.php", Record("dev-1", "Thief", 999, "FR", 5, 0, 0, ""));
    EXPECT_EQ(missing.status, 403);
    EXPECT_NE(missing.body, "Done");
    EXPECT_EQ(World() + "|" + Races() + "|" + CountryList("VN"), before);

    // The owner can still post after the refusals, so they did not replace the stored secret
    // either.
    PostOk(Record("dev-1", "Owner2", 150, "VN", 0, 0, 0, "install-secret-1"));
    EXPECT_EQ(World(), "Owner2;Null;150");

    // A first post must bring a secret to bind the record to.
    const HttpReply unbound =
        service_->PostForm("/PostScoreZV.php", Record("dev-2", "New", 500, "VN", 0, 0, 0, ""));
    // With no record to compare against, a missing secret makes the request itself incomplete: 400
    // here, against 403 for a record that has an owner.
    EXPECT_EQ(unbound.status, 400);
    EXPECT_EQ(World(), "Owner2;Null;150");
}

// Eight threads post the same new idUser at once, each with its own secret. Checking for a record
// and creating it must act as one step in the service, or two posters could both be told "Done".
TEST_P(ScoreServiceTest, ConcurrentFirstPostsBindOneSecret) {
    constexpr int kPosters = 8;
    std::vector<HttpReply> replies(kPosters);
    std::vector<std::thread> posters;
    for (int i = 0; i < kPosters; ++i) {
        posters.emplace_back([&, i] {
            // Each thread writes only its own element of a vector that does not change size, so no
            // lock is needed. The results are read after the joins.
            replies[static_cast<std::size_t>(i)] = service_->PostForm(
                "/PostScoreZV.php", Record("shared", "N" + std::to_string(i), 10 + i, "VN", 0, 0,
                                           0, "secret-" + std::to_string(i)));
        });
    }
    for (std::thread& poster : posters) poster.join();
    int stored = 0;
    int refused = 0;
    std::string winner;
    for (int i = 0; i < kPosters; ++i) {
        const HttpReply& reply = replies[static_cast<std::size_t>(i)];
        if (reply.status == 200 && reply.body == "Done") {
            ++stored;
            // The line the list must show if this poster won: poster 3 gives "N3;Null;13".
            winner = "N" + std::to_string(i) + ";Null;" + std::to_string(10 + i);
        }
        if (reply.status == 403) ++refused;
    }
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(refused, kPosters - 1);
    // The winner is not always the highest score. A loser's higher score must not appear, as its
    // secret was refused.
    EXPECT_EQ(World(), winner);
}

struct MalformedCase {
    const char* label;
    const char* script;
    std::string body;
};

// Works on a copy, so one valid form can serve many cases. A name that is not in the form changes
// nothing.
std::string Replace(Fields fields, const std::string& name, const std::string& value) {
    for (auto& field : fields) {
        if (field.first == name) field.second = value;
    }
    return FormBody(fields);
}

// remove_if moves the kept fields to the front and erase drops the rest; the order of the kept
// fields stays the same.
std::string Without(Fields fields, const std::string& name) {
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [&](const auto& field) { return field.first == name; }),
                 fields.end());
    return FormBody(fields);
}

TEST_P(ScoreServiceTest, MalformedRequestsAreRefusedAndChangeNothing) {
    PostOk(Record("base", "Base", 50, "VN", 1, 0, 0));
    // Valid apart from the change made in each case, and sent with the secret of the stored
    // record. A 400 therefore comes from the malformed part and not from the owner check.
    const Fields good = Record("base", "Changed", 900, "VN", 1, 0, 0);
    // Has an idUser of its own, for the cases that drop or spoil that field: there is no stored
    // record it could be matched to.
    const Fields fresh = Record("new", "New", 900, "VN", 1, 0, 0);
    // Each entry breaks one rule. Cases that add to the body do so after encoding, because a
    // broken escape or a repeated field could not be expressed by changing a value in the form.
    const std::vector<MalformedCase> cases = {
        {"missing idUser", "/PostScoreZV.php", Without(fresh, "idUser")},
        {"missing score", "/PostScoreZV.php", Without(good, "score")},
        {"missing name", "/PostScoreZV.php", Without(good, "name")},
        {"missing country", "/PostScoreZV.php", Without(good, "country")},
        {"missing win", "/PostScoreZV.php", Without(good, "win")},
        {"missing table", "/PostScoreZV.php", Without(good, "table")},
        {"non-digit score", "/PostScoreZV.php", Replace(good, "score", "12a")},
        {"negative score", "/PostScoreZV.php", Replace(good, "score", "-5")},
        {"float score", "/PostScoreZV.php", Replace(good, "score", "900.5")},
        {"score with space", "/PostScoreZV.php", Replace(good, "score", " 900")},
        {"huge score", "/PostScoreZV.php", Replace(good, "score", "99999999999999999999")},
        {"too many wins", "/PostScoreZV.php", Replace(good, "win", "1001")},
        {"empty idUser", "/PostScoreZV.php", Replace(fresh, "idUser", "")},
        {"long idUser", "/PostScoreZV.php", Replace(fresh, "idUser", std::string(129, 'i'))},
        {"long name", "/PostScoreZV.php", Replace(good, "name", std::string(65, 'n'))},
        {"long avatar", "/PostScoreZV.php", Replace(good, "avatar", std::string(513, 'a'))},
        {"long country", "/PostScoreZV.php", Replace(good, "country", "VIETNAMESE")},
        {"name not UTF-8", "/PostScoreZV.php", Replace(good, "name", "bad\xff")},
        {"unknown table", "/PostScoreZV.php", Replace(good, "table", "otherGame")},
        {"broken escape", "/PostScoreZV.php", FormBody(good) + "&x=%4"},
        {"field twice", "/PostScoreZV.php", FormBody(good) + "&score=901"},
        {"list unknown table", "/GetScoreZV.php", "table=otherGame&limit=30"},
        {"list limit zero", "/GetScoreZV.php", "table=useZelvaro&limit=0"},
        {"list limit too big", "/GetScoreZV.php", "table=useZelvaro&limit=101"},
        {"list limit text", "/GetScoreZV.php", "table=useZelvaro&limit=ten"},
        {"country list without country", "/GetScoreCountryZV.php", "table=useZelvaro&limit=30"},
        {"missions wrong table", "/GetMissions.php", "table=ChallengeKolt"},
        {"challenge missing table", "/GetChallenge.php", ""},
    };
    const std::string before = World() + "|" + Races() + "|" + CountryList("VN");
    for (const MalformedCase& item : cases) {
        // Post sends the body as it is; PostForm would encode it again and hide the broken escape.
        const HttpReply reply = service_->Post(item.script, item.body);
        EXPECT_EQ(reply.status, 400) << item.label << ": " << reply.body;
        EXPECT_FALSE(reply.body.empty()) << item.label;
        // The reply must be a reason on a single line, so it may be neither empty nor contain a
        // line feed.
        EXPECT_EQ(reply.body.find('\n'), std::string::npos) << item.label << ": one-line reason";
        EXPECT_NE(reply.body, "Done") << item.label;
    }
    EXPECT_EQ(World() + "|" + Races() + "|" + CountryList("VN"), before);
    // Shows that the base request was acceptable all along; otherwise the 400 answers above would
    // prove little.
    PostOk(good);  // the same request, well-formed, is stored
    EXPECT_EQ(Lines(World()).front(), "Changed;Null;900");
}

// Counts exact numbers of requests, so it relies on a service process that no other test has used.
TEST_P(ScoreServiceTest, HealthMetricsAndAccessLog) {
    EXPECT_EQ(service_->Get("/healthz").body, "ok");
    PostOk(Record("m", "M", 1, "VN"));
    World();
    // This request is refused for its table and makes the one error that the counters below must
    // show.
    service_->Post("/GetScoreZV.php", "table=nope");
    const HttpReply metrics = service_->Get("/metrics");
    ASSERT_EQ(metrics.status, 200);
    EXPECT_NE(metrics.body.find("zelvaro_score_requests_total{endpoint=\"PostScoreZV\",status=\"200\"} 1"),
              std::string::npos)
        << metrics.body;
    EXPECT_NE(metrics.body.find("zelvaro_score_requests_total{endpoint=\"GetScoreZV\",status=\"400\"} 1"),
              std::string::npos);
    EXPECT_NE(metrics.body.find("zelvaro_score_errors_total 1"), std::string::npos);
    // Answered and refused requests are both timed: the World call and the refused one make 2.
    EXPECT_NE(metrics.body.find("zelvaro_score_request_duration_seconds_count{endpoint=\"GetScoreZV\"} 2"),
              std::string::npos);
    // Access-log lines are written off the reply path: wait for them with a deadline.
    std::string log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The log is read at least once and then every 10 milliseconds. On a timeout the checks below
    // fail and print the log.
    do {
        log = service_->Log();
        if (log.find("POST /PostScoreZV.php 200 4 ") != std::string::npos &&
            log.find("POST /GetScoreZV.php 400 ") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_NE(log.find("POST /PostScoreZV.php 200 4 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST /GetScoreZV.php 400 "), std::string::npos) << log;
    // Record made this secret for idUser m. The check comes after the wait, when the line of that
    // post is already in the log; earlier, its absence would mean nothing.
    EXPECT_EQ(log.find("secret-of-m"), std::string::npos) << "the secret is never logged";
}

// The second process runs next to the fixture's own service on the same database, and its requests
// go only through `nested`.
TEST_P(ScoreServiceTest, BasePathPlacesTheScripts) {
    auto nested = Start({"--base-path", "/zv/api"});
    ASSERT_TRUE(nested->started());
    EXPECT_EQ(nested->PostForm("/zv/api/PostScoreZV.php", Record("b", "B", 5, "VN")).body, "Done");
    EXPECT_EQ(nested->PostForm("/zv/api/GetScoreZV.php", kWorld).body, "B;Null;5");
    // With a base path the script is no longer found at the root, while the health address keeps
    // its place there.
    EXPECT_EQ(nested->PostForm("/GetScoreZV.php", kWorld).status, 404);
    EXPECT_EQ(nested->Get("/healthz").body, "ok");
    EXPECT_EQ(nested->Stop(), 0);
}

TEST_P(ScoreServiceTest, InterruptKeepsEveryAnsweredPost) {
    // Posts in flight when SIGINT comes are either answered "Done" and kept, or never
    // answered; none is answered and then lost. Every poster posts until the service is
    // gone, so the interrupt always lands among posts however fast the machine is.
    constexpr int kPosters = 8;
    // Limits the posters and the waiting loop alike, so a service that hangs fails the test after
    // two minutes instead of blocking it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // One list per poster: a thread appends only to its own, and the lists are read after the
    // joins.
    std::vector<std::vector<std::string>> done(kPosters);
    std::vector<bool> refused(kPosters, false);
    std::atomic<int> answered{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t) {
        posters.emplace_back([&, t] {
            for (int k = 0; std::chrono::steady_clock::now() < giveUp; ++k) {
                // Each post creates a record of its own, such as p3-17, so one lost post shows as
                // one missing id.
                const std::string id = "p" + std::to_string(t) + "-" + std::to_string(k);
                const HttpReply reply = service_->PostForm("/PostScoreZV.php", Record(id, id, k, "VN"));
                if (reply.status != 200 || reply.body != "Done") {
                    refused[static_cast<std::size_t>(t)] = true;
                    break;
                }
                // An id is noted only after its "Done" has arrived, so the list never claims more
                // than the service promised.
                done[static_cast<std::size_t>(t)].push_back(id);
                ++answered;
            }
        });
    }
    // The signal is sent after at least 40 answers, so there are finished posts whose survival can
    // be checked.
    while (answered < 40 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(answered.load(), 40) << service_->Log();
    EXPECT_EQ(service_->Stop(SIGINT), 0) << service_->Log();
    // The posters end by themselves once the service stops answering. Joining comes before the
    // lists are read, so no id is still being added.
    for (std::thread& poster : posters) poster.join();
    // Ends the fixture's hold on the process, so that TearDown does not try to stop it again.
    service_.reset();

    const std::set<std::string> stored = StoredIds();
    for (int t = 0; t < kPosters; ++t) {
        EXPECT_TRUE(refused[static_cast<std::size_t>(t)]) << "poster " << t << " never saw the stop";
        // Checked in one direction only: a post may be stored without its answer having got out,
        // but an answered one must be there.
        for (const std::string& id : done[static_cast<std::size_t>(t)]) {
            EXPECT_EQ(stored.count(id), 1u) << id << " was answered Done but is not stored";
        }
    }
}

TEST_P(ScoreServiceTest, RepeatedPostNumberAddsItsRacesOnce) {
    // Each post carries its score in the name, N15 for 15, so the lists show which post was taken
    // last. An empty number leaves the field out of the form.
    const auto numbered = [&](const std::string& number, int score, int win, const std::string& secret = "secret-of-") {
        Fields fields = Record("dev-1", "N" + std::to_string(score), score, "VN", win, 0, 0, secret);
        if (!number.empty()) fields.push_back({"postNumber", number});
        return fields;
    };
    PostOk(numbered("1700000000001", 10, 2));
    EXPECT_EQ(Races(), "N10;Null;2");
    // Its "Done" was lost: sent again, it is answered the same and counted once. What is
    // not a count (a better score, a new name) is still taken.
    PostOk(numbered("1700000000001", 15, 2));
    // Still 2 wins and not 4, although the name has changed to that of the second post.
    EXPECT_EQ(Races(), "N15;Null;2");
    EXPECT_EQ(World(), "N15;Null;15");
    PostOk(numbered("1700000000002", 15, 1));
    // A new number is counted: 2 + 1 = 3.
    EXPECT_EQ(Races(), "N15;Null;3");
    // Without a number a post behaves as before, and leaves the last number as it was.
    PostOk(numbered("", 15, 1));
    EXPECT_EQ(Races(), "N15;Null;4");
    PostOk(numbered("1700000000002", 15, 1));
    // The number ending in 2 is still known after the post without one. Had that post cleared it,
    // the wins would now be 5.
    EXPECT_EQ(Races(), "N15;Null;4");
    // A repeat is still checked against the owner.
    EXPECT_EQ(service_->PostForm("/PostScoreZV.php", numbered("1700000000003", 99, 9, "another")).status, 403);
    for (const std::string bad : {"0", "-1", "x1", "1000000000000000", ""}) {
        Fields fields = numbered("", 15, 1);
        fields.push_back({"postNumber", bad});
        EXPECT_EQ(service_->PostForm("/PostScoreZV.php", fields).status, 400) << "postNumber=" << bad;
    }
    // Neither the refused secret nor the refused numbers added anything: the 9 wins of the former
    // would have made 13.
    EXPECT_EQ(Races(), "N15;Null;4");
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServiceTest,
                         ::testing::Values(Backend::sqlite, Backend::postgres), BackendName);

// ---------------------------------------------------------------------------------------
// Missions and challenges: imported from a seed file, one of each per UTC day.

class DailyOffersTest : public ScoreBackendTest {
protected:
    std::string WriteSeed(const std::string& text) {
        // Numbered names keep several seeds of one test apart in its folder.
        const std::string path = dir() + "/seed-" + std::to_string(++seeds_) + ".json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the import program opens it.
        std::ofstream(path) << text;
        return path;
    }
    // Takes the service as an argument because these tests run several processes, each with its
    // own date.
    static std::string Fetch(const ScoreProcess& service, const char* script, const char* table) {
        const HttpReply reply = service.PostForm(script, {{"table", table}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    // Missions come first and challenges second; the comparisons with literal pairs depend on this
    // order.
    static std::pair<std::string, std::string> Offers(const ScoreProcess& service) {
        return {Fetch(service, "/GetMissions.php", "MissionsKolt"),
                Fetch(service, "/GetChallenge.php", "ChallengeKolt")};
    }
    int seeds_ = 0;
};

// Three entries of each kind, all different, so that neighbouring days must give different offers.
// The service hands out an entry exactly as it is written here.
const char* const kSeed = R"({
  "missions": ["M1;1;0;10;0;200", "M2;1;1;20;1;3", "M3;1;2;5;2;1"],
  "challenges": ["C1;1;RUN;0;100,300", "C2;1;JUMP;1;1,3", "C3;1;ZELVARO;4;1,1"]
})";

TEST_P(DailyOffersTest, NothingImportedGivesNull) {
    auto service = Start({"--today", "2024-05-01"});
    ASSERT_TRUE(service->started());
    // The database is fresh, so both lists are empty and the answer is the same word as for an
    // empty score list.
    EXPECT_EQ(Offers(*service), std::make_pair(std::string("null"), std::string("null")));
    EXPECT_EQ(service->Stop(), 0);
}

TEST_P(DailyOffersTest, OneSetPerDayTheSameForEveryone) {
    // The import runs as a separate program that ends before a service starts, so the offers reach
    // the service through the database.
    const CommandResult import = RunToEnd({"--import-missions", WriteSeed(kSeed)});
    ASSERT_EQ(import.exitCode, 0) << import.err;

    auto dayOne = Start({"--today", "2024-05-01"});
    ASSERT_TRUE(dayOne->started());
    const auto first = Offers(*dayOne);
    EXPECT_EQ(Offers(*dayOne), first) << "same set all day";
    EXPECT_EQ(dayOne->Stop(), 0);
    auto again = Start({"--today", "2024-05-01", "--cache-ms", "0"});
    ASSERT_TRUE(again->started());
    // The second process shares no memory with the first, so equal offers must follow from the
    // date and the stored seed.
    EXPECT_EQ(Offers(*again), first) << "another process, the same day";
    EXPECT_EQ(again->Stop(), 0);

    const std::string seed = kSeed;
    // The quotes around the answer make the search match a whole entry of the seed and not just a
    // part of one.
    EXPECT_NE(seed.find("\"" + first.first + "\""), std::string::npos) << first.first;
    EXPECT_NE(seed.find("\"" + first.second + "\""), std::string::npos) << first.second;

    auto dayTwo = Start({"--today", "2024-05-02"});
    ASSERT_TRUE(dayTwo->started());
    const auto second = Offers(*dayTwo);
    // Both kinds must move on at the change of day, not just one of them.
    EXPECT_NE(second.first, first.first);
    EXPECT_NE(second.second, first.second);
    EXPECT_EQ(dayTwo->Stop(), 0);

    // Three records cycle with the day: day + 3 is day again.
    auto dayFour = Start({"--today", "2024-05-04"});
    ASSERT_TRUE(dayFour->started());
    // May 4 is three days after May 1, and 3 % 3 = 0, so the choice is back at the same entry for
    // both kinds.
    EXPECT_EQ(Offers(*dayFour), first);
    EXPECT_EQ(dayFour->Stop(), 0);
}

TEST_P(DailyOffersTest, BadSeedIsRefusedAndKeepsTheOldSet) {
    // The good seed goes in first, so that there is an old set which a refused import could
    // damage.
    ASSERT_EQ(RunToEnd({"--import-missions", WriteSeed(kSeed)}).exitCode, 0);
    const std::vector<std::string> bad = {
        R"({"missions": ["M1;1;0;10;0;200!"], "challenges": []})",    // outside the alphabet
        R"({"missions": ["M1;1;0;10;0"], "challenges": []})",         // 5 fields
        R"({"missions": ["M1;1;0;0;0;200"], "challenges": []})",      // nothing to collect
        R"({"missions": [], "challenges": ["C1;1;RUN;9;1,2"]})",      // unknown reward kind
        R"({"missions": [], "challenges": ["C1;1;R2D2;0;1,2"]})",     // word not letters
        R"({"missions": [], "challenges": ["C1;1;RUN;0;5,2"]})",      // min above max
        R"({"missions": []})",                                        // list missing
        R"({"missions": [], "challenges": [], "extra": []})",         // unknown key
        R"(not json)",
    };
    for (const std::string& text : bad) {
        const CommandResult import = RunToEnd({"--import-missions", WriteSeed(text)});
        // A refusal must show in the exit code and also leave a reason on the error output.
        EXPECT_NE(import.exitCode, 0) << text;
        EXPECT_FALSE(import.err.empty()) << text;
    }
    auto service = Start({"--today", "2024-05-01"});
    ASSERT_TRUE(service->started());
    const auto offers = Offers(*service);
    // The refused texts hold no entry that is also in kSeed, so a whole match shows that the old
    // missions are still served.
    EXPECT_NE(std::string(kSeed).find("\"" + offers.first + "\""), std::string::npos);
    EXPECT_NE(std::string(kSeed).find("\"" + offers.second + "\""), std::string::npos);
    EXPECT_EQ(service->Stop(), 0);

    // An empty list withdraws that kind.
    ASSERT_EQ(RunToEnd({"--import-missions",
                        WriteSeed(R"({"missions": [], "challenges": ["C9;1;GO;0;1,2"]})")})
                  .exitCode,
              0);
    auto after = Start({"--today", "2024-05-01"});
    ASSERT_TRUE(after->started());
    // The valid import replaces both kinds at once: the old missions are gone, not kept beside the
    // new challenge. With a single challenge stored, the choice is that one whatever the day.
    EXPECT_EQ(Offers(*after), std::make_pair(std::string("null"), std::string("C9;1;GO;0;1,2")));
    EXPECT_EQ(after->Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyOffersTest,
                         ::testing::Values(Backend::sqlite, Backend::postgres), BackendName);

}  // namespace
}  // namespace score_test
