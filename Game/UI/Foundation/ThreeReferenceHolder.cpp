/*
 * Registers the three references as fields so scene data can fill them; the class adds no
 * behaviour.
 */
#include "Game/UI/Foundation/ThreeReferenceHolder.h"

namespace Game
{
SCRIPTRT_CLASS(ThreeReferenceHolder, "Game.dll", "Game", "ThreeReferenceHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("first", &ThreeReferenceHolder::first);
    c.AddField("second", &ThreeReferenceHolder::second);
    c.AddField("third", &ThreeReferenceHolder::third);
}
} // namespace Game
