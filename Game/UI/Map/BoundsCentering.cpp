/*
 * Measures the renderers of the content's direct children at start and shifts the content by half
 * their joined size. BoundsIn converts each child's world box into the content's space before it
 * is joined.
 */
#include "Game/UI/Map/BoundsCentering.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
VantoEngine::Bounds BoundsCentering::BoundsIn(VantoEngine::Renderer* renderer, VantoEngine::Transform* space)
{
    using VantoEngine::Vector3;
    const VantoEngine::Bounds world = renderer->get_bounds();
    if (space == nullptr)
        return world;
    const Vector3 min = world.get_min();
    const Vector3 max = world.get_max();
    // Seeded with the first corner as a box of no size, so the origin is not drawn in; the loop
    // therefore starts at 1.
    VantoEngine::Bounds local =
        VantoEngine::Bounds::FromCenterSize(space->InverseTransformPoint(min), {0.0f, 0.0f, 0.0f});
    // The three bits of the index pick max or min per axis: corner 5 is max x, min y, max z.
    for (int corner = 1; corner < 8; ++corner)
        local.Encapsulate(space->InverseTransformPoint(
            {(corner & 1) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y, (corner & 4) != 0 ? max.z : min.z}));
    return local;
}

void BoundsCentering::Start()
{
    source = GetComponent<VantoEngine::Renderer>();
    if (VantoEngine::IsAlive(source))
        ownBounds = BoundsIn(source, get_transform()->get_parent());
    if (!VantoEngine::IsAlive(content))
        return;
    for (int32_t i = 0; i < content->get_childCount(); ++i)
    {
        auto* child = content->GetChild(i)->GetComponent<VantoEngine::Renderer>();
        // Children without a live renderer add nothing.
        if (VantoEngine::IsAlive(child))
            contentBounds.Encapsulate(BoundsIn(child, content));
    }
    const VantoEngine::Vector3 size = contentBounds.get_size();
    // A joined size of (4, 2, 6) gives the offset (-2, 1, 3), which replaces the content's local
    // position.
    offset = {-0.5f * size.x, 0.5f * size.y, 0.5f * size.z};
    content->set_localPosition(offset);
}

SCRIPTRT_CLASS(BoundsCentering, "Game.dll", "Game", "BoundsCentering", VantoEngine::NovaBehaviour)
{
    using Self = BoundsCentering;
    c.AddField("content", &Self::content);
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game
