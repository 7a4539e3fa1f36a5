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

    /// Save-store keys: the number of the last post made, and the tally of the one not yet
    /// answered "Done" ("number;win;lose;fail", absent when none).
    static constexpr const char* kNumberKey = "ScorePostNumber";
    static constexpr const char* kPendingKey = "ScorePostPending";

    /// A task of the owner: posts the record and ends by setting the owner's `statusPost`.
    /// A post takes the race counters as they are and a new number (the device clock in
    /// milliseconds, above the last one, so a wiped save store does not reuse one). Until it
    /// is answered "Done" it is kept, and the next post sends it again unchanged; races since
    /// stay in the counters for the post after. On success its races leave the counters.
    /// A device without identifier ("Null") posts nothing and counts as posted.
    static engine::Task Run(bool& statusPost);
};

}  // namespace zelvaro
