#pragma once

// One unit type an operation asks of a side, as a row of the operation requirements panel: its icon and
// the amount asked (or, for an operation that holds units, the signed weight), then the count committed
// so far. Hovering it shows the panel's breakdown of the type's strength. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class PointerEventData;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class OperationRequirementsPanel;
class UnitType;

class RequirementCountRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RequirementCountRow)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* valueLabel = nullptr;
    // State.
    OperationRequirementsPanel* panel = nullptr;
    UnitType* item = nullptr;
    bool forLauncher = false;

    // Engine messages.
    void OnPointerEnter(VantoEngine::UI::PointerEventData*) { OnHover(true); }
    void OnPointerExit(VantoEngine::UI::PointerEventData*) { OnHover(false); }

    // Nothing without a panel; hovered shows the breakdown, left hides it.
    void OnHover(bool hovered);
};
} // namespace Game
