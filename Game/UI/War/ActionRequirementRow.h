#pragma once

// One requirement of a front action against the acting side's stock: the item's name, the
// amount in stock against the amount needed (coloured enough, partial or missing), the requirement's
// bonus as signed text, and a tooltip with the need and bonus lines. Rows of an action not yet ordered
// show the stock's available units; rows of a running operation show the units it holds.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ForceEntry;
class OperationRequirement;
class WarOperation;
class WarOperationDefinition;

class ActionRequirementRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ActionRequirementRow)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* amountLabel = nullptr;
    VantoEngine::UI::Text* bonusLabel = nullptr;
    VantoEngine::Sprite* needLineIcon = nullptr;
    VantoEngine::Sprite* bonusLineIcon = nullptr;
    VantoEngine::Color enoughColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color missingColour{1.0f, 0.0f, 0.0f, 1.0f};
    VantoEngine::Color partialColour{1.0f, 0.92f, 0.016f, 1.0f};
    scriptrt::String* needLabelKey = nullptr;
    scriptrt::String* bonusLabelKey = nullptr;
    // State.
    OperationRequirement* requirement = nullptr; // also called ActionRequirement
    ForceEntry* stock = nullptr;
    WarOperation* order = nullptr;
    scriptrt::String* itemName = nullptr;
    bool bonusOnly = false;
    scriptrt::String* needLabel = nullptr;
    scriptrt::String* bonusLabelText = nullptr;
    bool attackerSide = false;

    void Construct();
    void SetUp() override;
    // Nothing without a requirement or an action.
    void Set(ForceEntry* entry, OperationRequirement* shown, WarOperationDefinition* action, int32_t inStock);
    // Nothing without a stock, a requirement or an order; the amount is what the order holds of the stock.
    void SetForOrder(WarOperation* ordered, ForceEntry* entry, OperationRequirement* shown, bool attacker);
    void ShowAmount(int32_t amount);
    void ShowBonus(const OperationRequirement* shown);
    void ShowItem();
    bool FillTooltip() override;

    // 0 or below plain, above 0 through the sign format.
    static scriptrt::String* FormatBonus(int32_t value);
    // The text the amount label shows: empty for a bonus-only action.
    static scriptrt::String* FormatAmount(int32_t shown, int32_t needed, bool bonusOnlyAction);
    // Clamped to 0..needed; missing when something is needed and none is there, partial when short.
    VantoEngine::Color ColourFor(int32_t shown, int32_t needed) const;
};
} // namespace Game
