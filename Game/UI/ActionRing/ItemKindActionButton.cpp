/*
 * Decides on each refresh whether the button for one registry kind shows and may act, and turns a
 * click into a request. Refresh sets the visible and enabled flags that the tooltip and the click
 * later rely on, so both act on its latest result. The registry entry is found on first need and
 * kept, while the player, the focused nation and the running orders are read afresh each time.
 */
#include "Game/UI/ActionRing/ItemKindActionButton.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/ActionRing/ItemActionButton.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
NationItemModule* KindButtonItems(const Nation* player)
{
    return player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
}
} // namespace

// A failed lookup is not remembered: while the session or its registry is absent the result is
// null and the next call tries again.
ItemRegistryEntry* ItemKindActionButton::GetEntry()
{
    if (entry == nullptr)
        if (const ItemRegistry* registry = session != nullptr ? session->GetItemRegistry() : nullptr)
            entry = registry->FindByKind(kind);
    return entry;
}

// An order of the main kind wins; the second job kind is tried only when there is none.
scriptrt::String* ItemKindActionButton::GetRemainingText() const
{
    const NationItemModule* items = KindButtonItems(GetPlayerNation());
    Nation* target = GetFocusedNation();
    ItemOrder* order = items != nullptr ? items->FindOrderByKindAndTarget(kind, target) : nullptr;
    if (order == nullptr && items != nullptr)
        order = items->FindOrderByKindAndTarget(jobKind, target);
    return order != nullptr ? order->GetDaysLeftText() : scriptrt::StringNew("");
}

void ItemKindActionButton::SetUp()
{
    MapActionButton::SetUp();
    if (ItemRegistryEntry* found = GetEntry(); found != nullptr && VantoEngine::IsAlive(icon) && found->GetIcon())
        icon->set_sprite(found->GetIcon());
}

void ItemKindActionButton::Refresh()
{
    ItemRegistryEntry* found = GetEntry();
    Nation* player = GetPlayerNation();
    Nation* target = GetFocusedNation();
    const NationItemModule* items = KindButtonItems(player);
    // The checks run in this order so that the offer rule is asked only with an entry and a player
    // at hand. Leaving here keeps both labels as they were.
    if (found == nullptr || items == nullptr || !found->GetOfferToward(player, target).IsOffered())
    {
        visible = false;
        enabled = false;
        return;
    }
    tooltipText = found->GetDisplayName();
    enabled = items->CanStart(target, found);
    visible = true;
    if (VantoEngine::IsAlive(remainingLabel))
    {
        // Usability is asked only after both flags are set above. The pact kind never counts as
        // waiting here, so this code keeps its label hidden.
        const bool waiting = !IsUsable() && kind != ItemRegistryEntry::kPactKind;
        NationComponent::SetActiveIfChanged(remainingLabel->get_gameObject(), waiting);
        if (waiting)
            remainingLabel->set_text(GetRemainingText());
    }
    if (VantoEngine::IsAlive(chanceLabel) && kind != ItemRegistryEntry::kPactKind)
    {
        const ItemActionRecord record = session->GetItemRegistry()->FindActionRecord(kind);
        // A record with a count of zero has no chance to show, so its label is hidden and its text
        // left alone.
        NationComponent::SetActiveIfChanged(chanceLabel->get_gameObject(), record.GetCount() > 0);
        if (record.GetCount() > 0)
            chanceLabel->set_text(ScreenText::Fill(Keys::kActionScoreFormat,
                                                   ScreenText::Chars(ScreenText::Number(record.GetChancePercent()))));
    }
}

void ItemKindActionButton::AddTooltipLines()
{
    const ItemRegistry* registry = session != nullptr ? session->GetItemRegistry() : nullptr;
    if (!visible || IsUsable() || registry == nullptr)
        return;
    Nation* player = GetPlayerNation();
    // Only a visible, refused button gets this far. AddCostLine compares the points itself, so a
    // refusal for another reason adds no line.
    ItemActionButton::AddCostLine(player, registry->FindActionRecord(kind).GetCost(player, GetFocusedNation()),
                                  costLineKey, costIcon);
}

void ItemKindActionButton::OnClick()
{
    // The sound comes before every check, so a click that is locked or refused is still heard.
    PlayClickSound();
    if (locked)
        return;
    Nation* target = GetFocusedNation();
    ItemRegistry* registry = session != nullptr ? session->GetItemRegistry() : nullptr;
    if (target == nullptr || !IsUsable() || registry == nullptr)
        return;
    // The claim kinds have the player pick the province first; that window makes the request.
    if (ProvinceChoiceWindow::OpenForRequest(kind, GetPlayerNation(), target))
        return CloseMenu();
    // Reached only when no province window opened. A null result means no request was opened, and
    // the menu then stays.
    if (registry->OpenForNation(GetPlayerNation(), target, kind, -1) != nullptr)
        CloseMenu();
}

SCRIPTRT_CLASS(ItemKindActionButton, "Game.dll", "Game", "ItemKindActionButton", MapActionButton)
{
    using Self = ItemKindActionButton;
    c.AddField("remainingLabel", &Self::remainingLabel);
    c.AddField("kind", &Self::kind);
    c.AddField("jobKind", &Self::jobKind);
    c.AddField("chanceLabel", &Self::chanceLabel);
    c.AddField("costLineKey", &Self::costLineKey);
    c.AddField("costIcon", &Self::costIcon);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
