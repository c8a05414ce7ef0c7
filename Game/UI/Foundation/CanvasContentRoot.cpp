/*
 * Registers the marker type, which has no fields, with the script runtime.
 */
#include "Game/UI/Foundation/CanvasContentRoot.h"

namespace Game
{
SCRIPTRT_CLASS(CanvasContentRoot, "Game.dll", "Game", "CanvasContentRoot", VantoEngine::NovaBehaviour) {}
} // namespace Game
