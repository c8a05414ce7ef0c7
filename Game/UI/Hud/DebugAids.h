#pragma once

// Development aids over the HUD: a probe that keeps a nation's treasury, primary and score values at
// hand across scene loads, a cycler that steps the screens' visibility through four modes, and a
// frame-rate meter that shows the last frame's rate with the least and greatest of a window of frames.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class Nation;

class NationValuesProbe : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationValuesProbe)
public:
    Nation* nation = nullptr;

    // Becomes the instance and keeps its object across scene loads.
    void Awake();
    void OnDestroy();
    static NationValuesProbe* GetInstance();

    // 0 without a live nation (or without the module).
    int32_t GetTreasury() const;
    int32_t GetPrimary() const;
    int32_t GetScore() const;
};

class UiVisibilityCycler : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(UiVisibilityCycler)
public:
    static constexpr int32_t kModeCount = 4;

    int32_t mode = 0;
    int32_t setting = 10; // scene data no mode reads

    // The next mode (after the last, the first), applied.
    void Cycle();
    // Modes 0 and 2 enable the three canvases, 1 and 3 disable them; 0 activates the panel manager's
    // object and 2 deactivates it, 1 and 3 leave it. Nothing without the panel registry.
    void Apply();
};

class FrameRateMeter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FrameRateMeter)
public:
    static constexpr const char* kFormat = "{0} fps ({1} to {2})";

    WidgetKit::KitLabel* label = nullptr;
    int32_t sampleCount = 30;
    int32_t index = 0;

    void Start();
    void Update();
    // One frame of `seconds`, unscaled. A frame that took no time (headless play steps can be 0), or too
    // little for a finite rate, adds no sample. When the window is full the label shows the frame's rate and the
    // window's least and greatest, and the window starts again.
    void Sample(float seconds);
    const GameList<float>& GetSamples() const { return m_Samples; }

private:
    GameList<float> m_Samples;
};
} // namespace Game
