/*
 * Runs one private PostgreSQL server for a whole test program and hands out empty databases on it.
 * The first Shared call finds the server programs, runs initdb in a new temporary folder and
 * starts the server on a loopback port; later calls get the same object or the same failure text.
 * The instance sits in a function-local static that a GoogleTest environment resets after the
 * tests, which stops the server and deletes its folder. Uri and CreateDatabase need a started
 * cluster, because the address is built from the port that Start settled on.
 */
#include "score/postgres_cluster_support.h"

#include "support/score_process.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace score_test {

namespace {

// The static is built on the first call, so its users do not depend on the order in which static
// objects are initialized.
std::unique_ptr<PostgresCluster>& Instance() {
    static std::unique_ptr<PostgresCluster> cluster;
    return cluster;
}

// Stops the cluster when the test program ends.
class ClusterEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Instance().reset(); }
};

// Registration happens during static initialization, ahead of RUN_ALL_TESTS. GoogleTest owns the
// environment from then on, so nothing here deletes it.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);

}  // namespace

std::string PostgresBinDir() {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    // With the error code argument a missing folder gives an empty range instead of an exception,
    // and the function ends up returning an empty string.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl")) found.push_back(bin.string());
    }
    if (found.empty()) return "";
    // Shorter paths rank lower and text order decides between equal lengths: with folders 9, 14
    // and 16, back() is the one for 16.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return found.back();
}

int FreeLoopbackPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back. The result
    // stays 0 if either call fails.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    // Once closed, the port is open to other processes again, which is why Start tries more than
    // one.
    close(sock);
    return port;
}

PostgresCluster* PostgresCluster::Shared(std::string& why) {
    static std::string failure;
    auto& cluster = Instance();
    // A failed start is remembered in `failure`, so later tests get the reason at once instead of
    // repeating the attempts. The failed object is destroyed here, and its destructor removes the
    // folder.
    if (!cluster && failure.empty()) {
        std::unique_ptr<PostgresCluster> fresh(new PostgresCluster());
        if (fresh->Start(failure)) cluster = std::move(fresh);
    }
    why = failure;
    return cluster.get();
}

bool PostgresCluster::Start(std::string& why) {
    bin_ = PostgresBinDir();
    if (bin_.empty()) {
        why = "PostgreSQL server programs (initdb, pg_ctl) are not installed";
        return false;
    }
    char pattern[] = "/tmp/zv-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        why = "cannot make a temporary folder";
        return false;
    }
    dir_ = pattern;
    // initdb refuses to run as root: run the server programs as "postgres" then.
    std::vector<std::string> as;
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) {
            why = "running as root and there is no postgres user";
            return false;
        }
        // mkdtemp gives access to the creating user only, so postgres must own the folder before
        // initdb can write there.
        if (chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0) {
            why = "cannot hand the cluster folder to postgres";
            return false;
        }
        as = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    }
    const auto run = [&](std::vector<std::string> command) {
        command.insert(command.begin(), as.begin(), as.end());
        return RunCommand(command, 120);
    };
    const std::string data = dir_ + "/data";
    // Trust authentication is what lets Uri carry no password. -N skips flushing the new files to
    // disk, which throwaway data does not need.
    CommandResult init = run({bin_ + "/initdb", "-N", "-A", "trust", "-U", "postgres", "-E",
                              "UTF8", "--locale=C", "-D", data});
    if (init.exitCode != 0) {
        why = "initdb failed: " + init.err;
        return false;
    }
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = FreeLoopbackPort();
        const std::string settings = "-p " + std::to_string(port_) + " -k " + dir_ +
                                     " -c listen_addresses=127.0.0.1 -c fsync=off"
                                     " -c synchronous_commit=off -c max_connections=200";
        // -w makes pg_ctl wait until the server is ready, so exit code 0 means that connections
        // can be made. Each attempt uses a newly picked port.
        CommandResult start = run({bin_ + "/pg_ctl", "-D", data, "-l", dir_ + "/server.log", "-w",
                                   "-t", "60", "-o", settings, "start"});
        running_ = start.exitCode == 0;
        if (!running_) why = "pg_ctl start failed: " + start.out + start.err;
    }
    // An earlier failed attempt may have left its text in `why`; a success must not report it.
    if (running_) why.clear();
    return running_;
}

void PostgresCluster::Shutdown() {
    if (running_) {
        std::vector<std::string> command;
        if (geteuid() == 0) command = {"/usr/sbin/runuser", "-u", "postgres", "--"};
        // Immediate mode skips the shutdown checkpoint, as the data is deleted next. The server
        // has to stop before its folder goes.
        command.insert(command.end(),
                       {bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
        RunCommand(command, 60);
        running_ = false;
    }
    if (!dir_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
}

PostgresCluster::~PostgresCluster() { Shutdown(); }

std::string PostgresCluster::Uri(const std::string& database) const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string PostgresCluster::CreateDatabase(const std::string& name) {
    pqxx::connection admin(Uri("postgres"));
    // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block, so the
    // statements run without one. The connection goes to the postgres database because a session
    // cannot drop the database it is using.
    pqxx::nontransaction work(admin);
    work.exec("DROP DATABASE IF EXISTS " + admin.quote_name(name));
    work.exec("CREATE DATABASE " + admin.quote_name(name));
    return Uri(name);
}

}  // namespace score_test
