#pragma once

// The game's sortable list panel in its first form: the listed items and the direction of the last
// sort. The lists of nations and provinces derive from it; their rows and sorting come with their
// screens.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class SortedListPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SortedListPanel)
public:
    // State.
    scriptrt::List<scriptrt::ManagedObject*>* listed = nullptr;
    bool descending = false;

    void Construct();

    void SetDescending(bool value) { descending = value; }
    bool IsDescending() const { return descending; }
    scriptrt::List<scriptrt::ManagedObject*>* GetListed() const { return listed; }
};
} // namespace Game
