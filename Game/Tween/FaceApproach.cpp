// The damped turn toward a point or a transform, which every running tween takes after its frame when
// its arguments hold "look_target".

#include <cmath>

#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The scratch slots: angles before the call, angles facing the target, the angular velocity per axis
// (kept from call to call, for every object alike), the new angles; the fifth is unused.
constexpr size_t kFaceBefore = 0;
constexpr size_t kFaceFacing = 1;
constexpr size_t kFaceVelocity = 2;
constexpr size_t kFaceNew = 3;
constexpr size_t kFaceScratchCount = 5;

scriptrt::TypedArray<VantoEngine::Vector3>& FaceScratch()
{
    if (TweenEngine::scratchVectors == nullptr)
        TweenEngine::scratchVectors = scriptrt::NewArray<VantoEngine::Vector3>(kFaceScratchCount);
    return *TweenEngine::scratchVectors;
}

// One axis of the damped turn. A frame without time sets the velocity of an axis already on its target
// to 0 / 0; kept, it would spoil every later turn, so it starts again from rest.
float FaceAxis(float current, float target, float& velocity, float smoothTime)
{
    const float turned = VantoEngine::Mathf::SmoothDampAngle(current, target, &velocity, smoothTime);
    if (!std::isfinite(velocity))
        velocity = 0.0f;
    return turned;
}
} // namespace

void TweenEngine::FaceApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table)
{
    if (table == nullptr)
        VantoEngine::RaiseNullReference();
    if (!TweenArguments::Contains(table, TweenKey::LookTarget))
        return;
    if (target == nullptr)
        VantoEngine::RaiseNullReference();
    const float smoothTime = kTweenDefaults.updateTime;
    scriptrt::TypedArray<VantoEngine::Vector3>& s = FaceScratch();
    VantoEngine::Transform* transform = target->get_transform();
    s[kFaceBefore] = transform->get_eulerAngles();
    scriptrt::ManagedObject* look = TweenArguments::Find(table, TweenKey::LookTarget);
    if (look == nullptr)
        VantoEngine::RaiseNullReference();
    const scriptrt::Class* kind = scriptrt::ObjectGetClass(look);
    if (kind == VantoEngine::Vector3::StaticClass())
        transform->LookAt(*static_cast<VantoEngine::Vector3*>(scriptrt::ObjectUnbox(look)), kTweenDefaults.upVector);
    else if (kind == VantoEngine::Transform::StaticClass())
        transform->LookAt(static_cast<VantoEngine::Transform*>(look), kTweenDefaults.upVector);
    s[kFaceFacing] = transform->get_eulerAngles();
    transform->set_eulerAngles(s[kFaceBefore]);
    VantoEngine::Vector3& velocity = s[kFaceVelocity];
    s[kFaceNew] = VantoEngine::Vector3{FaceAxis(s[kFaceBefore].x, s[kFaceFacing].x, velocity.x, smoothTime),
                                       FaceAxis(s[kFaceBefore].y, s[kFaceFacing].y, velocity.y, smoothTime),
                                       FaceAxis(s[kFaceBefore].z, s[kFaceFacing].z, velocity.z, smoothTime)};
    transform->set_eulerAngles(s[kFaceNew]);
}

// The time has no effect: facing always smooths over the default time.
void TweenEngine::FaceApproach(VantoEngine::GameObject* target, VantoEngine::Vector3 point, float time)
{
    FaceApproach(target, TweenArguments::PairTable({TweenKeyString(TweenKey::LookTarget), TweenArguments::Box(point),
                                                    TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}
} // namespace Game
