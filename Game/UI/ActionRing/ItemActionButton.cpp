/*
 * Drives a ring button that stands for one kind of item action, from its look to the request it
 * makes. The kind finds a registry entry, which supplies the name, icon, offer and cost, while the
 * player's item module tells which orders are running. Refresh turns these into the visible and
 * enabled flags and the percent and days-left texts; the tooltip and the click then build on those
 * flags. A click goes through the holding panel's shortcut or through OpenRequest, and the menu
 * closes only if one of them reports success.
 */
#include "Game/UI/ActionRing/ItemActionButton.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;

ItemRegistry* ItemButtonRegistry(const GameSession* session)
{
    return session != nullptr ? session->GetItemRegistry() : nullptr;
}
} // namespace

// Looks the entry up on first need and keeps it. While the session, registry or entry is missing,
// nothing is kept and the next call tries again; once found, a later change of kind no longer has
// an effect here.
ItemRegistryEntry* ItemActionButton::GetEntry()
{
    if (entry == nullptr)
        if (const ItemRegistry* registry = ItemButtonRegistry(session))
            entry = registry->FindById(kind);
    return entry;
}

// The action id is the kind shifted by a fixed offset. Registry and order lookups take the bare
// kind, so the two must not be mixed.
int32_t ItemActionButton::GetActionId() const
{
    return kind + ItemRegistry::kSecondaryIdOffset;
}

// Shares the static rule with OpenRequest, so the nation used for the cost line is the same one a
// request is made against.
Nation* ItemActionButton::ResolveTarget(Nation* focused) const
{
    return ItemRegistryEntry::ResolveTargetOf(kind, focused);
}

NationItemModule* ItemActionButton::PlayerItems() const
{
    Nation* player = GetPlayerNation();
    return player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
}

// Takes the nation as given, without ResolveTarget, and gives an empty text when no order of this
// kind runs toward it.
scriptrt::String* ItemActionButton::GetRemainingText(Nation* nation) const
{
    const NationItemModule* items = PlayerItems();
    ItemOrder* order = items != nullptr ? items->FindOrderByKindAndTarget(kind, nation) : nullptr;
    return order != nullptr ? order->GetDaysLeftText() : scriptrt::StringNew("");
}

void ItemActionButton::SetUp()
{
    MapActionButton::SetUp();
    // The registry may not be available yet; the icon then keeps the sprite it has.
    if (ItemRegistryEntry* found = GetEntry(); found != nullptr && VantoEngine::IsAlive(icon) && found->GetIcon())
        icon->set_sprite(found->GetIcon());
}

// Clears both flags together, so a hidden button does not stay enabled from an earlier Refresh.
void ItemActionButton::HideWhole()
{
    visible = false;
    enabled = false;
}

// Switches the two labels as a pair: one shows exactly when the other does not. Either may be
// absent.
void ItemActionButton::ShowPercent(bool shown)
{
    if (VantoEngine::IsAlive(percentText))
        NationComponent::SetActiveIfChanged(percentText->get_gameObject(), shown);
    if (VantoEngine::IsAlive(remainingText))
        NationComponent::SetActiveIfChanged(remainingText->get_gameObject(), !shown);
}

// Hides the button when its entry, the focused nation or the player's items are missing, or when
// the entry is not offered. Past that point the button stays visible, and only its enabled flag
// and labels vary.
void ItemActionButton::Refresh()
{
    ItemRegistryEntry* found = GetEntry();
    Nation* focused = GetFocusedNation();
    Nation* player = GetPlayerNation();
    NationItemModule* items = PlayerItems();
    if (found == nullptr || focused == nullptr || items == nullptr)
        return HideWhole();
    tooltipText = found->GetDisplayName();
    if (!found->GetOfferToward(player, focused).IsOffered())
        return HideWhole();
    const ItemRegistry* registry = ItemButtonRegistry(session);
    if (VantoEngine::IsAlive(percentText))
        percentText->set_text(ScreenText::Fill(Keys::kActionScoreFormat,
                                               Chars(Number(registry->GetSecondarySuccessChance(kind, player)))));
    visible = true;
    // This kind looks for its order, and for permission, against the resolved target and not the
    // focused nation, and finishes here. Without an order the percent shows, even if the action is
    // not allowed; a running order disables the button and shows its days left instead.
    if (kind == ItemRegistryEntry::kRebelKind)
    {
        Nation* target = ResolveTarget(focused);
        ItemOrder* order = items->FindOrderByKindAndTarget(kind, target);
        enabled = order == nullptr && found->IsAllowed(player, target, kind);
        if (order == nullptr || IsUsable())
            return ShowPercent(true);
        remainingText->set_text(order->GetDaysLeftText());
        return ShowPercent(false);
    }
    enabled = items->CanStartToward(focused, found);
    // The province kind reads as usable whenever nothing of it runs toward the nation and the player can
    // pay; the request window's own start test has the last word.
    if (kind == ItemRegistryEntry::kForeignProvinceKind && !items->HasOrderByKindAndTarget(kind, focused) &&
        items->CanAfford(found, focused))
        enabled = true;
    // From here only the days-left label is switched; the percent label keeps its active state. An
    // unusable button without a running order gets an empty text.
    if (IsUsable())
    {
        if (VantoEngine::IsAlive(remainingText))
            NationComponent::SetActiveIfChanged(remainingText->get_gameObject(), false);
        return;
    }
    if (VantoEngine::IsAlive(remainingText))
    {
        remainingText->set_text(GetRemainingText(focused));
        NationComponent::SetActiveIfChanged(remainingText->get_gameObject(), true);
    }
}

