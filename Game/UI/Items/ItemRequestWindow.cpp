/*
 * Shows what starting or cancelling an item or order costs or gives back, and carries out the
 * choice on confirm. ShowRequest picks the mode from the request's action, fills or hides the
 * blocks to suit and shows the window. ShowForNation fills it without a request; Open must come
 * after it, since filling clears the callback that Open sets. OnHiding drops the request, the
 * shown entry and the callback, so the confirm handler copies what it needs before hiding.
 * Requirement and action rows are cloned on demand and reused by later fills.
 */
#include "Game/UI/Items/ItemRequestWindow.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemEntryView.h"
#include "Game/UI/Items/ItemSlotIcon.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The value, or the signed value of its negation (what giving the amount up changes).
void ShowSignedValue(VantoEngine::UI::Text* line, int32_t value, bool negate)
{
    ItemEntryView::SetRowShown(line, value != 0);
    if (line == nullptr || value == 0)
        return;
    // Widened before the sign is turned, because negating the lowest int32_t would overflow. With
    // negate, 5 becomes -5 and is written as a plain number, while -5 becomes 5 and goes through
    // the refund format.
    const int64_t shown = negate ? -static_cast<int64_t>(value) : value;
    line->set_text(negate && shown > 0 ? ScreenText::Fill(ItemRequestWindow::kRefundFormat,
                                                          ScreenText::Chars(ScreenText::Number(shown)))
                                       : ScreenText::Number(shown));
}

// The free amount of the nation's budget, or 0 when it has no state set or no budget module. The
// nation must not be null.
int32_t FreePoolOf(Nation* nation)
{
    BudgetModule* budget =
        nation->GetStateSet() != nullptr ? BudgetModule::Of(nation->GetStateSet()->GetBudget()) : nullptr;
    return budget != nullptr ? budget->GetFree() : 0;
}

// Actions that name the other nation get it; none gets the selected province (a row given one shows
// the province's name in place of what the action does, and no action parameter names a province).
bool ActionConcernsTarget(const NationActionDefinition& action)
{
    return action.actsOnTarget || action.kind == NationActionDefinition::kMirroredKind ||
           ActionMessageItem::ContainsName(action.key, {Keys::kActionNamesNationParameter});
}
} // namespace

void ItemRequestWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemRequestWindow(this);
}

void ItemRequestWindow::ShowRefundLine(VantoEngine::UI::Text* line, int32_t amount)
{
    ItemEntryView::SetRowShown(line, amount != 0);
    if (line != nullptr && amount != 0)
    {
        // The cost mode writes to the same lines and may have left another colour on them.
        line->set_color({1.0f, 1.0f, 1.0f, 1.0f});
        line->set_text(ScreenText::Fill(kRefundFormat, ScreenText::Chars(ScreenText::Number(amount))));
    }
}

void ItemRequestWindow::SetTitle(const char* key)
{
    if (titleLabel != nullptr)
        titleLabel->set_text(TextTable::LookUp(key));
}

void ItemRequestWindow::SetCaption(bool refund)
{
    if (buttonLabel != nullptr)
        buttonLabel->set_text(TextTable::LookUp(refund ? kRefundCaptionKey : kCostCaptionKey));
    if (secondLabel != nullptr)
        secondLabel->set_text(TextTable::LookUp(refund ? kRefundSecondKey : kCostSecondKey));
}

void ItemRequestWindow::SetModeObjects(bool refund)
{
    refundMode = refund;
    // The two mode objects get opposite states, so changing the mode needs no separate reset.
    NationComponent::SetActiveIfChanged(costModeObject, !refund);
    NationComponent::SetActiveIfChanged(refundModeObject, refund);
}

// Fills the head, description, icon and amounts for an item of the nation's own. For a refund the
// head is a fixed text and the item's name moves down to the description line. Nation and entry
// must not be null, while the labels and the image may be.
void ItemRequestWindow::FillOwn(Nation* nation, NationItemEntry* entry, bool refund)
{
    if (headLabel != nullptr)
        headLabel->set_text(refund ? TextTable::LookUp(kRefundHeadKey) : entry->GetDisplayName());
    if (descriptionLabel != nullptr)
        descriptionLabel->set_text(refund ? entry->GetDisplayName() : entry->GetDescription());
    if (iconImage != nullptr)
        iconImage->set_sprite(entry->GetIcon());
    NationItemModule* items = NationItemModule::Of(nation->GetItemModule());
    // A refund is what the model gives back; a cost what it takes.
    NationItemModule::Refunds amounts{entry->GetItemResourceCost(nation), entry->GetItemPrimaryCost(nation)};
    // The costs set above are the starting value: they stand for a start, and also for a refund
    // when the nation has no item module to ask.
    if (refund && items != nullptr)
        amounts = items->GetCancelRefund(entry, nullptr);
    // Preparation days belong to a start; a refund passes 0, which hides the duration line.
    ShowAmounts(nation, amounts, !refund && items != nullptr ? items->GetPreparationDays(entry) : 0, refund);
}

