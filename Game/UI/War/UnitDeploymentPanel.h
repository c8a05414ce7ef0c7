#pragma once

// One side of a war front committing units: one item per unit type with the side's committed count, an
// amount window on an item for a slider between the locked minimum and the possible maximum, one button
// that commits everything, and the player-only parts shown while the player leads the side. War screens
// set the front; every change goes through the side's own operations. Main thread only.

#include <cstdint>

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class RectTransform;
}

namespace Game
{
class ForceEntry;
class OperationNationRow;
class RequirementPanel;
class UnitAmountWindow;
class UnitItem;

class UnitDeploymentPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(UnitDeploymentPanel)
public:
    // Scene data.
    RequirementPanel* requirementPanel = nullptr;
    VantoEngine::RectTransform* placementAnchor = nullptr;
    UnitItem* itemPrototype = nullptr;
    VantoEngine::GameObject* itemParent = nullptr;
    UnitAmountWindow* amountWindow = nullptr;
    bool pausesGame = true;
    VantoEngine::Vector3 windowOffset;
    VantoEngine::GameObject* playerOnlyObject = nullptr;
    bool showFirstSide = true;
    // The rows of the nations taking part in the war window's selected operation (none without the
    // prefab).
    OperationNationRow* nationRowPrefab = nullptr;
    VantoEngine::GameObject* nationRowParent = nullptr;
    // State.
    scriptrt::List<UnitItem*>* items = nullptr;
    scriptrt::List<OperationNationRow*>* nationRows = nullptr;
    WarFront* link = nullptr;
    bool readOnly = false;

    void SetUp() override;
    void Refresh() override;

    // The items are one per unit type of the front's war manager: made by the first front set, and made
    // again for a front whose manager has other types (a loaded game's).
    void SetLink(WarFront* front);
    WarFront* GetLink() const;
    void SetReadOnly(bool value) { readOnly = value; }
    bool IsReadOnly() const { return readOnly; }
    void SetShowFirstSide(bool value) { showFirstSide = value; }
    bool GetShowFirstSide() const { return showFirstSide; }
    FrontSide* GetSideRecord() const;
    SideForces* GetSide() const;
    ForceEntry* FindEntry(UnitType* type) const;

    // The shown side's range for the type (FrontSide::GetForceRange); the amount window works for this
    // panel from then on.
    bool GetRange(UnitType* type, UnitRange& range);
    // Commits (positive) or withdraws (negative) units of the type on the shown side.
    void ApplyChange(UnitType* type, int32_t delta);
    void OpenAmountWindow(UnitType* type, UnitItem* item);
    void SetAllToFraction(float fraction);
    void CommitAll();
    void HideAmountWindow();
    // One row per nation of the shown side taking part in the operation, with its free units; the rows
    // past them are hidden, none without an operation.
    void OnOperationSelected(WarOperation* operation);
    // The shown side's special action, when it has one, in the requirement panel.
    void RefreshRequirementPanel();
    // The player takes the shown side's special action; the outcome comes as a popup.
    void ShowRequirementResult();

private:
    void MakeItems();
};
} // namespace Game
