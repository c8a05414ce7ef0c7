/*
 * Shows a nation's debt and monthly charge as plain numbers and drives the button that spends on
 * that debt. Each refresh reads the debt module of the component's nation again and keeps no copy.
 * The button's state is settled in order: lock, then stock, then treasury, and the first two can
 * end the refresh early. Opening the dialog is static and works on the player's nation, so other
 * widgets can call it without a button.
 */
#include "Game/UI/Hud/StockSpendButton.h"

#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/AmountDialog.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ShowCount(VantoEngine::UI::Text* text, int32_t count)
{
    if (VantoEngine::IsAlive(text))
        text->set_text(scriptrt::StringNew(std::to_string(count).c_str()));
}
} // namespace

void StockValueLabel::Refresh()
{
    ShowCount(label, DebtModule::OfNation(Checked::Ref(GetNation(), "the shown nation")).GetValue());
}

void StockScaledAmountLabel::Refresh()
{
    // The charge is shown as a cost: a monthly charge of 12 reads -12.
    ShowCount(label, -DebtModule::OfNation(Checked::Ref(GetNation(), "the shown nation")).GetMonthlyCharge());
}

void StockSpendButton::Start()
{
    // Looked up once and kept. A button without a lock leaves this null, which Refresh takes as
    // spending allowed.
    if (VantoEngine::IsAlive(spendButton))
        spendLock = spendButton->GetComponent<SpendLock>();
}

void StockSpendButton::Refresh()
{
    if (!VantoEngine::IsAlive(countText) || !VantoEngine::IsAlive(spendButton))
        return;
    Nation& nation = Checked::Ref(GetNation(), "the shown nation");
    const int32_t count = DebtModule::OfNation(nation).GetValue();
    // Written before the lock and stock checks, so the number stays current on a locked or hidden
    // button too.
    ShowCount(countText, count);
    // The lock comes first: a locked button keeps whatever visibility it had.
    if (VantoEngine::IsAlive(spendLock) && !spendLock->AllowsSpending())
    {
        spendButton->set_interactable(false);
        return;
    }
    // Only 0 hides the button. It returns before the treasury is read, so the interactable flag
    // keeps its last value while hidden.
    if (count == 0)
    {
        SetActiveIfChanged(spendButton->get_gameObject(), false);
        return;
    }
    SetActiveIfChanged(spendButton->get_gameObject(), true);
    const NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the shown nation's state set");
    // A treasury of exactly 0 or below leaves the button visible but not usable.
    const bool usable =
        Checked::Ref(IntValueModule::Of(set.GetTreasury()), "the shown nation's treasury").GetValue() > 0;
    if (spendButton->get_interactable() != usable)
        spendButton->set_interactable(usable);
}

void StockSpendButton::OpenSpendDialog()
{
    Nation* player = GameSession::GetPlayerNationStatic();
    // Checked here as well because the call doesn't depend on the button's state: the spending
    // value label's tap comes straight here, even with a stock of 0.
    if (!VantoEngine::IsAlive(player) || DebtModule::OfNation(*player).GetValue() <= 0)
        return;
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    Checked::Ref(VantoEngine::TryCast<AmountDialog>(panels.GetAmountDialog()), "the amount dialog").OpenFor(player);
}

SCRIPTRT_CLASS(SpendLock, "Game.dll", "Game", "SpendLock", VantoEngine::NovaBehaviour)
{
    c.AddField("allowsSpending", &SpendLock::allowsSpending);
}

SCRIPTRT_CLASS(StockValueLabel, "Game.dll", "Game", "StockValueLabel", NationComponent) {}

SCRIPTRT_CLASS(StockScaledAmountLabel, "Game.dll", "Game", "StockScaledAmountLabel", NationComponent) {}

SCRIPTRT_CLASS(StockSpendButton, "Game.dll", "Game", "StockSpendButton", NationComponent)
{
    // The lock is not registered with the scene fields, since Start finds it on the button's own
    // object.
    c.AddField("countText", &StockSpendButton::countText);
    c.AddField("spendButton", &StockSpendButton::spendButton);
    c.AddMethod<&StockSpendButton::Start>("Start");
    c.AddMethod<&StockSpendButton::OpenSpendDialog>("OpenSpendDialog");
}
} // namespace Game
