/*
 * Yaws an object according to its horizontal place in a camera's viewport. Awake settles the
 * camera and the transform, and Update rewrites the rotation from them each frame, so a reset
 * lasts only until the next Update.
 */
#include "Game/UI/Map/ViewportYaw.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
VantoEngine::Camera* ViewportYaw::FindCameraForLayer(int32_t layer)
{
    const int32_t count = VantoEngine::Camera::get_allCamerasCount();
    if (count <= 0)
        return nullptr;
    auto* cameras = scriptrt::NewArray<VantoEngine::Camera*>(static_cast<size_t>(count));
    const int32_t found = VantoEngine::Camera::GetAllCameras(cameras);
    // Bounded by both numbers, as the cameras filled in may differ from the count the array was
    // sized for.
    for (int32_t i = 0; i < found && i < count; ++i)
    {
        VantoEngine::Camera* camera = (*cameras)[i];
        // Layer 5, for example, tests bit 32 of the mask.
        if (VantoEngine::IsAlive(camera) && (camera->get_cullingMask() & (1 << layer)) != 0)
            return camera;
    }
    return nullptr;
}

void ViewportYaw::Awake()
{
    if (!VantoEngine::IsAlive(viewCamera))
        viewCamera = FindCameraForLayer(get_gameObject()->get_layer());
    target = get_transform();
}

void ViewportYaw::Update()
{
    if (!VantoEngine::IsAlive(viewCamera) || !VantoEngine::IsAlive(target))
        return;
    const float v = viewCamera->WorldToViewportPoint(target->get_position()).x;
    // Maps 0..1 to -1..1: at 0.75 the default 20 degrees give 10. The position is not clamped, so
    // off-screen objects turn further. Any local pitch or roll is overwritten with 0.
    target->set_localRotation(VantoEngine::Quaternion::Euler(0.0f, maxYawDegrees * (2.0f * v - 1.0f), 0.0f));
}

void ViewportYaw::ResetYaw()
{
    if (VantoEngine::IsAlive(target))
        target->set_localRotation(VantoEngine::Quaternion::get_identity());
}

SCRIPTRT_CLASS(ViewportYaw, "Game.dll", "Game", "ViewportYaw", VantoEngine::NovaBehaviour)
{
    using Self = ViewportYaw;
    c.AddField("viewCamera", &Self::viewCamera);
    c.AddField("maxYawDegrees", &Self::maxYawDegrees);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
