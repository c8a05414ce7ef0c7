#pragma once

// One war in a capital label's indicator column: a plate in the indicator colour with the attacker's
// flag on its left and the defender's on its right. Made by the label's indicators from their prefab.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class FilledSpriteQuad;
class War;

class WarIndicator : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarIndicator)
public:
    // Scene data.
    FilledSpriteQuad* plate = nullptr; // in the indicator colour
    FilledSpriteQuad* attackerFlag = nullptr;
    FilledSpriteQuad* defenderFlag = nullptr;
    // State.
    War* war = nullptr;

    // Bound to the war; its two sides' flags shown (a side without a flag leaves its quad as it was).
    void SetWar(War* value);
    War* GetWar() const { return war; }
};

// The quad's mesh made once on an indicator's copy (a prefab never makes one: it would outlive it).
void ShowPlate(FilledSpriteQuad* plate);
} // namespace Game
