/*
 * Registers the three marker types with the script runtime; ObjectMarker alone has a field to
 * register, the object it points to.
 */
#include "Game/UI/Foundation/DisplayMarkers.h"

#include "ScriptingAPI/Core/Object.h"

namespace Game
{
SCRIPTRT_CLASS(DisplayMarker, "Game.dll", "Game", "DisplayMarker", VantoEngine::NovaBehaviour) {}

SCRIPTRT_CLASS(ObjectMarker, "Game.dll", "Game", "ObjectMarker", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &ObjectMarker::target);
}

SCRIPTRT_CLASS(DisplayFieldAttribute, "Game.dll", "Game", "DisplayFieldAttribute", scriptrt::Attribute) {}
} // namespace Game
