/*
 * Registers the four references as fields under their own names, which lets scene data fill them;
 * no method is registered.
 */
#include "Game/UI/Foundation/FourReferenceHolder.h"

namespace Game
{
SCRIPTRT_CLASS(FourReferenceHolder, "Game.dll", "Game", "FourReferenceHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("first", &FourReferenceHolder::first);
    c.AddField("second", &FourReferenceHolder::second);
    c.AddField("third", &FourReferenceHolder::third);
    c.AddField("fourth", &FourReferenceHolder::fourth);
}
} // namespace Game
