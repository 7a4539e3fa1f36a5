/*
 * Parses a list reply into one optional entry per line, splitting first at line feeds and then at
 * semicolons; a line that gives no player keeps its place as an empty entry.
 */
#include "online/score_list_reply.h"

#include "engine/log.h"
#include "state/text_fields.h"

namespace zelvaro {

bool ScoreListReply::HasList(const std::string& reply) { return !reply.empty() && reply != "null"; }

std::vector<std::optional<ScoreLine>> ScoreListReply::Lines(const std::string& reply) {
    std::vector<std::optional<ScoreLine>> lines;
    std::vector<std::string> texts = SplitText(reply, '\n');
    // Only one empty end is dropped: "a;b;5\n\n" still gives two entries, the second empty.
    if (!texts.empty() && texts.back().empty()) texts.pop_back();
    lines.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        if (text.empty()) {
            lines.emplace_back();
            continue;
        }
        std::vector<std::string> fields = SplitText(text, ';');
        if (fields.size() < 3) {
            engine::Log::Warn("score", "list line ", i + 1, " has ", fields.size(), " fields; skipped");
            lines.emplace_back();
            continue;
        }
        lines.emplace_back(ScoreLine{std::move(fields[0]), std::move(fields[1]), std::move(fields[2])});
    }
    return lines;
}


}  // namespace zelvaro
