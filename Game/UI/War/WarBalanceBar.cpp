/*
 * Turns a war into a plain View and paints the bar from it. SetWar stores the war and Show does
 * the rest: ViewOf works out sides and fill, BindForces subscribes to both sides' forces, then the
 * widgets are written. A changed total comes back through BarForcesChanged into Show, and
 * OnDestroy drops the subscriptions, so the events hold no destroyed bar.
 */
#include "Game/UI/War/WarBalanceBar.h"

#include <string>
#include <utility>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Together these map a balance of -100 … 100 onto a fill of 0 … 1, with a balance of 0 at half.
constexpr float kBalanceRange = 200.0f;
constexpr float kBalanceOffset = 100.0f;

// The total is read only for a label being shown; a hidden one keeps its old text until it is
// shown again.
void ShowSideForces(VantoEngine::UI::Text* label, const FrontSide* record, bool shown)
{
    if (!VantoEngine::IsAlive(label))
        return;
    label->get_gameObject()->SetActive(shown);
    if (shown && record != nullptr && record->GetForces() != nullptr)
        label->set_text(scriptrt::StringNew(std::to_string(record->GetForces()->total).c_str()));
}

// The cast holds because BindForces registers this handler only with a bar as the listener. The
// number passed is ignored, as Show reads everything afresh.
void BarForcesChanged(scriptrt::ManagedObject* listener, int32_t)
{
    static_cast<WarBalanceBar*>(listener)->Show();
}

SideForces* ForcesOf(const FrontSide* record)
{
    return record != nullptr ? record->GetForces() : nullptr;
}
} // namespace

WarBalanceBar::View WarBalanceBar::ViewOf(const War& war)
{
    View view;
    const WarFront* link = war.GetLink();
    // Without a front there are no side records: the war's own attacker and defender give the
    // flags, the fill stays at its default 0.5 and no forces are bound.
    if (link == nullptr)
    {
        view.first = war.GetAttacker();
        view.second = war.GetDefender();
        return view;
    }
    FrontSide* first = link->GetFirstSide();
    FrontSide* second = link->GetSecondSide();
    Nation* firstController = first != nullptr ? first->GetEffectiveController() : nullptr;
    Nation* secondController = second != nullptr ? second->GetEffectiveController() : nullptr;
    // If either side has no controller the default view goes back with no nations or records, so
    // the bar is half full and the flags stay as they were.
    if (firstController == nullptr || secondController == nullptr)
        return view;
    // Records and controllers are swapped together, before the fill is worked out, so that flags,
    // forces and the balance below all speak of the same first side.
    if (firstController->IsRebel())
    {
        std::swap(first, second);
        std::swap(firstController, secondController);
    }
    view.first = firstController;
    view.second = secondController;
    view.firstRecord = first;
    view.secondRecord = second;
    view.fighting = link->GetState() == FrontState::Fighting;
    view.fill = FillFor(link->GetBalanceFor(first));
    return view;
}

float WarBalanceBar::FillFor(int32_t balanceForFirst)
{
    // A balance of -50 gives (-50 + 100) / 200 = 0.25; one of 150 gives 1.25 and is held at 1.
    const float fill = (static_cast<float>(balanceForFirst) + kBalanceOffset) / kBalanceRange;
    return fill < 0.0f ? 0.0f : (fill > 1.0f ? 1.0f : fill);
}

void WarBalanceBar::SetWar(War* shown)
{
    war = shown;
    Show();
}

void WarBalanceBar::Show()
{
    // Without a war the bar only lets go of the forces; its widgets keep what they last showed.
    if (war == nullptr)
    {
        BindForces(nullptr, nullptr);
        return;
    }
    const View view = ViewOf(*war);
    BindForces(ForcesOf(view.firstRecord), ForcesOf(view.secondRecord));
    ShowFlag(firstEmblem, view.first);
    ShowFlag(secondEmblem, view.second);
    const bool forces = showForces && view.fighting;
    ShowSideForces(firstForces, view.firstRecord, forces);
    ShowSideForces(secondForces, view.secondRecord, forces);
    if (VantoEngine::IsAlive(fillBar))
        fillBar->set_fillAmount(view.fill);
}

void WarBalanceBar::BindForces(SideForces* first, SideForces* second)
{
    // With the same pair bound there is nothing to do. This is the usual case when Show runs from
    // BarForcesChanged, and it leaves the event's listeners untouched during that call.
    if (first == boundFirstForces && second == boundSecondForces)
        return;
    // The old pair must be released before the fields are overwritten, since they are the only
    // record of what the bar subscribed to.
    for (SideForces* bound : {boundFirstForces, boundSecondForces})
        if (bound != nullptr)
            bound->TotalChanged.Remove(this, &BarForcesChanged);
    boundFirstForces = first;
    boundSecondForces = second;
    for (SideForces* bound : {boundFirstForces, boundSecondForces})
        if (bound != nullptr)
            bound->TotalChanged.Add(this, &BarForcesChanged);
}

// A fighting front never falls through to the talks, even when no panel hook is set. Talks need a
// closed front, the player's involvement and an attacker side record.
void WarBalanceBar::OnClick()
{
    WarFront* link = war != nullptr ? war->GetLink() : nullptr;
    if (link == nullptr)
        return;
    if (link->GetState() == FrontState::Fighting)
    {
        if (WarManager::Screens.showWarPanel != nullptr)
            WarManager::Screens.showWarPanel(link);
        return;
    }
    if (link->GetState() != FrontState::Closed || !war->IsPlayerInvolved() || war->GetAttackerSideRecord() == nullptr)
        return;
    if (WarManager* manager = war->GetManager())
        manager->OpenPeaceTalks(war, GameSession::GetPlayerNationStatic());
}

void WarBalanceBar::ShowFlag(VantoEngine::UI::Image* emblem, const Nation* nation)
{
    if (!VantoEngine::IsAlive(emblem) || nation == nullptr)
        return;
    const NationDefinition* definition = nation->GetDefinition();
    // A nation without a definition clears the image, so that it can't go on showing another
    // nation's flag.
    emblem->set_sprite(definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite)
                                             : nullptr);
}

SCRIPTRT_CLASS(WarBalanceBar, "Game.dll", "Game", "WarBalanceBar", VantoEngine::NovaBehaviour)
{
    using Self = WarBalanceBar;
    c.AddField("firstEmblem", &Self::firstEmblem);
    c.AddField("secondEmblem", &Self::secondEmblem);
    c.AddField("fillBar", &Self::fillBar);
    c.AddField("firstForces", &Self::firstForces);
    c.AddField("secondForces", &Self::secondForces);
    c.AddField("showForces", &Self::showForces);
    c.AddMethod<&Self::OnClick>("OnClick");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
