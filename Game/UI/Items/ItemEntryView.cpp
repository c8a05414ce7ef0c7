/*
 * Shows one item entry as rows of figures, relation icons and action rows, and turns a click into
 * a question, a message or a window. Bind fills everything from the entry and then calls Refresh;
 * later changes of the entry arrive through OnEntryChanged and redo only the state-dependent part
 * in ApplyDisplayType. BindDefinition fills the same rows from a bare definition and follows no
 * entry. Icons and action rows are kept between binds and resized or reused. Follow and Unbind are
 * the pair that keeps the changed handler on the entry being shown.
 */
#include "Game/UI/Items/ItemEntryView.h"

#include <algorithm>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/CollapsibleStack.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Items/ItemActionRow.h"
#include "Game/UI/Items/ItemDependentsWindow.h"
#include "Game/UI/Items/ItemRelationIcon.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/LayoutGroup.h"

namespace Game
{
namespace
{
const VantoEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void EntryStartOf(NationItemEntry* entry)
{
    // Runs when the popup's choice is confirmed, not at the click. The module is taken from the
    // entry's own nation, and without one nothing starts.
    if (NationItemModule* items = NationItemModule::Of(entry->GetNation()->GetItemModule()))
        items->StartEntry(entry);
}

void EntryRevokeOf(NationItemEntry* entry)
{
    if (NationItemModule* items = NationItemModule::Of(entry->GetNation()->GetItemModule()))
        items->RevokeEntry(entry);
}

template <auto Function> PopupAction* EntryAction(NationItemEntry* entry)
{
    // The entry becomes the delegate's bound argument, so the popup can call a plain function
    // later and still act on the entry that was clicked.
    return static_cast<PopupAction*>(scriptrt::DelegateFromFunction<Function>(PopupAction::StaticClass(), entry));
}
} // namespace

int32_t ItemEntryView::ValueOf(NationModule* module)
{
    // A module that is absent or holds no integer value counts as 0, so callers can pass a
    // getter's result on directly.
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

int32_t ItemEntryView::MoneyOf(Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr ? ValueOf(nation->GetStateSet()->GetTreasury()) : 0;
}

void ItemEntryView::SetRowShown(VantoEngine::UI::Text* row, bool shown)
{
    if (row == nullptr)
        return;
    // The text's parent is the row that also holds its caption, so hiding the parent takes both
    // away. A text without a parent is hidden by itself.
    VantoEngine::Transform* parent = row->get_transform()->get_parent();
    VantoEngine::GameObject* holder = parent != nullptr ? parent->get_gameObject() : row->get_gameObject();
    // A row of a collapsing column gives up its room to the rows after it instead of leaving a gap.
    if (auto* item = holder->GetComponent<CollapsibleStackItem>(); VantoEngine::IsAlive(item))
    {
        // A row never shown yet takes no room: hiding it only switches its parts off.
        if (shown)
            item->Show();
        else if (item->IsVisible())
            item->Hide();
        else
            item->HideQuietly();
        // The stack item has handled the visibility, so the plain activation below must not be
        // applied as well.
        return;
    }
    SetActiveIfChanged(holder, shown);
}

bool ItemEntryView::SetHaveNeedRow(VantoEngine::UI::Text* row, int32_t need, int32_t have, bool plain)
{
    SetRowShown(row, need != 0);
    // The result tells whether there is something to show, even when the scene has no such text.
    // Callers use it to open or close the surrounding group.
    if (row == nullptr || need == 0)
        return need != 0;
    if (plain)
    {
        // The same text can serve both modes, as the pool row does before and after completion, so
        // the plain mode sets its own colour instead of keeping the last one.
        row->set_color(kWhite);
        row->set_text(ScreenText::Number(need));
        return true;
    }
    GameHud::ShowRequirement(row, have, need);
    return true;
}

bool ItemEntryView::SetPlainRow(VantoEngine::UI::Text* row, int32_t value, bool force)
{
    // Force keeps a zero visible. The days left need it: a job on its last day should read 0 and
    // not lose its row.
    const bool shown = value != 0 || force;
    SetRowShown(row, shown);
    if (row != nullptr && shown)
        row->set_text(ScreenText::Number(value));
    return shown;
}

VantoEngine::Color ItemEntryView::BackgroundOf(int32_t type) const
{
    // A running item keeps the open colour (its rows tell the days left); a locked one takes the reverted.
    switch (type)
    {
    case 2:
        return colourDone;
    case 3:
    case NationItemEntry::kStatusLocked:
        return colourReverted;
    default:
        return colourOpen;
    }
}

void ItemEntryView::Bind(NationItemEntry* shown)
{
    // Without a session player the bind stops before touching anything, so the card keeps its
    // earlier entry and contents. The costs below are computed for this player.
    Nation* player = GetSessionPlayerNation();
    if (shown == nullptr || player == nullptr)
        return;
    Follow(shown);
    // Reset first, because the loop writes it only when it finds a pool action. OnClick reads it
    // later to refuse a start the pool can't cover.
    allocationChange = 0;
    scriptrt::List<NationActionDefinition*>* actions = entry->GetEffects();
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
        if (ItemActionRow::IsPoolAction((*actions)[i]))
        {
            // Designer data: a NaN amount is none and a huge one saturates (a plain cast is undefined).
            allocationChange = SaturatingTruncToInt32((*actions)[i]->value);
            // The first pool action decides; the amounts of several are not added up.
            break;
        }
    if (nameText != nullptr)
        nameText->set_text(entry->GetDisplayName());
    ShowIcon(entry->GetIcon());
    const bool money = SetHaveNeedRow(moneyRow, entry->GetItemResourceCost(player), MoneyOf(player), false);
    const bool points =
        SetHaveNeedRow(actionPointRow, entry->GetItemPrimaryCost(player), ValueOf(player->GetPrimaryModule()), false);
    // Both rows are set in separate statements before this test. Written as one condition, a shown
    // money row would short-circuit and leave the points row with its old figure.
    SetActiveIfChanged(costGroup, money || points);
    // What the item adds each month once completed, and the share of the pool it holds.
    const bool effectA = SetPlainRow(effectRowA, entry->GetItemResourceUpkeep(player), false);
    const bool effectB = SetPlainRow(effectRowB, entry->GetItemPrimaryUpkeep(player), false);
    const bool pool = SetHaveNeedRow(poolRow, entry->GetBudgetCost(player), BudgetModule::FreeOf(player), false);
    SetActiveIfChanged(effectGroup, effectA || effectB || pool);
    // The lists must be resized before the loops below index them. Without a prefab they aren't
    // brought to the needed length, which is why both loops also test relationIconPrefab.
    prerequisiteIcons = SizeRelationIcons(prerequisiteIcons, static_cast<int32_t>(entry->prerequisites.size()), false);
    linkedIcons = SizeRelationIcons(linkedIcons, static_cast<int32_t>(entry->exclusives.size()), true);
    for (size_t i = 0; i < entry->prerequisites.size() && relationIconPrefab != nullptr; ++i)
    {
        ItemRelationIcon* relation = (*prerequisiteIcons)[static_cast<int32_t>(i)];
        relation->Bind(entry->prerequisites[i]);
        // Only prerequisites carry the not-completed mark. The icons of exclusives are reused
        // between binds as well, so theirs is cleared explicitly.
        relation->SetNotCompleted(!entry->prerequisites[i]->IsCompleted());
    }
    for (size_t i = 0; i < entry->exclusives.size() && relationIconPrefab != nullptr; ++i)
    {
        ItemRelationIcon* relation = (*linkedIcons)[static_cast<int32_t>(i)];
        relation->Bind(entry->exclusives[i]);
        relation->SetNotCompleted(false);
    }
    // Called after the icon lists are sized, since the container stays open when there are either
    // stage points or icons.
    ShowRelations(SetHaveNeedRow(stagePointsRow, entry->GetRequirement(), ValueOf(player->GetKind1Module()), false));
    // A plain row shows only the need, so the 0 passed as what the player has is not used.
    SetActiveIfChanged(durationGroup, SetHaveNeedRow(durationRow, entry->GetDuration(), 0, true));
    const ItemNode* definition = entry->GetDefinition();
    SetActiveIfChanged(definitionMarker, definition != nullptr && definition->flag);
    if (definition != nullptr)
        ApplyIndent(definition->level);
    SetActiveIfChanged(detailObject, !compact && !entry->dependents.empty());
    // A fresh bind starts expanded; its objects say so too, whatever the last entry left them showing.
    expanded = true;
    ShowExpandedObjects();
    RebuildActionRows(entry->GetEffects(), true);
    displayType = -1;
    // Applies the state on top of the rows set above. Since expanded was just set to true, a
    // non-compact card that isn't of type 2 is now collapsed through SetExpanded(false), which
    // also hides its nested views; a completed one stays open.
    Refresh();
}

void ItemEntryView::BindDefinition(ItemNode* definition)
{
    if (definition == nullptr)
        return;
    // Must come before the action rows are rebuilt: RebuildActionRows reads entry, and an earlier
    // one would put its description on this card. With entry null, a click on the card does
    // nothing either.
    Unbind();
    // Unlike Bind, this goes on without a player; the amounts the player has are then taken as 0.
    Nation* player = GetSessionPlayerNation();
    if (nameText != nullptr)
        nameText->set_text(definition->key);
    ShowIcon(VantoEngine::TryCast<VantoEngine::Sprite>(definition->iconObject));
    const bool money = SetHaveNeedRow(moneyRow, definition->fixedResourceCost, MoneyOf(player), false);
    const bool points = SetHaveNeedRow(actionPointRow, definition->fixedPrimaryCost,
                                       player != nullptr ? ValueOf(player->GetPrimaryModule()) : 0, false);
    SetActiveIfChanged(costGroup, money || points);
    const bool effectA = SetPlainRow(effectRowA, definition->resourceUpkeep, false);
    const bool effectB = SetPlainRow(effectRowB, definition->primaryUpkeep, false);
    const bool pool = SetHaveNeedRow(poolRow, static_cast<int32_t>(definition->budgetCost),
                                     player != nullptr ? BudgetModule::FreeOf(player) : 0, false);
    SetActiveIfChanged(effectGroup, effectA || effectB || pool);
    SetActiveIfChanged(durationGroup, SetHaveNeedRow(durationRow, definition->duration, 0, true));
    const auto count = [](const scriptrt::List<scriptrt::String*>* keys)
    { return keys != nullptr ? keys->Count() : 0; };
    // The definition names its relations by key only, so the lists are sized by the number of keys
    // and no entry is looked up.
    prerequisiteIcons = SizeRelationIcons(prerequisiteIcons, count(definition->prerequisiteKeys), false);
    linkedIcons = SizeRelationIcons(linkedIcons, count(definition->exclusiveKeys), true);
    // Placeholders: an icon kept from an earlier entry shows, names and opens nothing of it.
    for (scriptrt::List<ItemRelationIcon*>* icons : {prerequisiteIcons, linkedIcons})
        for (int32_t i = 0; i < icons->Count(); ++i)
        {
            (*icons)[i]->Bind(nullptr);
            (*icons)[i]->SetNotCompleted(false);
        }
    ShowRelations(SetHaveNeedRow(stagePointsRow, definition->requirement,
                                 player != nullptr ? ValueOf(player->GetKind1Module()) : 0, false));
    SetActiveIfChanged(definitionMarker, definition->flag);
    RebuildActionRows(definition->actions, false);
    SetActiveIfChanged(detailObject, false);
    expanded = true;
    ShowExpandedObjects();
    // Called directly because there is no entry for Refresh to work on. With entry null it hides
    // the marker left by an earlier bind.
    RefreshRevokeMarker();
}

void ItemEntryView::ApplyIndent(int32_t level)
{
    if (indentLayout == nullptr)
        return;
    // A fresh offset: the group lays its rows out again only when its padding is replaced.
    VantoEngine::RectOffset* old = indentLayout->get_padding();
    // The other three sides are copied from the old padding, so only the left one follows the
    // level. With an indentStep of 20, for example, level 2 gives 40 on the left.
    VantoEngine::RectOffset* padding = VantoEngine::RectOffset::New();
    if (old != nullptr)
    {
        padding->set_right(old->get_right());
        padding->set_top(old->get_top());
        padding->set_bottom(old->get_bottom());
    }
    padding->set_left(indentStep * level);
    // Padding that already has the right indent is left alone, which spares the group a new layout
    // on a repeated bind.
    if (old == nullptr || old->get_left() != padding->get_left())
        indentLayout->set_padding(padding);
}

void ItemEntryView::SetExpanded(bool flag)
{
    // Opening and closing are not symmetrical. With A holding B and B holding C, closing A hides B
    // and closes it too, which hides C. Opening A again shows B alone, and C stays hidden until B
    // is opened.
    for (int32_t i = 0; nestedViews != nullptr && i < nestedViews->Count(); ++i)
        if (ItemEntryView* nested = (*nestedViews)[i]; VantoEngine::IsAlive(nested))
        {
            SetActiveIfChanged(nested->get_gameObject(), flag);
            if (!flag)
                nested->SetExpanded(false);
        }
    expanded = flag;
    ShowExpandedObjects();
}

void ItemEntryView::ShowExpandedObjects()
{
    SetActiveIfChanged(expandedObject, expanded);
    SetActiveIfChanged(collapsedObject, !expanded);
}

void ItemEntryView::ShowIcon(VantoEngine::Sprite* sprite)
{
    if (icon == nullptr)
        return;
    // Without a sprite the image would draw a white box over the card.
    icon->set_sprite(sprite);
    // Enabled again as soon as a sprite is there, so a card bound first without a picture shows
    // the next one.
    icon->set_enabled(sprite != nullptr);
}

scriptrt::List<ItemRelationIcon*>* ItemEntryView::SizeRelationIcons(scriptrt::List<ItemRelationIcon*>* icons,
                                                                    int32_t count, bool linked)
{
    // The list is created on first use and returned, so the caller has to store the result. It is
    // non-null even without a prefab, which lets BindDefinition loop over both lists unchecked.
    if (icons == nullptr)
        icons = scriptrt::List<ItemRelationIcon*>::New();
    if (relationIconPrefab == nullptr)
        return icons;
    // An icon destroyed with its container by someone else is made again.
    for (int32_t i = icons->Count() - 1; i >= 0; --i)
        if (!VantoEngine::IsAlive((*icons)[i]))
            icons->RemoveAt(i);
    // Surplus icons go from the end, so the indexes still to be visited stay valid. With three
    // icons and a count of 1, those at 2 and 1 are destroyed and the one at 0 is kept.
    for (int32_t i = icons->Count() - 1; i >= count; --i)
    {
        VantoEngine::Object::Destroy((*icons)[i]->get_gameObject());
        icons->RemoveAt(i);
    }
    VantoEngine::Transform* under = relationContainer != nullptr ? relationContainer->get_transform() : get_transform();
    while (icons->Count() < count)
    {
        auto* relation = VantoEngine::Object::Instantiate<ItemRelationIcon>(relationIconPrefab);
        relation->get_transform()->SetParent(under);
        // Set after the parent, so the icon ends with a local scale of 1 under its new container.
        relation->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        SetActiveIfChanged(relation->get_gameObject(), true);
        icons->Add(relation);
    }
    // Runs over kept icons as well as new ones, so the whole list carries the mark the caller
    // asked for.
    for (int32_t i = 0; i < icons->Count(); ++i)
        (*icons)[i]->SetLinkMark(linked);
    return icons;
}

void ItemEntryView::ShowRelations(bool stagePoints)
{
    // Either list may still be null here, as ApplyDisplayType can run before a bind has made them.
    const bool icons = (prerequisiteIcons != nullptr && prerequisiteIcons->Count() > 0) ||
                       (linkedIcons != nullptr && linkedIcons->Count() > 0);
    SetActiveIfChanged(relationContainer, stagePoints || icons);
}

void ItemEntryView::RebuildActionRows(scriptrt::List<NationActionDefinition*>* actions, bool initialise)
{
    // Without a prefab no row can be made, and the list may remain null; GetShownActionRowCount
    // allows for that.
    if (actionRowPrefab == nullptr)
        return;
    if (actionRows == nullptr)
        actionRows = scriptrt::List<ItemActionRow*>::New();
    // The rows are pooled for the card's life: a tree binds many cards at once, and making and
    // destroying row objects on every bind would cost more than all the rest of it.
    for (int32_t i = actionRows->Count() - 1; i >= 0; --i)
        if (!VantoEngine::IsAlive((*actionRows)[i]))
            actionRows->RemoveAt(i);
    int32_t used = 0;
    // Hands out the next row of the pool and makes one only when the pool is used up. A reused row
    // is first reset to the prefab, so nothing of its last action shows through.
    const auto take = [this, &used]
    {
        ItemActionRow* row = nullptr;
        if (used < actionRows->Count())
        {
            row = (*actionRows)[used];
            row->ResetTo(*actionRowPrefab);
        }
        else
        {
            row = VantoEngine::Object::Instantiate<ItemActionRow>(actionRowPrefab);
            row->get_transform()->SetParent(actionParent != nullptr ? actionParent : get_transform());
            row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            actionRows->Add(row);
        }
        ++used;
        SetActiveIfChanged(row->get_gameObject(), true);
        return row;
    };
    // A scan ahead of the rows: when the actions are all hidden, none takes a row and the plain
    // description row below is used instead.
    bool anyShown = false;
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
        anyShown = anyShown || !ItemActionRow::IsHidden((*actions)[i]);
    if (anyShown)
        for (int32_t i = 0; i < actions->Count(); ++i)
        {
            // Every action takes a row, hidden ones too, and a row whose Set reports nothing to
            // show is switched off. With initialise false the rows stay visible but unfilled, as
            // placeholders.
            ItemActionRow* row = take();
            if (initialise && !row->Set((*actions)[i], entry, 0, false, 0, 1))
                SetActiveIfChanged(row->get_gameObject(), false);
        }
    if (used == 0)
    {
        // A card has at least one action row. For a bound entry it carries the description; for a
        // definition it stays as the prefab has it.
        ItemActionRow* row = take();
        if (entry != nullptr)
            row->SetPlain(entry->GetDescription(), scriptrt::StringNew(""));
    }
    // Rows beyond those used are hidden and kept. With five pooled rows and two actions, rows 2 to
    // 4 are switched off and wait for a later bind.
    for (int32_t i = used; i < actionRows->Count(); ++i)
        SetActiveIfChanged((*actionRows)[i]->get_gameObject(), false);
}

int32_t ItemEntryView::GetShownActionRowCount() const
{
    int32_t shown = 0;
    // Counts a row by its own active flag, so rows under a hidden card still count as shown.
    for (int32_t i = 0; actionRows != nullptr && i < actionRows->Count(); ++i)
        shown += (*actionRows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    return shown;
}

void ItemEntryView::Follow(NationItemEntry* shown)
{
    // Unbind works on the current entry, so it must run before entry is replaced; afterwards the
    // handler on the old one could no longer be found. The new entry must not be null, as it is
    // used straight away.
    if (entry != shown)
        Unbind();
    entry = shown;
    entry->AddChangedHandler(&OnEntryChanged, this);
}

void ItemEntryView::Unbind()
{
    // The function and context must be the same pair that Follow registered. Calling this with no
    // entry does nothing.
    if (entry != nullptr)
        entry->RemoveChangedHandler(&OnEntryChanged, this);
    entry = nullptr;
}

void ItemEntryView::OnDestroy()
{
    Unbind();
}

void ItemEntryView::OnEntryChanged(NationItemEntry* changed, void* context)
{
    // The handler is static, so the view comes in as the context. An entry can report a change
    // after the view was destroyed, hence the test before the view is used.
    auto* view = static_cast<ItemEntryView*>(context);
    // A card destroyed before it ever woke gets no destroy message: it lets go of the entry here.
    if (!VantoEngine::IsAlive(view))
    {
        changed->RemoveChangedHandler(&OnEntryChanged, context);
        return;
    }
    // A notice from an entry other than the one shown is ignored, so it can't repaint the card.
    if (changed == view->entry)
        view->Refresh();
}

void ItemEntryView::Refresh()
{
    // The display type is asked of the entry anew each time and not derived from the change. The
    // call is virtual: a button or card applies the state in its own way.
    if (entry != nullptr)
        ApplyDisplayType(entry->GetDisplayType());
}

void ItemEntryView::ApplyDisplayType(int32_t type)
{
    displayType = type;
    if (background != nullptr)
        background->set_color(BackgroundOf(type));
    Nation* player = GetSessionPlayerNation();
    // Needed only for the preparation days of an item that isn't running, completed or reverted;
    // without a player or module that row is left as it is.
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    ItemOrder* job = entry != nullptr ? entry->GetOperation() : nullptr;
    if (entry != nullptr)
    {
        // For types 1 and 3 the days left are what counts, so costs, effects, stage points and
        // relations are hidden. The days row is forced, and reads 0 when there is no job.
        if (type == 1 || type == 3)
        {
            SetActiveIfChanged(costGroup, false);
            SetActiveIfChanged(effectGroup, false);
            SetRowShown(stagePointsRow, false);
            ShowRelations(false);
            SetActiveIfChanged(durationGroup, true);
            SetPlainRow(durationRow, job != nullptr ? job->GetDaysLeft() : 0, true);
        }
        else if (type == 2)
        {
            SetActiveIfChanged(costGroup, false);
            SetActiveIfChanged(durationGroup, false);
            // A completed item shows what it added when it completed, not what it would add now.
            const bool effectA = SetPlainRow(effectRowA, entry->GetAppliedResourceUpkeep(), false);
            const bool effectB = SetPlainRow(effectRowB, entry->GetAppliedPrimaryUpkeep(), false);
            // Shown as a plain number: the completed item already holds this share, so there is
            // nothing to compare it with. Without a player there is no pool figure.
            const bool pool = player != nullptr && SetHaveNeedRow(poolRow, entry->GetBudgetCost(player), 0, true);
            SetActiveIfChanged(effectGroup, effectA || effectB || pool);
        }
        else if (items != nullptr)
            SetActiveIfChanged(durationGroup, SetHaveNeedRow(durationRow, items->GetPreparationDays(entry), 0, true));
    }
    if (statusText != nullptr)
        statusText->set_text(TextTable::LookUp(type == 3 ? "item.status.reverted" : "item.status.open"));
    // Only a completed item opens out.
    if (compact)
        SetActiveIfChanged(detailObject, false);
    else if ((type == 2) != expanded)
        SetExpanded(type == 2);
    // Last on purpose of neither row nor group: the marker depends on the entry's own flags and
    // dependents, not on the type passed in.
    RefreshRevokeMarker();
}

void ItemEntryView::RefreshRevokeMarker()
{
    const ItemNode* definition = entry != nullptr ? entry->GetDefinition() : nullptr;
    // Permanence is tested on both the definition and the entry, and either one hides the marker.
    // A dependent that has started hides it too. A missing definition doesn't count as permanent.
    const bool shown = entry != nullptr && entry->IsCompleted() && (definition == nullptr || !definition->permanent) &&
                       !entry->IsPermanent() && !entry->HasStartedDependent();
    SetActiveIfChanged(revokeMarker, shown);
}

void ItemEntryView::OnClick()
{
    Nation* player = GetSessionPlayerNation();
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    // The action is taken on the player's own entry with the shown id, which may be another object
    // than the one on the card. If the player has none, the click ends here and no listener is
    // called.
    NationItemEntry* own =
        items != nullptr && entry != nullptr ? items->FindEntryById(entry->GetIdentifier()) : nullptr;
    if (own == nullptr)
        return;
    // The branches run from revoke to start, started dependents and running, and the first match
    // wins. A completed item that can't be revoked falls through and may open the dependents
    // window further down.
    if (own->IsCompleted() && !own->IsPermanent() && own->CanRevoke(player))
        PopupWindow::ShowChoice(EntryAction<&EntryRevokeOf>(own), nullptr, own->GetDisplayName(),
                                TextTable::LookUp(kRevokeQuestionKey), 0, false, own->GetIcon());
    else if (own->IsAvailable() && own->IsNotStarted() && own->GetOperation() == nullptr)
    {
        // The sum is made in 64 bits because allocationChange can be as low as the smallest 32-bit
        // value, where adding a negative amount would overflow. With a change of -30 and 20 free
        // the result is -10 and the start is refused; with 30 free it is 0 and passes.
        if (allocationChange < 0 && static_cast<int64_t>(allocationChange) + BudgetModule::FreeOf(player) < 0)
        {
            // Refused before any question: the listeners hear of no tap that could not start anything.
            PopupWindow::ShowMessage(nullptr, TextTable::LookUp(kNotEnoughPoolKey), own->GetName(),
                                     kNotEnoughPoolPopupKind, false, nullptr, nullptr);
            return;
        }
        // No free slot gives a message in place of the question, with a negative count shown as 0.
        // Unlike the refusal above this doesn't return, so the listeners still hear of the click.
        // The same holds when CanStart says no, where no popup appears.
        if (items->GetFreeSlots() < 1)
            PopupWindow::ShowMessage(
                nullptr,
                ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(kSlotsFormatKey)),
                                 ScreenText::Chars(ScreenText::Number(std::max(items->GetFreeSlots(), 0))),
                                 ScreenText::Chars(ScreenText::Number(items->GetTotalSlots()))),
                TextTable::LookUp(kSlotsTitleKey), kSlotsPopupKind, false, own->GetIcon(), nullptr);
        else if (own->CanStart(player))
            PopupWindow::ShowChoice(EntryAction<&EntryStartOf>(own), nullptr, own->GetDisplayName(),
                                    TextTable::LookUp(kStartQuestionKey), 0, false, own->GetIcon());
    }
    else if (own->HasStartedDependent())
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* dependents = VantoEngine::IsAlive(panels)
                               ? dynamic_cast<ItemDependentsWindow*>(panels->GetItemDependentsWindow())
                               : nullptr;
        // The window may be missing or of another type, in which case the click shows nothing but
        // still goes on to the listeners.
        if (VantoEngine::IsAlive(dependents))
            dependents->ShowEntry(own);
    }
    else if (own->GetDisplayType() == 1)
    {
        // The job can be null even here, and the message then names 0 days.
        const ItemOrder* job = own->GetOperation();
        PopupWindow::ShowMessage(
            nullptr,
            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(kRunningFormatKey)),
                             ScreenText::Chars(ScreenText::Number(job != nullptr ? job->GetDaysLeft() : 0))),
            TextTable::LookUp(kRunningTitleKey), kRunningPopupKind, false, own->GetIcon(), nullptr);
    }
    // Copied so that a handler may change the registrations while the loop runs. Listeners are
    // told right after a question is opened, before the player has answered it, and they get the
    // player's own entry.
    const std::vector<ClickListener> listeners = clickedListeners;
    for (const ClickListener& listener : listeners)
        listener.handler(own, listener.context);
}

