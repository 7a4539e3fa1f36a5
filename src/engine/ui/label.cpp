/*
 * Lays out a label's text and measures its preferred sizes, redoing the work just when an input
 * has changed. The layout, the preferred width and the preferred height each have a cached result
 * beside a key of the inputs it was built from. The text measure is shared by all labels, and its
 * generation number is part of each key, so installing another one outdates every cached result
 * without visiting the labels.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace engine::ui {

Color TextGradient::At(float c, float min, float max) const {
    const float span = max - min;
    // For a span of 0 to 10, coordinate 5 with offset 0.25 gives t = 0.25, a quarter of the way
    // from end to start. A text without extent counts as lying at the minimum.
    float t = (span > 0.0f ? (c - min) / span : 0.0f) - offset;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return end + (start - end) * t;
}

namespace {
TextMeasure& Measure() {
    static TextMeasure m = TextMeasure::FixedAdvance();
    return m;
}
std::uint64_t& MeasureGeneration() {
    // Starts at 1 because a default key holds 0 and so can't match.
    static std::uint64_t g = 1;
    return g;
}
}  // namespace

void Label::SetTextMeasure(TextMeasure measure) {
    // A measure lacking either function is replaced whole by the fixed-advance one.
    if (!measure.width || !measure.lineHeight) measure = TextMeasure::FixedAdvance();
    Measure() = std::move(measure);
    ++MeasureGeneration();
}

const TextMeasure& Label::textMeasure() { return Measure(); }

std::uint64_t Label::measureGeneration() { return MeasureGeneration(); }

std::vector<TextRun> Label::runs() const { return RichText::Parse(text, color, richText); }

std::string Label::shownText() const {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

// A setting that affects the layout must be added to Key, here and in KeyHolds; if KeyHolds misses
// it, a change leaves the old layout in use.
Label::Key Label::CurrentKey() const {
    Key k;
    k.text = text;
    k.font = font.get();
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.minSize = minSize;
    k.maxSize = maxSize;
    k.rect = rectTransform().rect();
    k.alignment = alignment;
    k.h = horizontalOverflow;
    k.v = verticalOverflow;
    k.richText = richText;
    k.bestFit = bestFit;
    k.color = color;
    k.measure = MeasureGeneration();
    return k;
}

TextLayout Label::LayoutAt(const std::vector<TextRun>& parsed, float size, const Rect& rect) const {
    TextLayoutSettings st;
    st.font = font.get();
    st.fontSize = size;
    st.rect = rect;
    st.alignment = alignment;
    st.wrap = horizontalOverflow == HorizontalOverflow::wrap;
    st.truncate = verticalOverflow == VerticalOverflow::truncate;
    st.lineSpacing = lineSpacing;
    st.measure = &Measure();
    return TextLayout::Build(parsed, st);
}

bool Label::KeyHolds() const {
    // Compared field by field: building a key copies the text, and this runs every frame.
    const Key& k = key_;
    return cached_ && k.text == text && k.font == font.get() && k.fontSize == fontSize && k.lineSpacing == lineSpacing &&
           k.minSize == minSize && k.maxSize == maxSize && k.rect == rectTransform().rect() && k.alignment == alignment &&
           k.h == horizontalOverflow && k.v == verticalOverflow && k.richText == richText && k.bestFit == bestFit &&
           k.color == color && k.measure == MeasureGeneration();
}

// Colour, alignment and rectangle are left out, since the preferred sizes are measured without
// them.
bool Label::SizeKeyHolds(const SizeKey& k, float width) const {
    return k.text == text && k.font == font.get() && k.fontSize == fontSize && k.lineSpacing == lineSpacing &&
           k.width == width && k.richText == richText && k.wrap == (horizontalOverflow == HorizontalOverflow::wrap) &&
           k.measure == MeasureGeneration();
}

// The returned reference points at the cached member, so a later call that rebuilds the layout
// changes what it refers to.
const TextLayout& Label::layout() const {
    if (KeyHolds()) return layout_;
    Key k = CurrentKey();
    const std::vector<TextRun> parsed = runs();
    if (!bestFit) {
        layout_ = LayoutAt(parsed, fontSize, k.rect);
    } else {
        // The largest whole size that fits without breaking a word, searched by halves.
        auto fits = [&](const TextLayout& l) {
            return l.height <= k.rect.height + 1e-3f && l.width <= k.rect.width + 1e-3f && !l.brokeWords;
        };
        int lo = static_cast<int>(std::ceil(std::max(1.0f, minSize)));
        int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), maxSize)));
        // The smallest size is laid out without a fit test, so text too long for it is still shown
        // at that size.
        TextLayout best = LayoutAt(parsed, static_cast<float>(lo), k.rect);
        while (lo < hi) {
            // Rounding up guarantees progress: with lo 24 and hi 25, mid is 25, whereas rounding
            // down would give 24 and repeat forever when it fits. From 10 to 40 the first try is
            // 25.
            const int mid = (lo + hi + 1) / 2;
            TextLayout l = LayoutAt(parsed, static_cast<float>(mid), k.rect);
            if (fits(l)) {
                lo = mid;
                best = std::move(l);
            } else {
                hi = mid - 1;
            }
        }
        if (best.fontSize != static_cast<float>(lo)) best = LayoutAt(parsed, static_cast<float>(lo), k.rect);
        layout_ = std::move(best);
    }
    // Moved last, because the layouts above still read the rectangle from k.
    key_ = std::move(k);
    cached_ = true;
    return layout_;
}

Label::SizeKey Label::CurrentSizeKey(float width) const {
    SizeKey k;
    k.text = text;
    k.font = font.get();
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.width = width;
    k.richText = richText;
    k.wrap = horizontalOverflow == HorizontalOverflow::wrap;
    k.measure = MeasureGeneration();
    return k;
}

float Label::preferredWidth() const {
    // A negative stored width means nothing has been measured yet. The key's width of -1 is a
    // constant here, as no wrapping width applies.
    if (preferredWidth_ >= 0.0f && SizeKeyHolds(widthKey_, -1.0f)) return preferredWidth_;
    SizeKey k = CurrentSizeKey(-1.0f);
    TextLayoutSettings st;
    st.font = font.get();
    st.fontSize = fontSize;
    st.wrap = false;
    st.lineSpacing = lineSpacing;
    st.measure = &Measure();
    preferredWidth_ = TextLayout::Build(runs(), st).width;
    widthKey_ = std::move(k);
    return preferredWidth_;
}

float Label::preferredHeight(float width) const {
    // Just the latest width is remembered, so alternating between two widths measures the text
    // each time.
    if (preferredHeight_ >= 0.0f && SizeKeyHolds(heightKey_, width)) return preferredHeight_;
    SizeKey k = CurrentSizeKey(width);
    TextLayoutSettings st;
    st.font = font.get();
    st.fontSize = fontSize;
    st.rect = Rect(0, 0, width, 0);
    st.wrap = k.wrap;
    st.lineSpacing = lineSpacing;
    st.measure = &Measure();
    preferredHeight_ = TextLayout::Build(runs(), st).height;
    heightKey_ = std::move(k);
    return preferredHeight_;
}

}  // namespace engine::ui
