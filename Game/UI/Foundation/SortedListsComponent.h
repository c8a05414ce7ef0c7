#pragma once

// A main list of nation-bound entries and a short pick list drawn from it: at start every entry of the
// main list refreshes its texts, then the entries named by the three pick names (the first entry of
// each name, in the order of the names) are appended to the pick list. A name no entry has adds
// nothing. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class NationComponent;

class SortedListsComponent : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SortedListsComponent)
public:
    // The names of the entries' objects that make the pick list.
    static constexpr const char* kPickNames[3] = {"Top", "Middle", "Bottom"};
    static constexpr const char* kDefaultCaption = "-";

    // Scene data.
    scriptrt::List<NationComponent*>* mainList = nullptr;
    scriptrt::List<NationComponent*>* pickList = nullptr;
    scriptrt::String* caption = nullptr;
    int32_t counter = 2;

    void Construct();
    void Start();
    // The first entry of the main list whose object has the name; none when no entry has it.
    NationComponent* FindByName(const char* name) const;
};
} // namespace Game
