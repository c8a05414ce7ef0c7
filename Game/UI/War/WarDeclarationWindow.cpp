/*
 * Shows a prepared war's sides, limits and costs, and starts the war once it is confirmed. Show
 * stores the two nations, the war and whether it is allowed, fills the texts and sets the confirm
 * button with its tooltip. OnConfirm normally hands over to the preview dialog, whose first answer
 * leads to the declaration. Declare then works from what Show stored, but reads the action points
 * again. The member rows are kept from one showing to the next.
 */
#include "Game/UI/War/WarDeclarationWindow.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/War/WarDeclarationPreview.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;

// Null without a session. Show insists on a manager, while the tooltip and Declare cope without
// one.
WarManager* Wars()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWarManager() : nullptr;
}

// A nation in a bloc is shown with the strength of the whole bloc, otherwise with its own figure.
int32_t Strength(const Nation* nation)
{
    const Bloc* bloc = nation->GetBloc();
    return bloc != nullptr ? bloc->GetStrength() : NationStock::MainState(nation);
}

VantoEngine::Color Tint(bool short_)
{
    return short_ ? VantoEngine::Color::get_red() : VantoEngine::Color::get_white();
}

void ShowText(VantoEngine::UI::Text* text, scriptrt::String* value)
{
    if (VantoEngine::IsAlive(text))
        text->set_text(value);
}
} // namespace

// False only while the tooltip is switched off, which is when the war can be confirmed. With a
// nation or the war manager missing it still returns true, but leaves the panel untouched.
bool WarDeclarationTooltip::FillTooltip()
{
    if (!active)
        return false;
    const WarManager* wars = Wars();
    if (attacker == nullptr || defender == nullptr || wars == nullptr)
        return true;
    TooltipPanel& panel = *GetTooltipPanel();
    panel.ShowText(nullptr);
    DeclareWarAction::AddWarConditionLines(panel, *wars, attacker->GetIndexedRecord(), attacker, defender);
    return true;
}

void WarDeclarationWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetWarDeclarationWindow(this);
}

// The row list is passed by reference because the first call creates it. Rows are reused and not
// destroyed: after a side of three members, a side of one keeps three rows and hides two, and a
// later side of four adds a single clone.
void WarDeclarationWindow::FillSide(Nation* nation, scriptrt::List<VantoEngine::GameObject*>*& rows,
                                    VantoEngine::GameObject* parent)
{
    if (rows == nullptr)
        rows = scriptrt::List<VantoEngine::GameObject*>::New();
    const GameList<Nation*> members = nation->GetBlocMemberList();
    const auto count = static_cast<int32_t>(members.size());
    while (rows->Count() < count)
    {
        auto* row = static_cast<VantoEngine::GameObject*>(VantoEngine::Object::Instantiate(memberRowPrefab));
        row->get_transform()->SetParent(parent->get_transform(), false);
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        rows->Add(row);
    }
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        VantoEngine::GameObject* row = (*rows)[i];
        row->SetActive(i < count);
        // Hidden rows keep their old name. It is overwritten before the row is needed again.
        if (i < count)
            ShowText(row->GetComponentInChildren<VantoEngine::UI::Text>(true),
                     NationName(members[static_cast<size_t>(i)]));
    }
}

// Shows what the nation has against what is needed, with the first figure capped at the second.
// For a need of 50, a stock of 120 reads as 50 of 50 and a stock of 30 as 30 of 50. The text turns
// red only if the cost can block the war and the stock falls short.
void WarDeclarationWindow::CostLine(VantoEngine::UI::Text* text, int32_t need, int32_t have, bool blocks)
{
    // The text's parent is the whole line, and a cost of zero hides it. It has to be switched on
    // again below, as the previous war may have hidden it.
    VantoEngine::GameObject* line = text->get_transform()->get_parent()->get_gameObject();
    if (need == 0)
    {
        line->SetActive(false);
        return;
    }
    line->SetActive(true);
    text->set_color(Tint(blocks && have < need));
    text->set_text(ScreenText::Fill(Keys::kHaveNeedFormat, Chars(Number(std::min(have, need))), Chars(Number(need))));
}

