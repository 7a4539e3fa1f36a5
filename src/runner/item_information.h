#pragma once
// A pick-up on a track piece (coin, key, power-up …): when its piece is placed it decides whether
// it shows; coins and sky items stay hidden until the hero is near enough to reveal them.
#include <string>
#include <vector>

#include "engine/handle.h"
#include "runner/type_items.h"
#include "track/piece_content.h"

namespace engine {
class Collider;
class SceneObject;
}

namespace zelvaro {

class ItemInformation : public PieceContent {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    engine::Handle<engine::SceneObject> objectOther;
    engine::Handle<engine::SceneObject> pointFllow;
    engine::Handle<engine::SceneObject> meshShow;
    float speedRotate = 50.0f;
    bool heightItem = false;
    std::string valueText;
    int indexText = -1;
    bool checkShowItems = false;
    bool startNow = false;
    /// Set while a magnet pulls the item.
    bool pulled = false;

    void SetChance(int percent) override { percentShow = percent; }
    void SetAlternative(engine::Handle<engine::SceneObject> other) override { objectOther = std::move(other); }
    Kind contentKind() const override { return Kind::pickUp; }
    void CallStart() override;
    void ResetItem();
    /// The pick-ups switched on now, in the order they came on (the magnets scan them).
    static const std::vector<ItemInformation*>& Live();

protected:
    void FixedUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnEnabled() override;
    void OnDisabled() override;
    /// The hero's collider entering the item's trigger eats it.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SetChildrenActive(bool active);
    /// A challenge or mission item's look from the day's lists; false when it has none.
    bool TakeListModel();
    void UpdateShowItems();
};

}  // namespace zelvaro