// The counterpart of FillOwn for an entry between two nations, with costs worked out for the pair.
// The target may be null, as it is when ShowForNation calls, and the head then names the entry
// instead. Source and entry must not be null.
void ItemRequestWindow::FillPair(Nation* source, Nation* target, ItemRegistryEntry* entry, bool refund)
{
    if (headLabel != nullptr)
        headLabel->set_text(target != nullptr ? target->GetDisplayName() : entry->GetDisplayName());
    if (descriptionLabel != nullptr)
        descriptionLabel->set_text(entry->description != nullptr ? entry->description : scriptrt::StringNew(""));
    if (iconImage != nullptr)
        iconImage->set_sprite(entry->GetIcon());
    NationItemModule* items = NationItemModule::Of(source->GetItemModule());
    NationItemModule::Refunds amounts{entry->GetResourceCost(source, target), entry->GetPrimaryCost(source, target)};
    if (refund && items != nullptr)
        amounts = items->GetCancelRefund(entry, target);
    ShowAmounts(source, amounts, !refund && items != nullptr ? items->GetPreparationDays(entry) : 0, refund);
}

// Sets the mode and fills the cost lines, hiding a line whose amount is 0. When both amounts and
// the days are 0 the whole area is hidden and the method returns, so the lines keep their old
// texts unseen until a later fill.
void ItemRequestWindow::ShowAmounts(Nation* payer, const NationItemModule::Refunds& amounts, int32_t days, bool refund)
{
    SetModeObjects(refund);
    const bool any = amounts.money != 0 || amounts.primary != 0 || days != 0;
    NationComponent::SetActiveIfChanged(costsArea, any);
    if (!any)
        return;
    if (refund)
    {
        ShowRefundLine(moneyLine, amounts.money);
        ShowRefundLine(actionPointLine, amounts.primary);
    }
    else
    {
        ItemEntryView::SetRowShown(moneyLine, amounts.money != 0);
        ItemEntryView::SetRowShown(actionPointLine, amounts.primary != 0);
        GameHud::ShowRequirementPair(payer, moneyLine, actionPointLine, amounts.money, amounts.primary);
    }
    ItemEntryView::SetRowShown(durationLine, days != 0);
    if (durationLine != nullptr && days != 0)
        durationLine->set_text(ScreenText::Number(days));
}

// Returns the row at index, cloning the template until there are enough: asking for index 2 when
// one row exists adds two. Without a template it returns the rows already made and null beyond
// them, so callers have to check.
ItemSlotIcon* ItemRequestWindow::RequirementRow(int32_t index)
{
    if (requirementRows == nullptr)
        requirementRows = scriptrt::List<ItemSlotIcon*>::New();
    while (requirementRows->Count() <= index && requirementRowPrefab != nullptr)
    {
        auto* row = VantoEngine::Object::Instantiate<ItemSlotIcon>(requirementRowPrefab);
        VantoEngine::Transform* under = requirementsContainer != nullptr ? requirementsContainer : get_transform();
        row->get_transform()->SetParent(under);
        // Changing the parent can alter the local scale to keep the size in the world, so it is
        // set back to 1 afterwards.
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        requirementRows->Add(row);
    }
    return index < requirementRows->Count() ? (*requirementRows)[index] : nullptr;
}

