/*
 * Registers the holder's reference by name so scene data can set it.
 */
#include "Game/UI/Foundation/ReferenceHolder.h"

namespace Game
{
SCRIPTRT_CLASS(ReferenceHolder, "Game.dll", "Game", "ReferenceHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("reference", &ReferenceHolder::reference);
}
} // namespace Game
