/*
 * Caches its own rectangle on wake and then, every frame, derives the width from the rectangle's
 * local y position.
 */
#include "Game/UI/Foundation/RectWidthFollower.h"

#include <cmath>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
void RectWidthFollower::Awake()
{
    rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform());
}

void RectWidthFollower::Update()
{
    if (!VantoEngine::IsAlive(rect))
        return;
    // The absolute value gives the same width above and below the parent's origin: with factor 1
    // and divisor 2, y = 30 and y = -30 both give 30.
    const float width = std::fabs(factor * (2.0f * rect->get_localPosition().y) / divisor);
    const VantoEngine::Vector2 size{width, 0.0f};
    if (rect->get_sizeDelta() != size)
        rect->set_sizeDelta(size);
}

SCRIPTRT_CLASS(RectWidthFollower, "Game.dll", "Game", "RectWidthFollower", VantoEngine::NovaBehaviour)
{
    c.AddField("factor", &RectWidthFollower::factor);
    c.AddField("divisor", &RectWidthFollower::divisor);
    c.AddMethod<&RectWidthFollower::Awake>("Awake");
    c.AddMethod<&RectWidthFollower::Update>("Update");
}
} // namespace Game
