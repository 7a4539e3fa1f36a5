/*
 * Turns marked-up text into runs that each have one colour and style. Tokenize cuts the text into
 * plain pieces and tags and pairs the tags; Parse then walks the tokens, tracks the styles in
 * effect and appends what is to be shown. Tags without a partner go through as text, so no input
 * is an error. Strip uses the same parse, so it agrees with what a label shows. Tokens are views
 * into the caller's text, which has to outlive them; the runs own their strings.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <string>

namespace engine::ui {

namespace {

// `rgb` is 0xRRGGBB without alpha. Names in the table must be lower case, because ParseColor
// lowers the value before it compares.
struct NamedColor {
    const char* name;
    unsigned rgb;
};

// The usual rich-text names (green is the dark web green; lime is the bright one).
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00FFFF},  {"black", 0x000000},   {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},  {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},  {"green", 0x008000},
    {"grey", 0x808080},  {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080},  {"red", 0xFF0000},      {"silver", 0xC0C0C0},
    {"teal", 0x008080},  {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},   {"pink", 0xFFC0CB},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 can
    // be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class Tag { none, color, bold, italic };

// `raw` holds the exact source characters, brackets included, so that a tag can still be shown as
// text.
struct Token {
    enum class Kind { text, open, close } kind = Kind::text;
    Tag tag = Tag::none;
    Color color{1.0f};
    std::string_view raw;
    int match = -1;  // index of the partner tag, when it has one
};

// Works in two passes, cutting and then pairing. The raw parts of all tokens joined together give
// the input again, so nothing is lost whatever the markup looks like.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    auto text = [&](std::string_view raw) {
        if (!raw.empty()) tokens.push_back({Token::Kind::text, Tag::none, Color(1.0f), raw, -1});
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t open = s.find('<', i);
        if (open == std::string_view::npos) {
            text(s.substr(i));
            break;
        }
        text(s.substr(i, open - i));
        const std::size_t close = s.find_first_of("<>", open + 1);
        // Only the '<' itself becomes text and the scan goes on right behind it. In "1 < 2
        // <b>x</b>" the first '<' meets another '<' before any '>', and the bold tag is still
        // found.
        if (close == std::string_view::npos || s[close] == '<') {  // a lone '<'
            text(s.substr(open, 1));
            i = open + 1;
            continue;
        }
        const std::string_view raw = s.substr(open, close - open + 1);
        const std::string inner = Lower(s.substr(open + 1, close - open - 1));
        Token t{Token::Kind::open, Tag::none, Color(1.0f), raw, -1};
        if (inner == "b") {
            t.tag = Tag::bold;
        } else if (inner == "i") {
            t.tag = Tag::italic;
        } else if (inner == "/b") {
            t.kind = Token::Kind::close;
            t.tag = Tag::bold;
        } else if (inner == "/i") {
            t.kind = Token::Kind::close;
            t.tag = Tag::italic;
        } else if (inner == "/color") {
            t.kind = Token::Kind::close;
            t.tag = Tag::color;
        } else if (inner.rfind("color=", 0) == 0) {
            // Cuts off the 7 characters of "<color=" and the final '>': the 11 characters of
            // "<color=red>" leave 3, "red".
            if (auto c = RichText::ParseColor(std::string_view(raw).substr(7, raw.size() - 8))) {
                t.tag = Tag::color;
                t.color = *c;
            }
        }
        // Catches unknown tags and colours that do not parse.
        if (t.tag == Tag::none) t.kind = Token::Kind::text;
        tokens.push_back(t);
        i = close + 1;
    }
    // Pair each closing tag with the nearest open tag of its kind; the rest are plain text.
    std::vector<int> stack;
    for (int k = 0; k < static_cast<int>(tokens.size()); ++k) {
        Token& t = tokens[k];
        if (t.kind == Token::Kind::open) {
            stack.push_back(k);
        } else if (t.kind == Token::Kind::close) {
            // Only the matching entry leaves the stack, so tags may overlap: in "<b><i>x</b>y</i>"
            // the y is still italic. In "<b>a<b>c</b>" the closing tag takes the inner <b>, and
            // the outer one is shown as text.
            for (int s2 = static_cast<int>(stack.size()) - 1; s2 >= 0; --s2) {
                if (tokens[stack[s2]].tag == t.tag) {
                    t.match = stack[s2];
                    tokens[stack[s2]].match = k;
                    stack.erase(stack.begin() + s2);
                    break;
                }
            }
        }
    }
    return tokens;
}

}  // namespace

// Spaces are trimmed outside the quotes only, and one pair of quotes is removed. A value that does
// not parse gives nullopt, never a partly read colour.
std::optional<Color> RichText::ParseColor(std::string_view value) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        const std::string_view hex = value.substr(1);
        const std::size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
        // Alpha stays 1 when the value has only three channels.
        float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Digits per channel. #F80 has one each, giving 15 * 17 = 255, 8 * 17 = 136 and 0, the
        // same as #FF8800.
        const std::size_t per = (n == 3 || n == 4) ? 1 : 2;
        for (std::size_t c = 0; c < n / per; ++c) {
            int v = 0;
            for (std::size_t d = 0; d < per; ++d) {
                const int h = HexDigit(hex[c * per + d]);
                if (h < 0) return std::nullopt;
                v = v * 16 + h;
            }
            if (per == 1) v = v * 17;  // #F00 is #FF0000
            ch[c] = static_cast<float>(v) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    const std::string name = Lower(value);
    for (const NamedColor& nc : kNamed) {
        if (name == nc.name) {
            // Takes the bytes from the top down: 0xFFA500 gives 255, 165 and 0, each divided by
            // 255.
            return Color(static_cast<float>((nc.rgb >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((nc.rgb >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(nc.rgb & 0xFF) / 255.0f, 1.0f);
        }
    }
    return std::nullopt;
}

// Empty text gives no runs. With markup off, tags stay in the text as ordinary characters.
std::vector<TextRun> RichText::Parse(std::string_view text, Color base, bool markup) {
    std::vector<TextRun> runs;
    if (!markup) {
        if (!text.empty()) runs.push_back(TextRun{std::string(text), base});
        return runs;
    }
    const std::vector<Token> tokens = Tokenize(text);
    std::vector<std::pair<int, Color>> colors;  // open colour tags in effect, innermost last
    // Counters and not flags, so that in "<b><b>x</b>y</b>" the y is still bold after the inner
    // tag closes.
    int bold = 0, italic = 0;
    auto append = [&](std::string_view raw) {
        TextRun run;
        // Only the innermost colour counts: an outer tag's alpha is not multiplied in. An alpha of
        // 0.5 under a base alpha of 0.5 gives 0.25.
        run.color = colors.empty() ? base : Color(Vec3(colors.back().second), colors.back().second.a * base.a);
        run.bold = bold > 0;
        run.italic = italic > 0;
        // Neighbours of the same style are joined, so an unpaired tag ends up in one run with the
        // text around it.
        if (!runs.empty() && runs.back().SameStyle(run)) {
            runs.back().text += raw;
        } else {
            run.text = std::string(raw);
            runs.push_back(std::move(run));
        }
    };
    for (int k = 0; k < static_cast<int>(tokens.size()); ++k) {
        const Token& t = tokens[k];
        // Paired tags get past this point and add no characters, only a change of style.
        if (t.kind == Token::Kind::text || t.match < 0) {
            append(t.raw);
            continue;
        }
        const int delta = t.kind == Token::Kind::open ? 1 : -1;
        switch (t.tag) {
        case Tag::bold: bold += delta; break;
        case Tag::italic: italic += delta; break;
        case Tag::color:
            if (delta > 0) {
                colors.emplace_back(k, t.color);
            } else {
                // The entry is found by the index of its opening token, which is why each colour
                // is stored with k.
                std::erase_if(colors, [&](const auto& c) { return c.first == t.match; });
            }
            break;
        case Tag::none: break;
        }
    }
    return runs;
}

// The colour passed in has no effect on the result. "a <b>b</b> <x>" becomes "a b <x>", as the
// unknown tag stays.
std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text, Color(1.0f))) out += r.text;
    return out;
}

}  // namespace engine::ui
