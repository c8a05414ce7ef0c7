/*
 * Turns an object toward a target by a share of the remaining angle each frame, so the turn slows
 * down as it nears its end. Update only supplies the frame time; Turn does the work for whatever
 * length it is given.
 */
#include "Game/UI/Foundation/LookAtTarget.h"

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
void LookAtTarget::Update()
{
    Turn(VantoEngine::Time::get_deltaTime());
}

void LookAtTarget::Turn(float frameTime)
{
    if (!VantoEngine::IsAlive(target))
        return;
    VantoEngine::Transform* object = VantoEngine::IsAlive(turned) ? turned : get_transform();
    const VantoEngine::Vector3 direction = target->get_position() - object->get_position();
    // So short a direction gives no dependable facing, so the rotation is left alone.
    if (VantoEngine::Vector3::Magnitude(direction) <= kMinimumDistance)
        return;
    // With turn speed 2 and a frame of 0.25 the share is 0.5: 90 degrees left become 45, then
    // 22.5. The clamp keeps a long frame from overshooting.
    object->set_rotation(VantoEngine::Quaternion::Slerp(object->get_rotation(),
                                                        VantoEngine::Quaternion::LookRotation(direction),
                                                        VantoEngine::Mathf::Clamp01(turnSpeed * frameTime)));
}

SCRIPTRT_CLASS(LookAtTarget, "Game.dll", "Game", "LookAtTarget", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &LookAtTarget::target);
    c.AddField("turnSpeed", &LookAtTarget::turnSpeed);
    c.AddField("turned", &LookAtTarget::turned);
    c.AddMethod<&LookAtTarget::Update>("Update");
}
} // namespace Game
