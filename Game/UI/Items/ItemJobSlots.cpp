/*
 * Shows the player nation's running item jobs as a row of slot widgets. The bar's Refresh finds
 * the nation's item module, creates widgets up to its slot total, hands each eligible order to the
 * next widget and empties or hides the rest. A slot keeps a pointer to its order, draws it, and
 * passes clicks on to the tree window, the request window or the module that cancels the order.
 * Start only reads the player; widgets appear with the first Refresh that finds a module.
 */
#include "Game/UI/Items/ItemJobSlots.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Null counts as not running, so callers can pass an empty slot's job.
bool SlotIsRunning(const ItemOrder* job)
{
    return job != nullptr && job->GetState() == ItemOrderState::Preparing;
}
} // namespace

void ItemJobSlot::Set(ItemOrder* shown)
{
    // A null order is the way to empty a slot; UpdateProgress, OnClickCancel and the bar all use
    // it.
    if (shown == nullptr || shown->entry == nullptr)
    {
        job = nullptr;
        slottedEntry = nullptr;
        SetActiveIfChanged(filledObject, false);
        SetActiveIfChanged(emptyObject, true);
        // Returning here also ends the mutual call: UpdateProgress calls Set(nullptr), which must
        // not reach UpdateProgress again.
        return;
    }
    ItemRegistryEntry* entry = shown->entry;
    const bool sameItem = slottedEntry != nullptr && scriptrt::StringEquals(slottedEntry->GetName(), entry->GetName());
    // Items are compared by name, so another entry object with an equal name keeps the stored one.
    // An entry that uses no job slot is stored as null, and the name text below then falls back to
    // the order's own entry.
    if (!sameItem)
        slottedEntry = entry->UsesJobSlot() ? entry : nullptr;
    SetActiveIfChanged(filledObject, true);
    SetActiveIfChanged(emptyObject, false);
    job = shown;
    if (iconImage != nullptr)
    {
        // An entry without an icon shows none rather than an empty white box.
        VantoEngine::Sprite* icon = entry->GetIcon();
        iconImage->set_sprite(icon);
        iconImage->set_enabled(icon != nullptr);
    }
    if (nameText != nullptr)
        nameText->set_text(slottedEntry != nullptr ? slottedEntry->GetDisplayName() : entry->GetDisplayName());
    // Empties the slot again at once if the order is discarded or not in the Preparing state, so
    // job may be null after Set.
    UpdateProgress();
}

void ItemJobSlot::UpdateProgress()
{
    if (!SlotIsRunning(job) || job->discarded)
    {
        Set(nullptr);
        return;
    }
    // The order tells the share of its phase still to run: the fill empties as the job advances.
    if (progressFill != nullptr)
        progressFill->set_fillAmount(job->GetProgress());
}

void ItemJobSlot::OnClickFocus()
{
    // Stricter than OnClickDetails: a level change that uses no job slot can open its details but
    // gets no focus in the tree.
    if (job == nullptr || job->entry == nullptr || !job->entry->UsesJobSlot())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    auto* tree =
        VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<ItemTreeWindow>(panels->GetItemMapWindow()) : nullptr;
    const ItemNode* definition = job->entry->GetDefinition();
    if (VantoEngine::IsAlive(tree) && definition != nullptr)
        tree->FocusOnKey(definition->key);
}

void ItemJobSlot::OnClickDetails()
{
    if (job == nullptr || job->entry == nullptr)
        return;
    ItemRegistryEntry* entry = job->entry;
    // The same two kinds of entry that IsEligible lets into the bar.
    if (!entry->UsesJobSlot() && !entry->IsLevelChange())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = VantoEngine::IsAlive(panels)
                       ? VantoEngine::TryCast<ItemRequestWindow>(panels->GetItemRequestWindow())
                       : nullptr;
    if (!VantoEngine::IsAlive(window))
        return;
    // The running job offered for cancelling: the window shows the model's refund and cancels on confirm.
    Nation* target = entry->UsesJobSlot() ? nullptr : job->targetNation;
    window->ShowRequest(ItemRequest::New(job->nation, target, entry, nullptr, true, ItemRequest::Action::CancelOrder));
}

