#pragma once

// The item tree window's bar of job slots: one slot widget per slot the player's item module grants,
// the running jobs that take a slot in list order in the first ones, empty slots after them. A slot
// shows its job's icon, name and the share still to run, brings the tree to its item, opens the item's
// request window (where the job is cancelled with the model's refund) or cancels it at once. Widgets
// are made on demand and only hidden, never destroyed. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemOrder;
class ItemRegistryEntry;
class Nation;
class NationItemModule;

class ItemJobSlot : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemJobSlot)
public:
    // Scene data.
    VantoEngine::GameObject* emptyObject = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Image* progressFill = nullptr; // filled by the share still to run
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::GameObject* filledObject = nullptr;
    // State.
    ItemOrder* job = nullptr;
    ItemRegistryEntry* slottedEntry = nullptr;

    // Null empties the slot; a job fills it (the slotted entry kept while the item stays the same).
    void Set(ItemOrder* shown);
    // Empty once the job has left its running phase or closed; else the fill is the share still to run.
    void UpdateProgress();
    void OnClickFocus();
    void OnClickDetails();
    void OnClickCancel();

    ItemOrder* GetJob() const { return job; }
};

class ItemJobSlotBar : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemJobSlotBar)
public:
    // Scene data.
    ItemJobSlot* slotPrefab = nullptr;
    // State.
    Nation* nation = nullptr;
    NationItemModule* module = nullptr;
    scriptrt::List<ItemJobSlot*>* slots = nullptr;

    void Construct();
    void Start();
    // The slots made up to the module's count, the eligible running jobs in them, the rest empty and
    // the widgets beyond the count hidden.
    void Refresh();
    void AddSlot();
    // A running job that takes a slot, or one of the level kinds 10 to 12.
    static bool IsEligible(const ItemOrder* job);

    int32_t GetSlotWidgetCount() const { return slots != nullptr ? slots->Count() : 0; }
    ItemJobSlot* GetSlot(int32_t index) const { return (*slots)[index]; }

private:
    void ReadPlayer();
};
} // namespace Game
