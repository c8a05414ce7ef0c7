#include "Game/Rules/Separatism/SeparatismManager.h"

namespace Game
{
SCRIPTRT_CLASS(SeparatismManager, "Game.dll", "Game", "SeparatismManager", VantoEngine::NovaBehaviour)
{
    c.AddField("conversionModifier", &SeparatismManager::conversionModifier);
}
} // namespace Game
