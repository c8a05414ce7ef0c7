#pragma once

// A tutorial marker: showing or hiding it switches its target on or off (only when that differs); while
// shown the target pulses in scale. Its number says which tab of a menu it points at; raised marks the
// one a guide's page uses.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class HintMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HintMarker)
public:
    static constexpr float kPulseAmplitude = 0.1f;
    static constexpr float kPulsePerSecond = 6.0f;

    // Scene data.
    VantoEngine::GameObject* target = nullptr;
    int32_t number = 0;
    bool raised = false;

    void Show();
    void Hide();
    bool IsShown() const;
    void Update();
};
} // namespace Game