// Prerequisites take the first rows and excluded items the ones after them, from one shared pool.
// With two prerequisites and one excluded item, rows 0 to 2 are filled and later ones are switched
// off. With no cost and both lists empty, the whole area is hidden instead.
void ItemRequestWindow::FillRequirements(Nation* nation, NationItemEntry* entry)
{
    const int32_t cost = entry->GetRequirement();
    const GameList<NationItemEntry*>& required = entry->prerequisites;
    const GameList<NationItemEntry*>& excluded = entry->exclusives;
    const bool any = cost != 0 || !required.empty() || !excluded.empty();
    NationComponent::SetActiveIfChanged(requirementsArea, any);
    if (!any)
        return;
    ItemEntryView::SetHaveNeedRow(requirementCostLine, cost, ItemEntryView::ValueOf(nation->GetKind1Module()), false);
    int32_t index = 0;
    for (NationItemEntry* item : required)
        if (ItemSlotIcon* row = RequirementRow(index++))
        {
            NationComponent::SetActiveIfChanged(row->get_gameObject(), true);
            row->Set(item, item->IsCompleted(), false);
        }
    // An excluded item is met while it is not completed.
    for (NationItemEntry* item : excluded)
        if (ItemSlotIcon* row = RequirementRow(index++))
        {
            NationComponent::SetActiveIfChanged(row->get_gameObject(), true);
            row->Set(item, !item->IsCompleted(), true);
        }
    // Rows left from an entry with more requirements are switched off and kept for reuse. The list
    // is still null if no row has been asked for yet.
    for (int32_t i = index; requirementRows != nullptr && i < requirementRows->Count(); ++i)
        NationComponent::SetActiveIfChanged((*requirementRows)[i]->get_gameObject(), false);
}

// Shows the two upkeep figures and the budget amount, hiding the area when they are all 0. A
// refund turns the sign of the first two and writes the pool amount in the refund format; a start
// sets the pool amount against what the nation has free.
void ItemRequestWindow::FillGains(Nation* nation, NationItemEntry* entry, bool refund)
{
    const int32_t a = entry->GetItemResourceUpkeep(nation);
    const int32_t b = entry->GetItemPrimaryUpkeep(nation);
    const int32_t pool = entry->GetBudgetCost(nation);
    const bool any = a != 0 || b != 0 || pool != 0;
    NationComponent::SetActiveIfChanged(gainsArea, any);
    if (!any)
        return;
    ShowSignedValue(gainLineA, a, refund);
    ShowSignedValue(gainLineB, b, refund);
    if (refund)
        ShowRefundLine(poolLine, pool);
    else
        ItemEntryView::SetHaveNeedRow(poolLine, pool, FreePoolOf(nation), false);
}

// Pools rows in the same way as RequirementRow, with the same null result when there is no
// template to clone.
ActionMessageItem* ItemRequestWindow::ActionRow(int32_t index)
{
    if (actionRows == nullptr)
        actionRows = scriptrt::List<ActionMessageItem*>::New();
    while (actionRows->Count() <= index && actionRowPrefab != nullptr)
    {
        auto* row = VantoEngine::Object::Instantiate<ActionMessageItem>(actionRowPrefab);
        row->get_transform()->SetParent(actionsContainer != nullptr ? actionsContainer : get_transform());
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        actionRows->Add(row);
    }
    return index < actionRows->Count() ? (*actionRows)[index] : nullptr;
}

// Gives a row to the entry's effects that are not null. The target reaches just the rows whose
// action concerns it, and reversed is passed to the row's Setup as 1 instead of 0.
void ItemRequestWindow::FillActions(ItemRegistryEntry* entry, bool reversed, Nation* target)
{
    scriptrt::List<NationActionDefinition*>* actions = entry->GetEffects();
    const int32_t count = actions != nullptr ? actions->Count() : 0;
    NationComponent::SetActiveIfChanged(actionsArea, count > 0);
    int32_t used = 0;
    // Looked up at the first entry with effects and kept, so later fills reuse that text.
    if (count > 0 && actionCountText == nullptr)
        actionCountText = TextTable::LookUp(kActionCountKey);
    for (int32_t i = 0; i < count; ++i)
    {
        NationActionDefinition* action = (*actions)[i];
        // i counts effects and used counts rows, so a null effect leaves no gap: for an effect, a
        // null and another effect, rows 0 and 1 are filled.
        ActionMessageItem* row = action != nullptr ? ActionRow(used) : nullptr;
        if (row == nullptr)
            continue;
        ++used;
        NationComponent::SetActiveIfChanged(row->get_gameObject(), true);
        row->Setup(action, reversed ? 1.0f : 0.0f, ActionConcernsTarget(*action) ? target : nullptr, nullptr, nullptr,
                   nullptr);
        // A timed action lasts the item's effect days: the row says how long.
        VantoEngine::UI::Text* label = row->GetDetailText();
        // Setup has run by now, so the duration is added to the end of the label's text instead of
        // replacing it. A row that is no longer active after Setup is left alone.
        if (action->tracking == NationActionDefinition::kTrackingTimed && entry->GetEffectDays() > 0 &&
            label != nullptr && row->get_gameObject()->get_activeSelf())
        {
            scriptrt::String* days = ScreenText::Fill(ScreenText::Chars(actionCountText),
                                                      ScreenText::Chars(ScreenText::Number(entry->GetEffectDays())));
            std::u16string text(ScreenText::Chars(label->get_text()));
            text += ScreenText::Chars(ScreenText::Fill(kActionCountSuffix, ScreenText::Chars(days)));
            label->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
        }
    }
    // Also covers an entry without effects: used is then 0 and the pooled rows all go off.
    for (int32_t i = used; actionRows != nullptr && i < actionRows->Count(); ++i)
        NationComponent::SetActiveIfChanged((*actionRows)[i]->get_gameObject(), false);
}

