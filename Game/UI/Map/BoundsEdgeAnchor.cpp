/*
 * Works out a place beside one edge of a renderer's bounds from the current scene state on each
 * call, so nothing is carried from frame to frame. The frame update is only a gate on the active
 * flag; the placement itself ignores that flag, which lets other code call it directly.
 */
#include "Game/UI/Map/BoundsEdgeAnchor.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Game
{
void BoundsEdgeAnchor::Update()
{
    if (active)
        Realign();
}

void BoundsEdgeAnchor::Realign()
{
    if (!VantoEngine::IsAlive(target))
        return;
    const VantoEngine::Bounds bounds = target->get_bounds();
    const VantoEngine::Vector3 anchor = target->get_transform()->get_position();
    // A missing or destroyed scale source counts as scale 1.
    const float scale = VantoEngine::IsAlive(scaleSource) ? scaleSource->get_localScale().x : 1.0f;
    const float edge = rightEdge ? bounds.get_max().x : bounds.get_min().x;
    // The width comes off either edge: a right edge at 10, width 0.5 and scale 4 give x = 8.
    const VantoEngine::Vector3 place{edge - width * scale, anchor.y + yOffset, anchor.z + zOffset};
    VantoEngine::Transform* transform = get_transform();
    if (transform->get_position() != place)
        transform->set_position(place);
}

SCRIPTRT_CLASS(BoundsEdgeAnchor, "Game.dll", "Game", "BoundsEdgeAnchor", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &BoundsEdgeAnchor::target);
    c.AddField("rightEdge", &BoundsEdgeAnchor::rightEdge);
    c.AddField("width", &BoundsEdgeAnchor::width);
    c.AddField("scaleSource", &BoundsEdgeAnchor::scaleSource);
    c.AddField("yOffset", &BoundsEdgeAnchor::yOffset);
    c.AddField("zOffset", &BoundsEdgeAnchor::zOffset);
    c.AddField("active", &BoundsEdgeAnchor::active);
    c.AddMethod<&BoundsEdgeAnchor::Update>("Update");
}
} // namespace Game
