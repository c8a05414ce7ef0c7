/*
 * Keeps items and flags as two parallel sequences that grow together in AddItem, so one index
 * addresses both. GetCount and GetFlag read them; selecting a filter only stores its index and
 * key.
 */
#include "Game/UI/Foundation/PickList.h"

#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void PickList::AddItem(scriptrt::ManagedObject* item, int32_t flag)
{
    if (items == nullptr)
        items = scriptrt::List<scriptrt::ManagedObject*>::New();
    items->Add(item);
    flags.push_back(flag);
}

void PickList::SelectFilter(int32_t index, scriptrt::String* key)
{
    filterIndex = index;
    filterKey = key;
}

void PickList::Show()
{
    get_gameObject()->SetActive(true);
}

int32_t PickList::GetCount() const
{
    return items != nullptr ? items->Count() : 0;
}

int32_t PickList::GetFlag(int32_t index) const
{
    // With two flags, indexes 0 and 1 pass, while 2 and -1 both give -1.
    return index >= 0 && static_cast<size_t>(index) < flags.size() ? flags[static_cast<size_t>(index)] : -1;
}

SCRIPTRT_CLASS(PickList, "Game.dll", "Game", "PickList", VantoEngine::NovaBehaviour)
{
    c.AddField("items", &PickList::items);
}
} // namespace Game
