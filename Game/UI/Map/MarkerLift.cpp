/*
 * Turns the camera's pitch into the lift of a part hanging below the name.
 */
#include "Game/UI/Map/MarkerLift.h"

#include <cmath>

#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
float LiftBelowName(float drop, float baseLift, float pitch)
{
    constexpr float kDegrees = 3.14159265f / 180.0f;
    // At pitch 90 the drop adds nothing, at 45 all of itself, lower still more.
    return baseLift + drop * std::tan((90.0f - pitch) * kDegrees);
}

void RaiseBelowName(VantoEngine::Transform* part, float drop, float baseLift, float pitch)
{
    VantoEngine::Vector3 position = part->get_localPosition();
    position.z = -LiftBelowName(drop, baseLift, pitch);
    part->set_localPosition(position);
}
} // namespace Game
