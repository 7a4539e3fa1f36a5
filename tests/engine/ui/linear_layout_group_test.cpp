/*
 * Checks the layout groups that place children in a column or a row. Sizes flow upwards first:
 * children report what they prefer through a LayoutElement or a Label, the group adds padding and
 * spacing, and a ContentSizeFitter gives the list that height. The group then hands positions and
 * sizes back down to the children. Changes to the inputs take effect at the next Refresh or Frame,
 * so each check follows one.
 */
#include "engine/ui/linear_layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_scene_support.h"

using namespace uitest;

namespace {

// Makes an empty child whose only say in the layout is its preferred height; its width is left for
// the group to set.
RectTransform* Row(UiScene& s, SceneObject& parent, const char* name, float height) {
    RectTransform* rt = RectTransform::Create(s.world, name, &parent);
    rt->object().AddComponent<LayoutElement>()->preferredHeight = height;
    return rt;
}

}  // namespace

// A list as the leaderboard builds it: a column with padding and spacing that grows with its rows.
TEST(UiLayout, VerticalGroupStacksRowsAndReportsItsPreferredHeight) {
    UiScene s;
    RectTransform* list = s.Box("Content", Rect(100, 100, 200, 10));
    auto* group = list->object().AddComponent<VerticalLayoutGroup>();
    // Left, right, top and bottom in this order: the rows below start 10 from the left, lose 20 of
    // their width, and have 20 above and 5 beneath them.
    group->padding = {10, 10, 20, 5};
    group->spacing = 4;
    group->childForceExpandHeight = false;
    list->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::preferredSize;
    RectTransform* a = Row(s, list->object(), "Item", 30);
    RectTransform* b = Row(s, list->object(), "Item", 50);
    RectTransform* c = Row(s, list->object(), "Item", 20);
    s.ui.Refresh();
    // Axis 1 is the vertical one, and 200 is the width for which the height is asked.
    EXPECT_FLOAT_EQ(LayoutUtility::PreferredSize(*list, 1, 200), 20 + 30 + 4 + 50 + 4 + 20 + 5);
    EXPECT_FLOAT_EQ(list->size().y, 133.0f);
    // Offsets are taken from the list's top edge downwards: the second row starts at 20 + 30 + 4 =
    // 54 and the third at 54 + 50 + 4 = 108.
    const float top = list->canvasRect().yMax();
    const struct {
        RectTransform* row;
        float topOffset, height;
    } want[] = {{a, 20, 30}, {b, 54, 50}, {c, 108, 20}};
    for (const auto& w : want) {
        const Rect r = w.row->canvasRect();
        EXPECT_FLOAT_EQ(top - r.yMax(), w.topOffset);
        EXPECT_FLOAT_EQ(r.height, w.height);
        EXPECT_FLOAT_EQ(r.x, 110.0f) << "padded on the left";
        EXPECT_FLOAT_EQ(r.width, 180.0f) << "stretched to the inner width";
    }
    // A row that grows pushes the ones below it down (expandable shop rows).
    a->object().GetComponent<LayoutElement>()->preferredHeight = 80;
    s.Frame();
    // The top edge is read again because the list grows about its centre and the earlier value no
    // longer holds. The second row now starts at 20 + 80 + 4 = 104.
    EXPECT_FLOAT_EQ(list->canvasRect().yMax() - b->canvasRect().yMax(), 104.0f);
    EXPECT_FLOAT_EQ(list->size().y, 183.0f);
    // Hidden rows take no room.
    b->object().SetActive(false);
    s.Frame();
    // The third row takes the hidden one's place at 104, so the hidden row's spacing goes as well
    // as its height.
    EXPECT_FLOAT_EQ(list->canvasRect().yMax() - c->canvasRect().yMax(), 104.0f);
}

TEST(UiLayout, WrappedLabelsAskForTheirWrappedHeight) {
    UiScene s;  // default measure: 0.5 × size per character, lines 1.2 × size apart
    RectTransform* list = s.Box("Content", Rect(0, 0, 100, 10));
    auto* group = list->object().AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    list->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::preferredSize;
    RectTransform* text = RectTransform::Create(s.world, "Text", &list->object());
    // The label has no LayoutElement: it reports its own preferred height, which depends on the
    // width of 100 that the column gives it.
    auto* label = text->object().AddComponent<Label>();
    label->fontSize = 20;  // 10 per character: 10 characters a line
    label->text = "aaaa bbbb cccc";
    s.ui.Refresh();
    EXPECT_FLOAT_EQ(text->size().y, 48.0f) << "two lines";
    EXPECT_FLOAT_EQ(list->size().y, 48.0f);
    // Without the tags this is 24 characters, which wrap into three lines of 24. If the tags were
    // counted, there would be more lines.
    label->text = "aaaa <color=red>bbbb</color> cccc dddd eeee";
    s.ui.Refresh();
    EXPECT_FLOAT_EQ(text->size().y, 72.0f) << "markup takes no room";
}

TEST(UiLayout, HorizontalGroupAlignsChildrenItDoesNotSize) {
    UiScene s;
    RectTransform* bar = s.Box("Bar", Rect(0, 0, 300, 100));
    auto* group = bar->object().AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = false;
    // With forced expansion off the children stay packed together, so the alignment can move them
    // as one block.
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->spacing = 10;
    group->childAlignment = Alignment::middleCenter;
    RectTransform* a = RectTransform::Create(s.world, "A", &bar->object());
    a->SetSizeDelta(Vec2(40, 20));
    RectTransform* b = RectTransform::Create(s.world, "B", &bar->object());
    b->SetSizeDelta(Vec2(60, 40));
    s.ui.Refresh();
    // 40 + 10 + 60 = 110 wide, centred in 300: starts at 95.
    EXPECT_FLOAT_EQ(a->canvasRect().x, 95.0f);
    // The second child follows the first after the spacing: 95 + 40 + 10 = 145.
    EXPECT_FLOAT_EQ(b->canvasRect().x, 145.0f);
    EXPECT_FLOAT_EQ(a->canvasRect().center().y, 50.0f);
    EXPECT_FLOAT_EQ(b->canvasRect().center().y, 50.0f);
    EXPECT_EQ(b->size(), Vec2(60, 40)) << "sizes are the children's own";
}

TEST(UiLayout, FlexibleChildrenShareTheRoomLeft) {
    UiScene s;
    RectTransform* bar = s.Box("Bar", Rect(0, 0, 300, 50));
    auto* group = bar->object().AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    RectTransform* fixed = RectTransform::Create(s.world, "Fixed", &bar->object());
    fixed->object().AddComponent<LayoutElement>()->preferredWidth = 100;
    RectTransform* one = RectTransform::Create(s.world, "One", &bar->object());
    one->object().AddComponent<LayoutElement>()->flexibleWidth = 1;
    RectTransform* three = RectTransform::Create(s.world, "Three", &bar->object());
    three->object().AddComponent<LayoutElement>()->flexibleWidth = 3;
    // The fixed child takes 100 of 300. The other 200 are split 1 to 3, giving 50 and 150, so the
    // last child starts at 100 + 50 = 150.
    s.ui.Refresh();
    EXPECT_FLOAT_EQ(fixed->size().x, 100.0f);
    EXPECT_FLOAT_EQ(one->size().x, 50.0f);
    EXPECT_FLOAT_EQ(three->size().x, 150.0f);
    EXPECT_FLOAT_EQ(three->canvasRect().x, 150.0f);
    EXPECT_FLOAT_EQ(one->size().y, 50.0f) << "heights fill the bar";
}
