/*
 * Collects the objects of one track piece into two lists, displays and insteads, records where
 * each stood, and on a restart puts them back, hiding the insteads and starting the displays.
 * GetStart must run before Restart, because the reset reads the object and origin lists by the
 * same index. Restart either does the whole job itself or arms startReset, runReset and typeReset,
 * which Update then advances through StepReset.
 */
#include "track/terrain_information.h"

#include <utility>

#include "engine/scene_object.h"
#include "state/modules.h"
#include "state/profile.h"
#include "track/piece_content.h"

namespace zelvaro {

// Without the remap a copied piece would go on holding the objects of the piece it was copied
// from, and its reset would move those.
void TerrainInformation::OnCopied(const engine::CopyMap& map) {
    for (ObjectRef* r : {&objectTwoSide, &containDisplays, &containInsteads, &coinDisplays, &coinInsteads}) *r = map.Remap(*r);
    for (auto& r : listObjectChilds) r = map.Remap(r);
    for (auto& r : listDisplays) r = map.Remap(r);
    for (auto& r : listInsteads) r = map.Remap(r);
}

// Appends to listDisplays and listInsteads without clearing them, so a second call would enter the
// same objects twice.
void TerrainInformation::GetStart() {
    auto children = [](engine::SceneObject* parent, std::vector<ObjectRef>& into) {
        if (!parent) return;
        for (std::size_t i = 0; i < parent->childCount(); ++i) into.push_back(parent->child(i)->handle());
    };
    children(containDisplays.get(), listDisplays);
    children(containInsteads.get(), listInsteads);
    // Coins sit one level deeper than the other contents: the container holds groups, and the
    // children of a group are the entries.
    if (engine::SceneObject* groups = coinDisplays.get()) {
        for (std::size_t g = 0; g < groups->childCount(); ++g) children(groups->child(g), listDisplays);
    }
    if (engine::SceneObject* groups = coinInsteads.get()) {
        for (std::size_t g = 0; g < groups->childCount(); ++g) children(groups->child(g), listInsteads);
    }
    for (const ObjectRef& entry : listObjectChilds) {
        engine::SceneObject* e = entry.get();
        if (!e) continue;
        // An entry with its own PieceContent is a display itself; otherwise it counts as a group
        // and its children are taken.
        if (e->GetComponent<PieceContent>()) {
            listDisplays.push_back(entry);
        } else {
            children(e, listDisplays);
        }
    }
    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    // A dead handle still gets a zero origin, which keeps both lists equally long.
    for (const ObjectRef& d : listDisplays) listOriginPointDisplays.push_back(d ? d->localPosition() : engine::Vec3(0.0f));
    for (const ObjectRef& s : listInsteads) listOriginPointInsteads.push_back(s ? s->localPosition() : engine::Vec3(0.0f));
}

void TerrainInformation::StartDisplay(engine::SceneObject* obj) {
    obj->SetActive(true);
    if (auto* content = obj->GetComponent<PieceContent>()) content->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (engine::SceneObject* deco = objectTwoSide.get()) deco->SetActive(Profile.settings.reducedEffect != 2);
    if (!handleSafe) {
        // Cancels a spread reset still under way, which would otherwise start the displays a
        // second time.
        startReset = false;
        for (std::size_t i = 0; i < listInsteads.size(); ++i) {
            if (engine::SceneObject* s = listInsteads[i].get()) {
                s->SetLocalPosition(listOriginPointInsteads[i]);
                s->SetActive(false);
            }
        }
        for (std::size_t i = 0; i < listDisplays.size(); ++i) {
            if (engine::SceneObject* d = listDisplays[i].get()) {
                d->SetLocalPosition(listOriginPointDisplays[i]);
                StartDisplay(d);
            }
        }
        return;
    }
    // Calling this during a spread reset begins it again from the first instead.
    runReset = 0;
    typeReset = 0;
    startReset = true;
}

void TerrainInformation::Update() { StepReset(); }

void TerrainInformation::StepReset() {
    if (!startReset || handelPerTime <= 0) return;
    // Changing phase and noticing the end each use up a turn. With 10 turns, 4 insteads and 12
    // displays, the first frame hides 4, switches, and starts 5; the second starts 7 and stops on
    // its eighth turn.
    for (int n = 0; n < handelPerTime; ++n) {
        if (typeReset == 0) {
            if (runReset < static_cast<int>(listInsteads.size())) {
                const auto i = static_cast<std::size_t>(runReset);
                if (engine::SceneObject* s = listInsteads[i].get()) {
                    s->SetActive(false);
                    s->SetLocalPosition(listOriginPointInsteads[i]);
                }
                ++runReset;
            } else {
                runReset = 0;
                typeReset = 1;
            }
        } else {
            if (runReset >= static_cast<int>(listDisplays.size())) {
                runReset = 0;
                typeReset = 0;
                startReset = false;
                return;
            }
            const auto i = static_cast<std::size_t>(runReset);
            if (engine::SceneObject* d = listDisplays[i].get()) {
                d->SetLocalPosition(listOriginPointDisplays[i]);
                StartDisplay(d);
            }
            ++runReset;
        }
    }
}

bool TerrainInformation::CheckMoveObject(const engine::SceneObject* obj) {
    if (!obj) return false;
    const auto* content = obj->GetComponent<PieceContent>();
    return content && content->contentKind() == PieceContent::Kind::obstacle && content->contentSpeed() < 0.0f;
}

float TerrainInformation::GetPointObject(const engine::SceneObject* obj) {
    if (!obj) return 0.0f;
    float z = obj->position().z;
    const auto* content = obj->GetComponent<PieceContent>();
    // An obstacle at z 20 with length 6 gives 17.
    if (content && content->contentKind() == PieceContent::Kind::obstacle) z -= content->contentLength() * 0.5f;
    return z;
}

// Moving obstacles come first, then the rest, both by rising z: a still object at 5, a mover at 30
// and a still one at 2 end as 30, 2, 5. An empty handle counts as a still object at 0.
void TerrainInformation::SortList(std::vector<ObjectRef>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i; j < list.size(); ++j) {
            const bool mi = CheckMoveObject(list[i].get()), mj = CheckMoveObject(list[j].get());
            if ((mj && !mi) || (mi == mj && GetPointObject(list[j].get()) < GetPointObject(list[i].get())))
                std::swap(list[i], list[j]);
        }
    }
}

}  // namespace zelvaro
