#pragma once

// The session's entry manager: a list of entries, each with a name, a description format and its
// arguments, five numbers (first, second, count, fourth, fifth, in that stored order), a flag and
// sub-items; selecting an entry makes it the manager's selected one and tells its listeners. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
// One line under an entry.
class ManagerSubItem : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagerSubItem)
public:
    static ManagerSubItem* New(const char* text, int32_t value);

    scriptrt::String* text = nullptr;
    int32_t value = 0;
};

class ManagerEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagerEntry)
public:
    static ManagerEntry* New(const char* name);

    scriptrt::String* name = nullptr;
    scriptrt::String* descriptionFormat = nullptr;
    scriptrt::List<scriptrt::ManagedObject*>* arguments = nullptr;
    int32_t first = 0;
    int32_t second = 0;
    int32_t count = 0;
    int32_t fourth = 0;
    int32_t fifth = 0;
    bool flag = false;
    scriptrt::List<ManagerSubItem*>* subItems = nullptr;
};

class EntryManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EntryManager)
public:
    // Scene data.
    scriptrt::List<ManagerEntry*>* entries = nullptr;
    // State.
    ManagerEntry* selected = nullptr;
    CallbackList<ManagerEntry*> Selected;

    void Construct();
    // The entry becomes the selected one (none for an entry not in the list); listeners hear it.
    void Select(ManagerEntry* entry);

    ManagerEntry* GetSelected() const { return selected; }
    scriptrt::List<ManagerEntry*>* GetEntries() const { return entries; }
};
} // namespace Game
