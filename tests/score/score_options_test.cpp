// zelvaro-score's command line: what each bad one is answered with.
#include "score/score_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the parser as a program start would, with the program name in front, and returns its
// complaint, or nothing when every argument was accepted.
std::optional<std::string> ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "zelvaro-score");
    std::vector<char*> argv;
    // Pointers are taken only after the insert above, which moves the strings and would leave
    // earlier pointers stale.
    for (std::string& a : args) argv.push_back(a.data());
    score::ScoreOptions options;
    bool help = false;
    return score::ScoreOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, help);
}

TEST(ScoreCommandLine, BadOptionsAreNamedForWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string complaint;
    };
    // The third row puts a good pair before the bad option, and the two after it end where a value
    // is due.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--frobnicate", "1"}, "unknown option --frobnicate"},
        {{"--listen", "127.0.0.1:0", "--verbose"}, "unknown option --verbose"},
        {{"--listen"}, "--listen needs a value"},
        {{"--db"}, "--db needs a value"},
        {{"--threads", "0"}, "--threads must be 1 to 1024"},
    };
    for (const Case& c : cases) {
        const auto error = ParseArgs(c.args);
        ASSERT_TRUE(error.has_value()) << c.complaint;
        EXPECT_EQ(*error, c.complaint);
    }
    // Shows that a good line yields no complaint.
    EXPECT_FALSE(ParseArgs({"--explain-lists", "--listen", "127.0.0.1:0"}).has_value());
}

}  // namespace
