/*
 * Keeps one chip per entry of the player's army, held both in a list and in a map by entry that
 * stops a second chip for the same one. Init builds them through Populate and AddChip. Refresh,
 * which also runs when the list is enabled again, first drops the chips whose entry has gone and
 * then calls Populate to add the new ones at the end. The army is looked up on each pass and not
 * stored.
 */
#include "Game/UI/War/WarEffortEntryList.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
const ArmyModule* EntryListArmy(const Nation* nation)
{
    return Nation::IsAlive(nation) ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
}

bool EntryListed(const ArmyModule& army, const ItemRegistryEntry* entry)
{
    // Matched by pointer, so an equal but separate entry does not count.
    const GameList<NationItemEntry*>& entries = army.GetEntries();
    return entry != nullptr && std::find(entries.begin(), entries.end(), entry) != entries.end();
}
} // namespace

void WarEffortEntryList::Init()
{
    // Emptied before Populate, since AddChip skips an entry that is still in the map.
    chipsByEntry.Clear();
    chips.clear();
    Populate();
}

void WarEffortEntryList::OnEnable()
{
    if (initialised)
        Refresh();
}

void WarEffortEntryList::Populate()
{
    const ArmyModule* army = EntryListArmy(playerNation);
    if (army == nullptr)
        return;
    // A copy: a chip's set-up may not change the army's list, but the list is the army's.
    const GameList<NationItemEntry*> entries = army->GetEntries();
    for (NationItemEntry* entry : entries)
        AddChip(entry);
}

void WarEffortEntryList::AddChip(ItemRegistryEntry* entry)
{
    if (entry == nullptr || chipsByEntry.Contains(entry) || !VantoEngine::IsAlive(chipPrefab))
        return;
    auto* chip = VantoEngine::Object::Instantiate(chipPrefab, get_transform(), false);
    chip->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    chip->get_gameObject()->SetActive(true);
    PanelManager* panels = PanelManager::GetInstance();
    chip->Set(entry, panels != nullptr ? panels->GetWarEffortWindow() : nullptr, true);
    chipsByEntry.Set(entry, chip);
    chips.push_back(chip);
}

void WarEffortEntryList::Refresh()
{
    const ArmyModule* army = EntryListArmy(playerNation);
    if (army == nullptr)
        return;
    // From the back, as erasing shifts only later chips: with index 2 of four erased, the old 3
    // moves to 2 and has already been checked.
    for (size_t i = chips.size(); i-- > 0;)
    {
        ItemFocusButton* chip = chips[i];
        ItemRegistryEntry* entry = VantoEngine::IsAlive(chip) ? chip->GetEntry() : nullptr;
        if (entry != nullptr && EntryListed(*army, entry))
            continue;
        // Without this AddChip would refuse the entry if the army lists it again.
        if (entry != nullptr)
            chipsByEntry.Remove(entry);
        chips.erase(chips.begin() + static_cast<std::ptrdiff_t>(i));
        if (VantoEngine::IsAlive(chip))
        {
            chip->get_transform()->SetParent(nullptr, false);
            VantoEngine::Object::Destroy(chip->get_gameObject());
        }
    }
    Populate();
}

SCRIPTRT_CLASS(WarEffortEntryList, "Game.dll", "Game", "WarEffortEntryList", PlayerPanelBase)
{
    c.AddField("chipPrefab", &WarEffortEntryList::chipPrefab);
    c.AddMethod<&WarEffortEntryList::OnEnable>("OnEnable");
}
} // namespace Game
