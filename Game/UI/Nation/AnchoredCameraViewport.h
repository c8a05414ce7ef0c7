#pragma once

// A camera that draws into the part of the screen between two world anchors, as the view camera sees
// them: the viewport runs from anchor A's screen point (left, top) to anchor B's (right, bottom), and
// the orthographic size follows the viewport's height. Swapped anchors give a negative width or height,
// handed to the camera as computed: the engine's rect setter decides what such a rect draws.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Camera;
class Transform;
} // namespace VantoEngine

namespace Game
{
class AnchoredCameraViewport : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AnchoredCameraViewport)
public:
    // Scene data.
    VantoEngine::Camera* viewCamera = nullptr; // the main camera when unset
    VantoEngine::Transform* anchorA = nullptr;
    VantoEngine::Transform* anchorB = nullptr;
    float sizeFactor = 1.0f;
    // State.
    VantoEngine::Camera* ownCamera = nullptr;

    void Awake();
    void Update();
};
} // namespace Game
