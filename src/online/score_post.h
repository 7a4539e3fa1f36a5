#pragma once
// Posting the player's record to the score service: best score, country and the race tally
// since the last successful post.
#include <string>

#include "engine/coroutine.h"

namespace zelvaro {

class ScorePost {
public:
    /// The one reply that means the record was stored.
    static constexpr const char* kStored = "Done";

    /// A task of the owner: posts the record and ends by setting the owner's `statusPost`. On
    /// success the race counters start again from 0; otherwise they are kept for the next post.
    /// A device without identifier ("Null") posts nothing and counts as posted.
    static engine::Task Run(bool& statusPost);
};

}  // namespace zelvaro