// Adds a line only for a shortfall: with a need of 3, having 3 adds nothing, while having 2 adds a
// line with 2 and 3. The key and icon are parameters, so the caller chooses the wording.
void ItemActionButton::AddCostLine(Nation* player, int32_t need, scriptrt::String* costKey,
                                   VantoEngine::Sprite* costIcon)
{
    if (player == nullptr)
        return;
    const int32_t have = NationStock::ActionPoints(player);
    if (have >= need)
        return;
    GetTooltipPanel()->AddLine(ScreenText::Fill(Keys::kActionConditionFormat, Chars(TextTable::LookUp(costKey)),
                                                Chars(Number(have)), Chars(Number(need))),
                               costIcon, true);
}

void ItemActionButton::AddTooltipLines()
{
    ItemRegistryEntry* found = GetEntry();
    if (!visible || IsUsable() || found == nullptr)
        return;
    Nation* player = GetPlayerNation();
    // The price is asked for the resolved target, which can differ from the nation in focus.
    AddCostLine(player, found->GetPrimaryCost(player, ResolveTarget(GetFocusedNation())), costKey, costIcon);
}

// The sound plays even when the click is then refused. Unlike the lock, which is tested first, the
// other conditions are read at the moment of the click, so a focus lost since the last Refresh
// ends it here.
void ItemActionButton::OnClick()
{
    PlayClickSound();
    if (locked)
        return;
    Nation* focused = GetFocusedNation();
    if (focused == nullptr || !IsUsable() || ItemButtonRegistry(session) == nullptr)
        return;
    // The kinds the panel holding the ring has a shortcut for are requested through it.
    ProvinceActionPanel* panel = VantoEngine::IsAlive(menu) ? menu->holder : nullptr;
    // A negative result means the panel has no shortcut for this kind. The request then goes
    // through OpenRequest, as it does when no menu or panel is alive.
    const int32_t shortcut = ProvinceActionPanel::ShortcutOf(kind);
    const bool opened = VantoEngine::IsAlive(panel) && shortcut >= 0
                            ? panel->RequestEntry(shortcut)
                            : OpenRequest(ItemButtonRegistry(session), kind, GetPlayerNation(), focused);
    // A refusal opens nothing and the ring stays.
    if (opened)
        CloseMenu();
}

// Static, with everything passed in, so a caller needs no button. The choice window is asked first
// and gets the focused nation; if it does not take the kind, the registry gets the resolved
// target. True means that something opened.
bool ItemActionButton::OpenRequest(ItemRegistry* registry, int32_t kind, Nation* player, Nation* focused)
{
    if (registry == nullptr || player == nullptr || focused == nullptr)
        return false;
    // The province kind has the player pick the province first; that window makes the request.
    if (ProvinceChoiceWindow::OpenForRequest(kind, player, focused))
        return true;
    // The registry checks the start again.
    return registry->OpenForNationById(player, ItemRegistryEntry::ResolveTargetOf(kind, focused), kind) != nullptr;
}

// Registers the kind, labels and cost data by name. The cached entry is left out, being found
// again from the kind at run time.
SCRIPTRT_CLASS(ItemActionButton, "Game.dll", "Game", "ItemActionButton", MapActionButton)
{
    using Self = ItemActionButton;
    c.AddField("kind", &Self::kind);
    c.AddField("percentText", &Self::percentText);
    c.AddField("remainingText", &Self::remainingText);
    c.AddField("costKey", &Self::costKey);
    c.AddField("costIcon", &Self::costIcon);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
