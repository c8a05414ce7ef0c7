#pragma once

// Four running figures of a peace negotiation, each label under a parent shown only for a non-zero
// figure; the widget itself shows only while one of them is not zero.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class PeaceTotals : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PeaceTotals)
public:
    // Scene data.
    VantoEngine::UI::Text* ownAmountLabel = nullptr;
    VantoEngine::UI::Text* ownPointsLabel = nullptr;
    VantoEngine::UI::Text* enemyAmountLabel = nullptr;
    VantoEngine::UI::Text* enemyPointsLabel = nullptr;

    void SetTotals(int32_t ownAmount, int32_t enemyAmount, int32_t ownPoints, int32_t enemyPoints);
    // The label's parent shown exactly for a non-zero value, the label the value's integer text; a label
    // without a parent changes nothing. Gives whether the value is not zero.
    static bool SetValue(VantoEngine::UI::Text* label, int32_t value);
};
} // namespace Game