void WarDeclarationWindow::Show(Nation* attackerNation, Nation* defenderNation, War* prepared)
{
    WarManager& wars = Checked::Ref(Wars(), "the war manager");
    attacker = attackerNation;
    defender = defenderNation;
    war = prepared;
    // The manager's override skips its own check. The answer is kept, because Declare tests this
    // stored value and does not ask again.
    allowed = wars.alwaysAllowWar || wars.CanDeclareWar(attacker, defender, false);
    // A target in another's bloc is fought through its leader, whom the war's own windows then name: the
    // title says so, so that the war window's name is no surprise.
    Nation* leader = war != nullptr ? war->GetDefender() : nullptr;
    if (leader != nullptr && leader != defender)
        titleText->set_text(ScreenText::Fill(Chars(TextTable::LookUp(Keys::kDeclareTitleLeaderKey)),
                                             Chars(NationName(defender)), Chars(NationName(leader))));
    else
        titleText->set_text(ScreenText::Fill(Chars(TextTable::LookUp(titleKey)), Chars(NationName(defender))));
    FillSide(attacker, attackerRows, attackerRowParent);
    // Lists the members of the target's own bloc, even when the title names a leader who will
    // fight for it.
    FillSide(defender, defenderRows, defenderRowParent);
    attackerStrengthText->set_text(Number(Strength(attacker)));
    defenderStrengthText->set_text(Number(Strength(defender)));
    // A nation without a stage record shows a limit of zero.
    const NationStage* rules = attacker->GetIndexedRecord();
    relationLimitText->set_text(Number(rules != nullptr ? static_cast<int64_t>(rules->relationLimit) : 0));
    // The same figure that the preview shows as its total, here without the breakdown.
    pairFigureText->set_text(Number(wars.GetDeclarationCost(attacker, defender)));
    const int32_t moneyNeed = wars.GetCashCost(war);
    const int32_t apNeed = wars.GetActionPointCost(war);
    durationText->set_text(Number(wars.GetTransferDays(war)));
    // The war takes what money there is; only the action points decide whether it may start.
    CostLine(moneyCostText, moneyNeed, NationStock::Money(attacker), false);
    // Read once and used for both the cost line and the confirm button, so the two always agree.
    const int32_t points = NationStock::ActionPoints(attacker);
    CostLine(actionPointCostText, apNeed, points, true);
    // A secession war has no allowances, so both lines are hidden. Their texts are still filled
    // below, which does no harm while the lines are off.
    const bool allowances = !war->IsSecessionWar();
    attackerAllowanceObject->SetActive(allowances);
    defenderAllowanceObject->SetActive(allowances);
    const int32_t attackerTotal = NationStock::MainState(attacker);
    const int32_t defenderTotal = NationStock::MainState(defender);
    attackerAllowanceText->set_text(Number(attackerTotal));
    // Red marks a side with nothing left, at zero or below.
    attackerAllowanceText->set_color(Tint(attackerTotal <= 0));
    defenderAllowanceText->set_text(Number(defenderTotal));
    defenderAllowanceText->set_color(Tint(defenderTotal <= 0));
    // Money plays no part here. With 5 points and a need of 3 an allowed war can be confirmed;
    // with a need of 8 it cannot, nor can a war that is not allowed, whatever the points.
    const bool usable = points >= apNeed && allowed;
    VantoEngine::UI::Graphic* graphic = confirmButton->get_targetGraphic();
    if (VantoEngine::IsAlive(graphic))
        graphic->set_color(usable ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey());
    confirmButton->set_interactable(usable);
    // The tooltip explains why the button is off, so it works only then. When the war can be
    // confirmed its nations are cleared, so that it does not hold on to those of an earlier
    // showing.
    confirmTooltip->active = !usable;
    confirmTooltip->attacker = usable ? nullptr : attacker;
    confirmTooltip->defender = usable ? nullptr : defender;
    // Comes last, so the window opens with its content already in place.
    GameWindowBase::Show();
}

bool WarDeclarationWindow::IsConfirmEnabled() const
{
    return VantoEngine::IsAlive(confirmButton) && confirmButton->get_interactable();
}

