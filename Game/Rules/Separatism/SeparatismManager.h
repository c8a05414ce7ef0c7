#pragma once

// Separatism for the player's nation: the settings its province records read. One per session, made
// from the scenario's separatism prefab. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class SeparatismManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SeparatismManager)
public:
    // Scene data.
    float conversionModifier = 0.1f; // a province's stability term while its conversion runs

    float GetConversionModifier() const { return conversionModifier; }
};
} // namespace Game