// Fills the window for a request and shows it. The checks all stand before the first assignment,
// so the stored request and what is on screen cannot drift apart. Item actions need the nation's
// own entry, while order actions work from the registry entry alone.
void ItemRequestWindow::ShowRequest(ItemRequest* shown)
{
    if (shown == nullptr || shown->GetSource() == nullptr || shown->GetEntry() == nullptr)
        return;
    Nation* source = shown->GetSource();
    ItemRegistryEntry* entry = shown->GetEntry();
    NationItemModule* items = NationItemModule::Of(source->GetItemModule());
    NationItemEntry* own = nullptr;
    // The request names the registry entry; the nation's own entry, which has the prerequisites
    // and the completed state, is found by identifier. It stays null for an entry that is not
    // item-like or a nation without an item module.
    if (entry->IsItemLike() && items != nullptr)
        own = items->FindEntryById(entry->GetIdentifier());
    const bool ownAction =
        shown->GetAction() == ItemRequest::Action::StartItem || shown->GetAction() == ItemRequest::Action::RevokeItem;
    // One the window cannot show leaves the shown request as it was: a confirm carries out what is on screen.
    if (ownAction && own == nullptr)
        return;
    // The callback is cleared along with the old entry, so one left by an earlier Open cannot stay
    // attached to this request.
    request = shown;
    shownEntry = nullptr;
    confirmCallback = nullptr;
    switch (shown->GetAction())
    {
    case ItemRequest::Action::StartItem:
    case ItemRequest::Action::RevokeItem:
    {
        const bool refund = shown->GetAction() == ItemRequest::Action::RevokeItem;
        // Set for item actions alone, so the closing on completion in RefreshContent does not
        // touch orders.
        shownEntry = own;
        SetTitle(kOwnTitleKey);
        FillOwn(source, own, refund);
        FillGains(source, own, refund);
        // The area may still be on from a start shown earlier, so a refund has to switch it off
        // and not merely skip the fill.
        if (refund)
            NationComponent::SetActiveIfChanged(requirementsArea, false);
        else
            FillRequirements(source, own);
        FillActions(own, refund, nullptr);
        SetCaption(refund);
        break;
    }
    case ItemRequest::Action::StartOrder:
    case ItemRequest::Action::CancelOrder:
    {
        const bool refund = shown->GetAction() == ItemRequest::Action::CancelOrder;
        SetTitle(refund ? kPairCancelTitleKey : kPairOfferTitleKey);
        FillPair(source, shown->GetTarget(), entry, refund);
        NationComponent::SetActiveIfChanged(requirementsArea, false);
        NationComponent::SetActiveIfChanged(gainsArea, false);
        FillActions(entry, false, shown->GetTarget());
        SetCaption(refund);
        break;
    }
    }
    // Set before Show, so that a refresh set off by showing already finds the flag.
    justFilled = true;
    // A request that is not allowed still opens the window, with its confirm button disabled.
    SetConfirmUsable(shown->IsAllowed());
    Show();
}

// Fills the window in refund mode with amounts from the caller and without a request. It does not
// show the window; Open does that and supplies the action for confirm. A null nation or entry
// leaves the window as it was.
void ItemRequestWindow::ShowForNation(Nation* nation, ItemRegistryEntry* entry, const NationItemModule::Refunds& refund)
{
    if (nation == nullptr || entry == nullptr)
        return;
    request = nullptr;
    shownEntry = nullptr;
    confirmCallback = nullptr;
    SetTitle(Keys::kUnitCancelTitleKey);
    // This writes a head and amounts of its own, which the next two steps replace with the
    // caller's refund and the fixed head. Run after them, it would bring back the entry's name and
    // its own amounts.
    FillPair(nation, nullptr, entry, true);
    ShowAmounts(nation, refund, 0, true);
    if (headLabel != nullptr)
        headLabel->set_text(TextTable::LookUp(Keys::kUnitCancelHeadKey));
    NationComponent::SetActiveIfChanged(requirementsArea, false);
    NationComponent::SetActiveIfChanged(gainsArea, false);
    FillActions(entry, true, nullptr);
    SetCaption(true);
    justFilled = true;
    SetConfirmUsable(true);
}

