#pragma once

// Turns a billboard-like object about its up axis by where it stands across the screen: at the left
// edge by -maxYawDegrees, at the centre not at all, at the right edge by +maxYawDegrees, so flat
// markers near the edges still face the viewer a little. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Camera;
class Transform;
} // namespace VantoEngine

namespace Game
{
class ViewportYaw : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ViewportYaw)
public:
    // Scene data (the camera: the first one drawing the object's layer when unset).
    VantoEngine::Camera* viewCamera = nullptr;
    float maxYawDegrees = 20.0f;
    // State.
    VantoEngine::Transform* target = nullptr;

    void Awake();
    void Update();
    // The target's local rotation back to none.
    void ResetYaw();

    // The first camera whose culling mask holds the layer; none when no camera draws it.
    static VantoEngine::Camera* FindCameraForLayer(int32_t layer);
};
} // namespace Game
