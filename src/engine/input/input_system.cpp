/*
 * Joins the world's input slot on construction and leaves on destruction.
 */
#include "engine/input/input_system.h"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world) { world_.AddSystem(this, SystemPlace::input); }

InputSystem::~InputSystem() { world_.RemoveSystem(this); }

}  // namespace engine
