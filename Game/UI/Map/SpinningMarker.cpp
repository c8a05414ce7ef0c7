/*
 * Turns the object's transform by a scene-set vector once per frame, with no frame-time factor, so
 * its speed follows the frame rate.
 */
#include "Game/UI/Map/SpinningMarker.h"

#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void SpinningMarker::Update()
{
    get_transform()->Rotate(rotation);
}

SCRIPTRT_CLASS(SpinningMarker, "Game.dll", "Game", "SpinningMarker", VantoEngine::NovaBehaviour)
{
    c.AddField("rotation", &SpinningMarker::rotation);
    c.AddMethod<&SpinningMarker::Update>("Update");
}
} // namespace Game
