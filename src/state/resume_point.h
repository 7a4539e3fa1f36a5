#pragma once
// Where the street stood when the last run ended: the next start builds the track from there
// and stands the hero on its ground.
#include <string>

#include "state/saved_value.h"

namespace zelvaro {

struct ResumePoint {
    /// Index of the normal scene.
    int scene = 0;
    /// Index of the first shown piece in the scene's sequence.
    int piece = 0;
    /// Depth position of that piece.
    float pieceDepth = 0.0f;
    /// Height of the ground under the hero, where the main page stands it.
    float heroGround = 0.0f;
    /// Codes of the shown pieces joined by ";".
    std::string pieceCodes;

    /// Its saved values: one row per key of the save store.
    SavedValues Saved() {
        using F = SavedValue::Form;
        return {
            // A negative piece index would start the track's backward bonus build.
            {"SaveIndexTypeTerrain", &scene, F::count, "0"},
            {"SaveIndexRunTerrain", &piece, F::count, "0"},
            {"SavePointRunTerrain", &pieceDepth, F::thousandths, "0"},
            {"SavePointHeroTerrain", &heroGround, F::thousandths, "0"},
            {"SaveCodeRunTerrain", &pieceCodes, F::text, ""},
        };
    }
    void Load() { LoadSavedValues(Saved()); }
    /// Stores every value with its twin, in one transaction.
    void Save() { SaveSavedValues(Saved()); }
    /// Stores one of its values (a member of this record) with its twin.
    void Save(const SavedMember auto& member) { SaveSavedValue(Saved(), &member); }
    /// Deletes what a new data version no longer trusts: all but the hero's ground height.
    static void ForgetTrack();
};

}  // namespace zelvaro
