#pragma once

// The extra units a war side's controller has of one unit type, as "bonus" text: shown only while the
// count is not 0, a positive count with its plus sign. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class FrontSide;
class UnitType;

class StockBonusLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StockBonusLabel)
public:
    static constexpr const char* kDefaultTextKey = "war.stock.bonus";

    // Scene data.
    scriptrt::String* textKey = nullptr;
    WidgetKit::KitLabel* label = nullptr;
    // State.
    FrontSide* side = nullptr;
    UnitType* definition = nullptr;

    void Construct();
    // Nothing without a type or a side with a controlling nation; no record of the type hides the label.
    void Refresh();
};
} // namespace Game
