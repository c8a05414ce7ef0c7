/*
 * Registers MapPointerTarget with the scripting runtime as a kind of NovaBehaviour.
 */
#include "Game/UI/Map/MapPointerTarget.h"

namespace Game
{
SCRIPTRT_CLASS(MapPointerTarget, "Game.dll", "Game", "MapPointerTarget", VantoEngine::NovaBehaviour) {}
} // namespace Game
