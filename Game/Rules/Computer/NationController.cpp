#include "Game/Rules/Computer/NationController.h"

namespace Game
{
SCRIPTRT_CLASS(NationController, "Game.dll", "Game", "NationController", VantoEngine::NovaBehaviour) {}
} // namespace Game
