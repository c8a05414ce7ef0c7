#pragma once

// One running or preparing operation of a war front inside the war window: in preparation a time bar;
// once running, a tug-of-war bar between -100 and +100 seen from the panel's side, the province fought
// over, the requirement rows of both sides and, per column, bonus breakdowns whose tooltips list one
// source of strength per unit type. Its cancel control withdraws or ends the operation, asking first
// when the player takes part.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Graphic;
class Slider;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActionRequirementRow;
class FrontSide;
class OperationPictureImage;
class OperationRequirement;
class OperationRequirementsPanel;
class WarOperation;

// An icon whose tooltip lists a header line and one line per entry, each a text with an icon.
class BonusLineTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BonusLineTooltip)
public:
    // State.
    scriptrt::String* header = nullptr;
    VantoEngine::Sprite* headerIcon = nullptr;
    scriptrt::List<scriptrt::String*>* lines = nullptr;

    void Construct();
    void Clear();
    void SetHeader(scriptrt::String* text, VantoEngine::Sprite* icon);
    void AddLine(scriptrt::String* text, VantoEngine::Sprite* icon);
    bool FillTooltip() override;
    int32_t GetLineCount() const { return lines != nullptr ? lines->Count() : 0; }
};

class FrontOrderPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(FrontOrderPanel)
public:
    static constexpr int32_t kRowsPerSide = 3;
    static constexpr int32_t kConfirmIcon = 14;

    // The breakdowns of one column: what the province adds (two kinds) and what the units bring.
    enum class Breakdown : int32_t
    {
        ProvinceAttack = 0,
        ProvinceDefence = 1,
        Committed = 2,
    };

    // Scene data.
    bool viewFromFirstSide = true;
    VantoEngine::UI::Text* actionTitle = nullptr;
    // The operation's picture beside its name (also called FrontActionBadge).
    OperationPictureImage* actionBadge = nullptr;
    VantoEngine::UI::Slider* progressBar = nullptr;
    VantoEngine::UI::Graphic* barColourA = nullptr;
    VantoEngine::UI::Graphic* barColourB = nullptr;
    VantoEngine::UI::Text* progressText = nullptr;
    VantoEngine::UI::Text* provinceText = nullptr;
    VantoEngine::GameObject* cancelControl = nullptr;
    VantoEngine::GameObject* ownRowsParent = nullptr;
    VantoEngine::GameObject* otherRowsParent = nullptr;
    VantoEngine::GameObject* runningObject = nullptr;
    VantoEngine::GameObject* preparationObject = nullptr;
    BonusLineTooltip* firstProvinceTooltipA = nullptr;
    BonusLineTooltip* firstProvinceTooltipB = nullptr;
    BonusLineTooltip* firstCommittedTooltip = nullptr;
    BonusLineTooltip* secondProvinceTooltipA = nullptr;
    BonusLineTooltip* secondProvinceTooltipB = nullptr;
    BonusLineTooltip* secondCommittedTooltip = nullptr;
    scriptrt::String* confirmTextKey = nullptr;
    ActionRequirementRow* requirementRowPrefab = nullptr;
    // What the operation asks of both sides while it prepares, with the units committed so far.
    OperationRequirementsPanel* requirementsPanel = nullptr;
    bool actingIsOwn = true;
    // State.
    scriptrt::String* confirmText = nullptr;
    FrontSide* ownRecord = nullptr;
    FrontSide* otherRecord = nullptr;
    scriptrt::List<ActionRequirementRow*>* ownRequirementRows = nullptr;
    scriptrt::List<ActionRequirementRow*>* otherRequirementRows = nullptr;
    WarOperation* order = nullptr; // also called FrontOrder
    bool wasRunning = false;

    void Construct();
    void SetUp() override;
    void Refresh() override;

    void SetOrder(WarOperation* shown);
    WarOperation* GetOrder() const { return order; }
    void OnCancel();
    void ConfirmCancel();
    void DoCancel();
    void ReleaseWarWindow();

    // The bar's fill for a progress seen from the acting side: (x + 100) × 0.005, x negated when the
    // acting side is the front's second.
    static float BarFill(float progress, bool actingIsFirst);
    // The breakdown's value for one unit type seen from one side (`attacker`: the acting side's column).
    int32_t BreakdownValue(Breakdown breakdown, const OperationRequirement* requirement, const FrontSide* side,
                           bool attacker) const;
    // A value line's figure: with the plus in front when positive.
    static scriptrt::String* FormatValue(int32_t value);

private:
    void ShowRunning();
    void ShowPreparation();
    void FillBreakdown(BonusLineTooltip* tooltip, Breakdown breakdown, const FrontSide* side, bool attacker);
    void ShowRequirements();
    void FillRequirementRows(const FrontSide* side, bool acting, scriptrt::List<ActionRequirementRow*>* rows);
};
} // namespace Game
