#pragma once

// One of the player's item operations against a nation, in its capital label's indicator column: the
// operation's icon and a bar filled to one minus the order's progress. Pooled by the
// label's indicators. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class FilledSpriteQuad;
class ItemOrder;

class OperationIndicator : public VantoEngine::NovaBehaviour // its operation is also called ItemOperation
{
    SCRIPTRT_MANAGED_CLASS(OperationIndicator)
public:
    // Scene data.
    FilledSpriteQuad* plate = nullptr; // in the indicator colour
    FilledSpriteQuad* icon = nullptr;
    FilledSpriteQuad* timeLeft = nullptr;
    // State.
    ItemOrder* operation = nullptr;

    // The entry's icon on the first quad, the fill 1 - GetProgress on the second.
    void SetOperation(ItemOrder* value);
    ItemOrder* GetOperation() const { return operation; }
};
} // namespace Game
