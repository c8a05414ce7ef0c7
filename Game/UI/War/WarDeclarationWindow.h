#pragma once

// The confirmation before a war the player declares: both sides with their bloc members and
// strengths, the relation limit, the pair's warmonger figure, the money and action-point costs (have
// and need, red when short), the days until the sides meet and their allowances. Confirm is enabled
// only while the war may be declared and the action points suffice; its tooltip then lists the
// refusals. Confirming shows the warmonger points the war costs (the preview dialog), whose first answer
// re-checks the points and starts the war through the war manager.

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Selectable;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;
class War;
class WarDeclarationPreview;

class WarDeclarationTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarDeclarationTooltip)
public:
    Nation* attacker = nullptr;
    Nation* defender = nullptr;
    bool active = false;

    bool FillTooltip() override;
};

class WarDeclarationWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarDeclarationWindow)
public:
    // Scene data.
    VantoEngine::GameObject* memberRowPrefab = nullptr;
    VantoEngine::GameObject* attackerRowParent = nullptr;
    VantoEngine::UI::Text* attackerStrengthText = nullptr;
    VantoEngine::GameObject* attackerAllowanceObject = nullptr;
    VantoEngine::UI::Text* attackerAllowanceText = nullptr;
    VantoEngine::GameObject* defenderRowParent = nullptr;
    VantoEngine::UI::Text* defenderStrengthText = nullptr;
    VantoEngine::GameObject* defenderAllowanceObject = nullptr;
    VantoEngine::UI::Text* defenderAllowanceText = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Text* relationLimitText = nullptr;
    VantoEngine::UI::Text* pairFigureText = nullptr;
    VantoEngine::UI::Text* durationText = nullptr;
    VantoEngine::UI::Text* moneyCostText = nullptr;
    VantoEngine::UI::Text* actionPointCostText = nullptr;
    VantoEngine::UI::Selectable* confirmButton = nullptr;
    WarDeclarationTooltip* confirmTooltip = nullptr;
    scriptrt::String* titleKey = nullptr;
    // Shown by Confirm through the HUD's dialog queue; its first answer declares.
    WarDeclarationPreview* preview = nullptr;
    // State.
    Nation* attacker = nullptr;
    Nation* defender = nullptr;
    War* war = nullptr;
    bool allowed = true;
    scriptrt::List<VantoEngine::GameObject*>* attackerRows = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* defenderRows = nullptr;

    void RegisterWithPanelManager() override;
    // The window's plain Show stays callable beside this one.
    using GameWindowBase::Show;
    void Show(Nation* attackerNation, Nation* defenderNation, War* prepared);
    // The preview first when the scene has it and the HUD to queue it, else the declaration at once.
    void OnConfirm();
    // Re-checks the points and starts the war through the war manager; the window hides.
    void Declare();
    War* GetWar() const { return war; }
    bool IsConfirmEnabled() const;

private:
    static void DeclareFromPreview(WarDeclarationWindow* window) { window->Declare(); }
    void FillSide(Nation* nation, scriptrt::List<VantoEngine::GameObject*>*& rows, VantoEngine::GameObject* parent);
    // Red only where the shortfall keeps the war from being declared: red means "cannot".
    static void CostLine(VantoEngine::UI::Text* text, int32_t need, int32_t have, bool blocks);
};
} // namespace Game
