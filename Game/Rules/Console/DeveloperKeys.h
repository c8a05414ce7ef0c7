#pragma once

// Cheats of a development start: five keys, each adding its amount to one value of the player's
// nation when it goes down. Off unless enabled (the session enables it for `--debug-cheats`), and only
// while the game is playing. The HUD is to call Update every frame; until the HUD exists the component's
// own frame message does. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;

class DeveloperKeyBinding : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DeveloperKeyBinding)
public:
    static constexpr int32_t kDefaultKeyCode = 285;

    static DeveloperKeyBinding* New(int32_t amount, int32_t keyCode);

    int32_t amount = 0;
    int32_t keyCode = kDefaultKeyCode;

    int32_t GetAmount() const { return amount; }
    int32_t GetKeyCode() const { return keyCode; }
    // The engine's key-down test of this frame for the key code.
    bool IsPressed() const;
};

class DeveloperKeys : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DeveloperKeys)
public:
    static constexpr int32_t kBindingCount = 5;

    bool enabled = false;
    // In order: the kind-5 value, the treasury (kind 6), the primary value (kind 2), the kind-1 value
    // and the kind-4 value.
    DeveloperKeyBinding* binding1 = nullptr;
    DeveloperKeyBinding* binding2 = nullptr;
    DeveloperKeyBinding* binding3 = nullptr;
    DeveloperKeyBinding* binding4 = nullptr;
    DeveloperKeyBinding* binding5 = nullptr;

    // Engine messages: Awake gives missing bindings their defaults.
    void Awake();
    void Update();

    bool IsEnabled() const { return enabled; }
    // The binding at 0..4, or null.
    DeveloperKeyBinding* GetBinding(int32_t index) const;
    // Each pressed binding, in order, adds its amount through the module's value setter (integer sums
    // saturate at the 32-bit bounds before the setter clamps them).
    static void AddToValue(Nation& nation, int32_t binding, int32_t amount);
};
} // namespace Game