// With no request stored, a null callback makes confirm do no more than hide the window.
void ItemRequestWindow::Open(WindowCloseCallback* confirm)
{
    confirmCallback = confirm;
    Show();
}

void ItemRequestWindow::SetConfirmUsable(bool usable)
{
    if (confirmButton == nullptr)
        return;
    confirmButton->set_interactable(usable);
    // The tint follows the same flag as the input state; a button without a target graphic just
    // goes without it.
    if (VantoEngine::UI::Graphic* graphic = confirmButton->get_targetGraphic())
        graphic->set_color(usable ? enabledColour : disabledColour);
}

void ItemRequestWindow::OnClickConfirm()
{
    // Both are copied first because hiding runs OnHiding, which sets the fields to null. Hiding
    // before the action also means that an action which opens this window again does not have it
    // closed straight after. A request takes precedence over a callback.
    ItemRequest* confirmed = request;
    WindowCloseCallback* confirm = confirmCallback;
    Hide();
    if (confirmed != nullptr)
        confirmed->Confirm();
    else if (confirm != nullptr)
        scriptrt::DelegateCall(confirm);
}

void ItemRequestWindow::OnClickCancel()
{
    // Neither the request nor the callback is run on this path; OnHiding drops them.
    Hide();
}

// Leaves a hidden window with nothing to confirm, and the null shownEntry makes RefreshContent
// return at once.
void ItemRequestWindow::OnHiding()
{
    request = nullptr;
    shownEntry = nullptr;
    confirmCallback = nullptr;
}

// Closes the window when the shown item becomes completed while it is open. The first refresh
// after a fill does not close it: for an unfinished item it sets justFilled to false, and a later
// refresh that finds the item completed hides the window. For an item already completed at that
// first refresh the flag stays true, so the window remains open.
void ItemRequestWindow::RefreshContent()
{
    if (shownEntry == nullptr)
        return;
    const bool completed = shownEntry->IsCompleted();
    if (!justFilled && completed)
    {
        Hide();
        return;
    }
    justFilled = completed;
}

SCRIPTRT_CLASS(ItemRequestWindow, "Game.dll", "Game", "ItemRequestWindow", GameWindowBase)
{
    using Self = ItemRequestWindow;
    c.AddField("costPanel", &Self::costPanel);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("headLabel", &Self::headLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("requirementsArea", &Self::requirementsArea);
    c.AddField("costsArea", &Self::costsArea);
    c.AddField("moneyLine", &Self::moneyLine);
    c.AddField("actionPointLine", &Self::actionPointLine);
    c.AddField("durationLine", &Self::durationLine);
    c.AddField("requirementCostLine", &Self::requirementCostLine);
    c.AddField("gainsArea", &Self::gainsArea);
    c.AddField("gainLineA", &Self::gainLineA);
    c.AddField("gainLineB", &Self::gainLineB);
    c.AddField("poolLine", &Self::poolLine);
    c.AddField("actionsArea", &Self::actionsArea);
    c.AddField("actionsContainer", &Self::actionsContainer);
    c.AddField("actionRowPrefab", &Self::actionRowPrefab);
    c.AddField("costModeObject", &Self::costModeObject);
    c.AddField("refundModeObject", &Self::refundModeObject);
    c.AddField("confirmButton", &Self::confirmButton);
    c.AddField("buttonLabel", &Self::buttonLabel);
    c.AddField("secondLabel", &Self::secondLabel);
    c.AddField("requirementsContainer", &Self::requirementsContainer);
    c.AddField("requirementRowPrefab", &Self::requirementRowPrefab);
    c.AddField("enabledColour", &Self::enabledColour);
    c.AddField("disabledColour", &Self::disabledColour);
    // The builder binds the confirm and cancel buttons by these names, so a change here needs the
    // same change there.
    c.AddMethod<&ItemRequestWindow::OnClickConfirm>("OnClickConfirm");
    c.AddMethod<&ItemRequestWindow::OnClickCancel>("OnClickCancel");
}
} // namespace Game
