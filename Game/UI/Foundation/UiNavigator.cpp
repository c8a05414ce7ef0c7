/*
 * Publishes the current navigator in a static pointer and opens registered entries by id.
 * AddEntries appends to the list, and GoTo relies on Find to search it in order. Destroyed entries
 * stay in the list and are passed over by the search.
 */
#include "Game/UI/Foundation/UiNavigator.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
UiNavigator* UiNavigator::s_Instance = nullptr;

UiNavigator* UiNavigator::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void UiNavigator::Awake()
{
    s_Instance = this;
    if (entries == nullptr)
        entries = scriptrt::List<NavigationEntry*>::New();
}

void UiNavigator::OnDestroy()
{
    // A later navigator may have taken the pointer over, and the end of an older one must not
    // clear it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void UiNavigator::AddEntries(scriptrt::TypedArray<NavigationEntry*>* added)
{
    // Entries may arrive before Awake, whose own null check then keeps the list made here.
    if (entries == nullptr)
        entries = scriptrt::List<NavigationEntry*>::New();
    for (size_t i = 0; added != nullptr && i < added->Length(); ++i)
        entries->Add((*added)[i]);
}

void UiNavigator::GoTo(int32_t id)
{
    if (NavigationEntry* entry = Find(id))
        entry->Open();
}

NavigationEntry* UiNavigator::Find(int32_t id) const
{
    // Of two entries with the same id the one added first answers, until it is destroyed.
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
        if (NavigationEntry* entry = (*entries)[i]; VantoEngine::IsAlive(entry) && entry->id == id)
            return entry;
    return nullptr;
}

SCRIPTRT_CLASS(NavigationEntry, "Game.dll", "Game", "NavigationEntry", ScreenLink)
{
    c.AddField("id", &NavigationEntry::id);
}

SCRIPTRT_CLASS(UiNavigator, "Game.dll", "Game", "UiNavigator", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&UiNavigator::Awake>("Awake");
    c.AddMethod<&UiNavigator::OnDestroy>("OnDestroy");
}
} // namespace Game
