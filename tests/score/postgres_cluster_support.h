#pragma once

#include <string>

namespace score_test {

// A throwaway PostgreSQL cluster for the tests of one test program: made with initdb in a
// temporary folder, served on a free loopback port, removed at the end of the program.
// As root it runs the server as the "postgres" user (initdb refuses root).
class PostgresCluster {
public:
    // The cluster of this program, started on first use; null when PostgreSQL's server
    // programs are not installed or the cluster did not start (`why` says which).
    static PostgresCluster* Shared(std::string& why);

    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;
    ~PostgresCluster();

    // A new empty database; returns its postgresql:// address.
    std::string CreateDatabase(const std::string& name);
    std::string Uri(const std::string& database) const;
    int port() const { return port_; }

private:
    PostgresCluster() = default;
    bool Start(std::string& why);
    void Shutdown();

    std::string bin_;
    std::string dir_;
    int port_ = 0;
    bool running_ = false;
};

// The folder of PostgreSQL's server programs (initdb, pg_ctl), empty when absent.
std::string PostgresBinDir();

// A loopback TCP port that was free a moment ago.
int FreeLoopbackPort();

}  // namespace score_test