void WarDeclarationWindow::OnConfirm()
{
    GameHud* hud = GameHud::GetInstance();
    // Without the nations, the preview or the HUD there is no dialog to ask, and the request goes
    // straight to Declare. With a nation missing, Declare only hides the window.
    if (attacker == nullptr || defender == nullptr || !VantoEngine::IsAlive(preview) || hud == nullptr)
    {
        Declare();
        return;
    }
    // Two different overloads: this one fills in the content for the nations, the next sets the
    // answers and the text. Only the first answer has an action; the second is null, so it
    // declares nothing and the window stays open. The dialog joins the queue last, when it is
    // fully set up.
    preview->Show(attacker, defender);
    preview->Show(DialogBase::Action<&WarDeclarationWindow::DeclareFromPreview>(this), nullptr,
                  TextTable::LookUp(Keys::kWarPreviewTextKey));
    preview->SetPausesGame(true);
    hud->EnqueueDialog(preview);
}

void WarDeclarationWindow::Declare()
{
    WarManager* wars = Wars();
    // Time may have passed since the window was filled, so the action points are compared with the
    // cost again. The permission is the one stored by Show.
    if (attacker != nullptr && defender != nullptr && war != nullptr && allowed && wars != nullptr &&
        NationStock::ActionPoints(attacker) >= wars->GetActionPointCost(war))
    {
        // StartWar receives the two nations, not the prepared war, and may return null. In that
        // case nothing is cleared and the window just closes below.
        if (War* started = wars->StartWar(attacker, defender, true, false))
        {
            GameWindowBase::Hide();
            started->CreateLink(0);
            // With these cleared, another call to Declare finds no nations and cannot start the
            // same war twice.
            attacker = nullptr;
            defender = nullptr;
            war = nullptr;
            if (FloatSettings* settings = NationComponent::GetSettings())
                settings->PlaySound(settings->GetDeclarationSound());
        }
    }
    // Reached on every path, so the window closes whether or not a war was started.
    GameWindowBase::Hide();
}

// These are the fields that the window's Show rewrites at each showing.
SCRIPTRT_CLASS(WarDeclarationTooltip, "Game.dll", "Game", "WarDeclarationTooltip", NationComponent)
{
    c.AddField("attacker", &WarDeclarationTooltip::attacker);
    c.AddField("defender", &WarDeclarationTooltip::defender);
    c.AddField("active", &WarDeclarationTooltip::active);
}

// The two nations, the prepared war and the row lists are not registered here; they are filled at
// run time by Show.
SCRIPTRT_CLASS(WarDeclarationWindow, "Game.dll", "Game", "WarDeclarationWindow", GameWindowBase)
{
    using Self = WarDeclarationWindow;
    c.AddField("memberRowPrefab", &Self::memberRowPrefab);
    c.AddField("attackerRowParent", &Self::attackerRowParent);
    c.AddField("attackerStrengthText", &Self::attackerStrengthText);
    c.AddField("attackerAllowanceObject", &Self::attackerAllowanceObject);
    c.AddField("attackerAllowanceText", &Self::attackerAllowanceText);
    c.AddField("defenderRowParent", &Self::defenderRowParent);
    c.AddField("defenderStrengthText", &Self::defenderStrengthText);
    c.AddField("defenderAllowanceObject", &Self::defenderAllowanceObject);
    c.AddField("defenderAllowanceText", &Self::defenderAllowanceText);
    c.AddField("titleText", &Self::titleText);
    c.AddField("relationLimitText", &Self::relationLimitText);
    c.AddField("pairFigureText", &Self::pairFigureText);
    c.AddField("durationText", &Self::durationText);
    c.AddField("moneyCostText", &Self::moneyCostText);
    c.AddField("actionPointCostText", &Self::actionPointCostText);
    c.AddField("confirmButton", &Self::confirmButton);
    c.AddField("confirmTooltip", &Self::confirmTooltip);
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("allowed", &Self::allowed);
    c.AddField("preview", &Self::preview);
    // The builder binds the confirm button to this name as a string, so renaming it here means
    // renaming it there as well.
    c.AddMethod<&Self::OnConfirm>("OnConfirm");
    c.AddMethod<&Self::Declare>("Declare");
}
} // namespace Game
