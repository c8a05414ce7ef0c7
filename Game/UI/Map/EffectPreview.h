#pragma once

// A designer's scene for looking at effect prefabs: one instance at a time at the preview's place, with
// previous and next buttons, a slider for the sun's intensity and the prefab's name, drawn by the
// immediate-mode GUI at a scale that follows the screen's dpi. Every shown instance restarts itself at a
// fixed period (EffectReactivator), so one-shot effects play again. No game state. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
class GUIStyle;
class Light;
} // namespace VantoEngine

namespace Game
{
class EffectPreview : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EffectPreview)
public:
    static constexpr float kSliderMaximum = 0.6f;

    // Scene data.
    scriptrt::TypedArray<VantoEngine::GameObject*>* prefabs = nullptr;
    float reactivateSeconds = 4.0f;
    VantoEngine::Light* sun = nullptr;
    // State.
    int32_t currentIndex = 0;
    VantoEngine::GameObject* currentInstance = nullptr;
    VantoEngine::GUIStyle* labelStyle = nullptr;
    float sunIntensity = 0.0f;
    float guiScale = 1.0f;

    void Construct();
    void Start();
    void OnGUI();
    // The index moves by `step`, wrapping past either end; the shown instance is replaced.
    void ChangeBy(int32_t step);
    // 1 below 200 dpi (an unknown dpi reads 0), else dpi / 200.
    static float ScaleForDpi(float dpi);

private:
    void ShowCurrent();
};

// Restarts its object's effects: at start and then every DelaySeconds each object of its hierarchy
// (itself included) is switched off and on again.
class EffectReactivator : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EffectReactivator)
public:
    static constexpr const char* kRestart = "Restart";

    float delaySeconds = 3.0f;
    int32_t restarts = 0; // how often it has restarted its objects

    void Start();
    void Restart();
};
} // namespace Game
