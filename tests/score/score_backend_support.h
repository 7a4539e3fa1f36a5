#pragma once

#include "support/score_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace score_test {

enum class Backend { sqlite, postgres };

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// A fresh, empty database on the backend of the parameter, in a temporary folder that
// goes with the test; PostgreSQL tests are skipped only when PostgreSQL is not installed.
class ScoreBackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // --db value of this test's database.
    const std::string& db() const { return db_; }
    const std::string& dir() const { return dir_; }

    // Starts the service on this test's database with extra arguments.
    std::unique_ptr<ScoreProcess> Start(std::vector<std::string> extra = {});
    // Runs the service program to its end on this test's database.
    CommandResult RunToEnd(std::vector<std::string> extra);

    // The idUser of every stored record, read from the database directly.
    std::set<std::string> StoredIds() const;

    // A post of the game's record form, with the secret field added when not empty.
    static Fields Record(const std::string& idUser, const std::string& name, long long score,
                         const std::string& country, int win = 0, int lose = 0, int fail = 0,
                         const std::string& secret = "secret-of-",
                         const std::string& avatar = "Null");

private:
    std::string dir_;
    std::string db_;
    int serial_ = 0;
};

}  // namespace score_test
