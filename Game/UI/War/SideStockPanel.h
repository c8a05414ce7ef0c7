#pragma once

// One side of a war front in the front action window: which of the front's two sides it shows, one
// stock item per unit type made when it wakes, the rows of a shown action's requirements against the
// side's stock, and the front. Its refresh comes with its screen.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class ActionRequirementRow;
class FrontSide;
class SideForces;
class SideStockPanel;
class UnitType;
class WarFront;
class WarOperationDefinition;

// One unit type's stock on a side: bound to its type and panel.
class SideStockItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(SideStockItem)
public:
    // State.
    UnitType* unitType = nullptr;
    SideStockPanel* panel = nullptr;

    void Init(UnitType* type, SideStockPanel* owner);
    UnitType* GetUnitType() const { return unitType; }
    SideStockPanel* GetPanel() const { return panel; }
};

class SideStockPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(SideStockPanel)
public:
    // Scene data.
    VantoEngine::UI::Image* sideFlagImage = nullptr;
    bool showFirstSide = true;
    SideStockItem* itemTemplate = nullptr;
    VantoEngine::GameObject* itemParent = nullptr;
    VantoEngine::GameObject* requirementRowParent = nullptr;
    ActionRequirementRow* requirementRowTemplate = nullptr;
    // State.
    scriptrt::List<SideStockItem*>* stockItems = nullptr;
    scriptrt::List<ActionRequirementRow*>* requirementRows = nullptr;
    WarFront* link = nullptr; // also called NationBoundLink

    void Construct();
    // The base start-up, then one stock item per unit type of the session's definitions, in their
    // order; a missing piece ends it with an error line, the items made before kept.
    void SetUp() override;
    // The shown side's nation's flag.
    void Refresh() override;

    WarFront* GetLink() const { return link; }
    void SetLink(WarFront* value) { link = value; }
    // The shown side's forces: none without a front; none, with an error line, when the side is missing.
    SideForces* GetSide() const;
    scriptrt::List<SideStockItem*>* GetStockItems() const { return stockItems; }
    // The action's requirements of the shown side against its stock, one row each (rows only grow);
    // nothing without a row template. `acting` is the side that would order it.
    void ShowAction(WarOperationDefinition* action, const FrontSide* acting);
};
} // namespace Game
