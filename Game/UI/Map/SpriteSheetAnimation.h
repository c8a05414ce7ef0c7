#pragma once

// A flip-book animation from a texture laid out as a grid of tiles on the material of its object's
// renderer: the texture is scaled to one tile and its offset moves from tile to tile at a frame rate a
// curve can modulate over the cycle; it may loop, start after a delay and cross-fade consecutive frames.
// Frame f sits at column f mod tiles x and row f div tiles x, its offset (column / tiles x,
// 1 - row / tiles y): with the texture repeating, row 0 wraps to the bottom row, so a cycle starts at
// frame tiles x (the top row) and shows the bottom row last. Runs on scaled game time; main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class AnimationCurve;
class Material;
class Renderer;
} // namespace VantoEngine

namespace Game
{
class SpriteSheetAnimation : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SpriteSheetAnimation)
public:
    // Waits this short or shorter are no delay.
    static constexpr float kNoDelay = 0.0001f;
    // The effect shaders' properties: the sheet's texture, the next frame's scale and offset, the blend.
    static constexpr const char* kTextureProperty = "_MainTex";
    static constexpr const char* kNextFrameProperty = "_NextFrame";
    static constexpr const char* kBlendProperty = "_FrameBlend";

    // Scene data.
    bool playOnStart = false;
    int32_t tilesX = 4;
    int32_t tilesY = 4;
    float framesPerSecond = 30.0f;
    bool blendFrames = false;
    int32_t startFrame = 0;
    bool loop = true;
    float startDelay = 0.0f;
    VantoEngine::AnimationCurve* rateCurve = nullptr; // a factor on the frame rate over the cycle
    // State.
    bool initialised = false;
    int32_t frame = 0;
    int32_t frameCount = 0;
    int32_t stepCounter = 0;
    float cycleDuration = 0.0f;
    bool playing = false;
    bool started = false;
    VantoEngine::Renderer* renderer = nullptr;
    VantoEngine::Material* material = nullptr;
    float blendTime = 0.0f;
    float cycleStartTime = 0.0f;
    bool cycled = false;

    void Construct();
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();
    void OnDestroy();

    // Raises when the object has no renderer.
    void Init();
    void Play();
    void StepFrame();
    // The delayed start's target, scheduled by name.
    void StartFrameLoop();
    // Another behaviour's wish to (re)start the effect: enables it again until it has started.
    void PlayIfStopped();

private:
    scriptrt::Enumerator FrameLoop();
    scriptrt::Enumerator RestartRoutine();
    void ShowFrame();
};
} // namespace Game
