#pragma once
// What the generator makes: the cast's models, their clips and the catalogue that ties them to
// the game's codes.
#include <string>
#include <vector>

#include "model.h"

namespace makemodels {

/// The seven heroes, in character order (files hero_001 ... hero_007).
std::vector<ModelDef> Heroes();
/// The guard who chases the hero.
ModelDef Chaser();
/// The ten hoverboards, in hoverboard order (board_001 ... board_010).
std::vector<ModelDef> Boards();
/// Power shoes (left and right), magnet, jetpack, hoverbike and balloon.
std::vector<ModelDef> PowerUps();
/// The street's obstacles: barriers, wall, cone, bin, trains, ramp, tunnel portal and section.
std::vector<ModelDef> Obstacles();
/// The street either side of the road: buildings, fence, traffic light, trees, signs, lamp.
std::vector<ModelDef> Scenery();
/// The pick-ups: coin, key, the power-ups in their halos, the specials, mission items, the
/// letters (one file, a node per letter), camera gate, the bonus road's item, tile and box.
std::vector<ModelDef> Pickups();
/// The police car of the menu street.
ModelDef PoliceCar();

/// The roles the hero's and the chaser's clips play ("runNormal", "idle", ...); the clips
/// are named "hero.ROLE" and "chaser.ROLE".
std::vector<std::string> HeroClipRoles();
std::vector<std::string> ChaserClipRoles();

/// Every clip as the text of an animation definition file.
std::string ClipsJson();
/// The catalogue (data/cast.json): codes, prices, files, attachment points.
std::string CatalogJson();

/// Fixed formatting of a number for the text files: at most four decimals, no trailing zeros.
std::string Num(float v);

}  // namespace makemodels