void ItemJobSlot::OnClickCancel()
{
    if (job == nullptr || job->nation == nullptr)
        return;
    // The module comes from the order's own nation, so the slot needs no link back to the bar.
    if (NationItemModule* items = NationItemModule::Of(job->nation->GetItemModule()))
        items->CancelOrder(job->entry, job->targetNation);
    // Must follow the cancel call, which still reads the job; it empties the slot without waiting
    // for the next Refresh.
    Set(nullptr);
}

void ItemJobSlotBar::Construct()
{
    slots = scriptrt::List<ItemJobSlot*>::New();
}

void ItemJobSlotBar::Start()
{
    ReadPlayer();
}

void ItemJobSlotBar::ReadPlayer()
{
    const GameSession* session = GameSession::GetCurrent();
    nation = session != nullptr ? session->GetPlayerNation() : nullptr;
    // Stays null without a session, a player nation or an item module, and Refresh then leaves the
    // widgets as they are.
    module = nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
}

bool ItemJobSlotBar::IsEligible(const ItemOrder* job)
{
    return SlotIsRunning(job) && job->entry != nullptr && (job->entry->UsesJobSlot() || job->entry->IsLevelChange());
}

void ItemJobSlotBar::AddSlot()
{
    if (slotPrefab == nullptr)
        return;
    auto* slot = VantoEngine::Object::Instantiate<ItemJobSlot>(slotPrefab, get_transform());
    slot->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    // Put into its empty state before it is activated and joins the list.
    slot->Set(nullptr);
    slot->get_gameObject()->SetActive(true);
    slots->Add(slot);
}

void ItemJobSlotBar::Refresh()
{
    // The player's nation may have changed since (another nation taken, a game loaded).
    const GameSession* session = GameSession::GetCurrent();
    // Without a current session, a nation that is still alive is kept.
    if (!Nation::IsAlive(nation) || (session != nullptr && session->GetPlayerNation() != nation))
        ReadPlayer();
    if (module == nullptr)
        return;
    const int32_t count = module->GetTotalSlots();
    while (slots->Count() < count)
    {
        // AddSlot may add nothing; comparing the counts keeps this loop from running forever.
        const int32_t before = slots->Count();
        AddSlot();
        if (slots->Count() == before)
            break; // no prefab: the jobs beyond the widgets are counted, not shown
    }
    int32_t filled = 0;
    for (ItemOrder* job : module->orders)
    {
        if (!IsEligible(job))
            continue;
        if (filled < slots->Count())
            (*slots)[filled]->Set(job);
        // Counts past the widgets too: with two widgets and three eligible jobs it ends at 3, and
        // the third job is simply not drawn.
        ++filled;
    }
    for (int32_t k = 0; k < slots->Count(); ++k)
    {
        ItemJobSlot* slot = (*slots)[k];
        // Widgets are never removed. If the total drops from 4 to 3, the widget at index 3 is
        // hidden and shown again once the total is back at 4.
        if (k >= count)
        {
            NationComponent::SetActiveIfChanged(slot->get_gameObject(), false);
            continue;
        }
        NationComponent::SetActiveIfChanged(slot->get_gameObject(), true);
        // With three slots and one job, index 0 updates its progress while 1 and 2 are emptied,
        // which drops orders they showed earlier.
        if (k >= filled)
            slot->Set(nullptr);
        else
            slot->UpdateProgress();
    }
}

SCRIPTRT_CLASS(ItemJobSlot, "Game.dll", "Game", "ItemJobSlot", NationComponent)
{
    using Self = ItemJobSlot;
    c.AddField("emptyObject", &Self::emptyObject);
    c.AddField("nameText", &Self::nameText);
    c.AddField("progressFill", &Self::progressFill);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("filledObject", &Self::filledObject);
    c.AddMethod<&Self::OnClickFocus>("OnClickFocus");
    c.AddMethod<&Self::OnClickDetails>("OnClickDetails");
    c.AddMethod<&Self::OnClickCancel>("OnClickCancel");
}

SCRIPTRT_CLASS(ItemJobSlotBar, "Game.dll", "Game", "ItemJobSlotBar", VantoEngine::NovaBehaviour)
{
    using Self = ItemJobSlotBar;
    c.AddField("slotPrefab", &Self::slotPrefab);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game
