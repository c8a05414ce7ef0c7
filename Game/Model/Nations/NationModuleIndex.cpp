/*
 * Registers the component class with the script runtime, without any fields.
 */
#include "Game/Model/Nations/NationModuleIndex.h"

namespace Game
{
SCRIPTRT_CLASS(NationModuleIndex, "Game.dll", "Game", "NationModuleIndex", VantoEngine::NovaBehaviour) {}
} // namespace Game
