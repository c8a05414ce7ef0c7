#pragma once

// A panel's label with a stored text, and two behaviours it enables one against the other by its switch.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Behaviour;
} // namespace VantoEngine

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class SwitchLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SwitchLabel)
public:
    // Scene data.
    WidgetKit::KitLabel* label = nullptr;
    bool switchOn = false;
    VantoEngine::Behaviour* whenOn = nullptr;
    VantoEngine::Behaviour* whenOff = nullptr;
    // State.
    scriptrt::String* text = nullptr;

    // Stored and shown.
    void SetText(scriptrt::String* value);
    // The stored text shown again.
    void RefreshText();
    // whenOn enabled and whenOff disabled while the switch is on, the other way round while it is off.
    void ApplySwitch();
    void DisableBoth();
};
} // namespace Game
