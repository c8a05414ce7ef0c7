#pragma once

// The map effects' one-purpose helpers: a renderer shown for a while on each enable, a render-queue shift
// of the shared material (falling back to the projector's), a copied start value, a pivot that keeps its
// object facing the camera, an on-screen frame-rate counter and a timer that replays a target's enable
// effects by switching it off and on. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Camera;
class GameObject;
class GUIStyle;
class Renderer;
class Transform;
} // namespace VantoEngine

namespace Game
{
class RendererFlash : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RendererFlash)
public:
    float duration = 1.0f; // seconds shown after each enable
    VantoEngine::Renderer* renderer = nullptr;

    void Awake();
    void OnEnable();
    void Hide();
};

// The offset is added to the shared material's queue at each start (every object using that material
// shares it); the queue goes back to the shader's own when the component is destroyed.
class RenderQueueOffset : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RenderQueueOffset)
public:
    static constexpr float kProjectorDelay = 0.1f; // seconds
    int32_t queueOffset = 1;
    VantoEngine::Renderer* renderer = nullptr;

    void Start();
    void ApplyToProjector();
    void OnDestroy();
};

class StartValueCopy : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StartValueCopy)
public:
    float configuredValue = 1.0f;
    float currentValue = 0.0f;

    void Start() { currentValue = configuredValue; }
};

class CameraFacingPivot : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CameraFacingPivot)
public:
    static constexpr const char* kPivotPrefix = "Pivot ";
    VantoEngine::Camera* camera = nullptr;
    bool active = true;
    bool useMainCamera = true;
    VantoEngine::GameObject* pivot = nullptr;
    VantoEngine::Transform* ownTransform = nullptr;
    VantoEngine::Transform* cameraTransform = nullptr;
    VantoEngine::Transform* pivotTransform = nullptr;

    void Start();
    void Update();
};

// The frames counted over each second, published when the second ends (including the frame that ended
// it); the first update publishes 1.
class FrameRateDisplay : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FrameRateDisplay)
public:
    static constexpr const char* kFormat = "{0} fps";
    VantoEngine::GUIStyle* textStyle = nullptr;
    float timeLeft = 0.0f;
    float shownRate = 0.0f;
    int32_t frameCount = 0;

    void Construct();
    void Start();
    void Update();
    void OnGUI();
    // Counts one frame of `seconds`.
    void Count(float seconds);
};

class ReactivationTimer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ReactivationTimer)
public:
    VantoEngine::GameObject* target = nullptr;
    float startDelay = 0.0f;
    float firstPeriod = 5.0f;
    float secondPeriod = 3.0f;
    float elapsed = 0.0f;
    float currentPeriod = 0.0f;
    bool started = false;

    // The first period, and the target activated after the start delay.
    void Start();
    void Update();
    void Tick(float seconds);
    void UseFirstPeriod() { currentPeriod = firstPeriod; }
    void UseSecondPeriod() { currentPeriod = secondPeriod; }
    void StartTimer();
};
} // namespace Game