void ItemEntryView::AddClickedHandler(EntryHandler handler, void* context)
{
    // Taking the pair out first keeps each one in the list once, however often it is added.
    RemoveClickedHandler(handler, context);
    clickedListeners.push_back({handler, context});
}

void ItemEntryView::RemoveClickedHandler(EntryHandler handler, void* context)
{
    // Function and context must both match, so one function registered for two contexts can be
    // removed for one of them alone.
    std::erase_if(clickedListeners, [&](const ClickListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

SCRIPTRT_CLASS(ItemEntryView, "Game.dll", "Game", "ItemEntryView", NationComponent)
{
    using Self = ItemEntryView;
    c.AddField("nameText", &Self::nameText);
    c.AddField("icon", &Self::icon);
    c.AddField("moneyRow", &Self::moneyRow);
    c.AddField("actionPointRow", &Self::actionPointRow);
    c.AddField("poolRow", &Self::poolRow);
    c.AddField("effectRowA", &Self::effectRowA);
    c.AddField("effectRowB", &Self::effectRowB);
    c.AddField("durationRow", &Self::durationRow);
    c.AddField("stagePointsRow", &Self::stagePointsRow);
    c.AddField("statusText", &Self::statusText);
    // A value set here lasts only until the next successful Bind, which works it out again from
    // the entry's actions.
    c.AddField("allocationChange", &Self::allocationChange);
    c.AddField("costGroup", &Self::costGroup);
    c.AddField("effectGroup", &Self::effectGroup);
    c.AddField("durationGroup", &Self::durationGroup);
    c.AddField("revokeMarker", &Self::revokeMarker);
    c.AddField("definitionMarker", &Self::definitionMarker);
    c.AddField("detailObject", &Self::detailObject);
    c.AddField("expandedObject", &Self::expandedObject);
    c.AddField("collapsedObject", &Self::collapsedObject);
    c.AddField("compact", &Self::compact);
    c.AddField("indentLayout", &Self::indentLayout);
    c.AddField("background", &Self::background);
    c.AddField("colourOpen", &Self::colourOpen);
    c.AddField("colourDone", &Self::colourDone);
    c.AddField("colourReverted", &Self::colourReverted);
    c.AddField("indentStep", &Self::indentStep);
    c.AddField("actionParent", &Self::actionParent);
    c.AddField("actionRowPrefab", &Self::actionRowPrefab);
    c.AddField("relationContainer", &Self::relationContainer);
    c.AddField("relationIconPrefab", &Self::relationIconPrefab);
    c.AddMethod<&ItemEntryView::OnClick>("OnClick");
    c.AddMethod<&ItemEntryView::ToggleExpanded>("ToggleExpanded");
    c.AddMethod<&ItemEntryView::OnDestroy>("OnDestroy");
}
} // namespace Game
