/*
 * Offers one secondary registry entry, chosen by its kind, toward the focused nation. Refresh asks
 * the entry whether it is offered and the player's item module whether it can start, then shows
 * either the chance or the status text. The order lookup, the start check, the cost and the direct
 * request all use the target resolved from the focused nation, so they agree on whom the item
 * concerns. A click ends either in the province choice window or in a request made straight
 * through the registry.
 */
#include "Game/UI/ActionRing/RegistryActionButton.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/ActionRing/ItemActionButton.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A missing player becomes a null module, so callers need only one test: Refresh then hides the
// button and GetStatusText returns an empty text.
NationItemModule* RegistryButtonItems(const Nation* player)
{
    return player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
}
} // namespace

int32_t RegistryActionButton::GetEntryId() const
{
    // Only this id carries the offset. Calls to the registry and to the order lookup in this class
    // pass the plain kind.
    return kind + ItemRegistry::kSecondaryIdOffset;
}

ItemRegistryEntry* RegistryActionButton::GetEntry()
{
    // A failed lookup is not remembered, so a button asked before the session has its registry
    // tries again next time. Once found, the entry is kept, so the kind has to be set before the
    // first call.
    if (entry == nullptr)
        if (const ItemRegistry* registry = session != nullptr ? session->GetItemRegistry() : nullptr)
            entry = registry->FindById(kind);
    return entry;
}

Nation* RegistryActionButton::ResolveTarget(Nation* nation) const
{
    return ItemRegistryEntry::ResolveTargetOf(kind, nation);
}

scriptrt::String* RegistryActionButton::GetStatusText() const
{
    const NationItemModule* items = RegistryButtonItems(GetPlayerNation());
    // The order must match both kind and target, so the same item running toward another nation
    // does not put its days on this button.
    ItemOrder* order =
        items != nullptr ? items->FindOrderByKindAndTarget(kind, ResolveTarget(GetFocusedNation())) : nullptr;
    return order != nullptr ? order->GetDaysLeftText() : scriptrt::StringNew("");
}

void RegistryActionButton::Refresh()
{
    ItemRegistryEntry* found = GetEntry();
    Nation* player = GetPlayerNation();
    Nation* focused = GetFocusedNation();
    const NationItemModule* items = RegistryButtonItems(player);
    // The offer is judged on the focused nation itself, not on the resolved target. A button that
    // is not offered returns here with its labels and tooltip text unchanged.
    if (found == nullptr || items == nullptr || !found->GetOfferToward(player, focused).IsOffered())
    {
        visible = false;
        enabled = false;
        return;
    }
    tooltipText = found->GetDisplayName();
    enabled = items->CanStartSecondary(ResolveTarget(focused), found);
    visible = true;
    // Asked once, after both flags hold this refresh's values, so the two labels below work from
    // the same answer and are never both switched on.
    const bool usable = IsUsable();
    if (VantoEngine::IsAlive(chanceLabel))
    {
        NationComponent::SetActiveIfChanged(chanceLabel->get_gameObject(), usable);
        if (usable)
            chanceLabel->set_text(ScreenText::Fill(
                Keys::kActionScoreFormat, ScreenText::Chars(ScreenText::Number(
                                              session->GetItemRegistry()->GetSecondarySuccessChance(kind, player)))));
    }
    if (VantoEngine::IsAlive(statusLabel))
    {
        NationComponent::SetActiveIfChanged(statusLabel->get_gameObject(), !usable);
        // With no order running, for example when the player is merely short of points, the label
        // is active but its text is empty.
        if (!usable)
            statusLabel->set_text(GetStatusText());
    }
}

bool RegistryActionButton::FillTooltip()
{
    TooltipPanel& panel = *GetTooltipPanel();
    // The earlier content is cleared first, so lines filled in by another button do not remain.
    panel.Clear();
    panel.ShowText(nullptr);
    // Nothing while usable: an empty panel does not show.
    if (ItemRegistryEntry* found = GetEntry(); visible && !IsUsable() && found != nullptr)
    {
        Nation* player = GetPlayerNation();
        ItemActionButton::AddCostLine(player, found->GetPrimaryCost(player, ResolveTarget(GetFocusedNation())),
                                      scriptrt::StringNew(Keys::kRingItemPointsKey), nullptr);
    }
    // The result is true even if no line was added.
    return true;
}

void RegistryActionButton::OnClick()
{
    PlayClickSound();
    Nation* focused = GetFocusedNation();
    ItemRegistry* registry = session != nullptr ? session->GetItemRegistry() : nullptr;
    // The sound call has already been made by now, so a refused click reaches it too. These tests
    // must precede the request code, which uses the nation and the registry.
    if (locked || focused == nullptr || !IsUsable() || registry == nullptr)
        return;
    // The province kind has the player pick the province first; that window makes the request.
    if (ProvinceChoiceWindow::OpenForRequest(kind, GetPlayerNation(), focused))
        return CloseMenu();
    // Reached for kinds that the choice window does not take. A null result means that no request
    // was opened, and the ring then stays open for another choice.
    if (registry->OpenForNationById(GetPlayerNation(), ResolveTarget(focused), kind) != nullptr)
        CloseMenu();
}

SCRIPTRT_CLASS(RegistryActionButton, "Game.dll", "Game", "RegistryActionButton", MapActionButton)
{
    using Self = RegistryActionButton;
    // The cached entry is not registered: it is found again from the kind at run time.
    c.AddField("kind", &Self::kind);
    c.AddField("chanceLabel", &Self::chanceLabel);
    c.AddField("statusLabel", &Self::statusLabel);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
