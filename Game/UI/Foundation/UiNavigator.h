#pragma once

// Brings a place of the UI into view by a number: a navigation entry is a screen link with an id, so
// going to it selects its category tab and item or shows its window. Entries come from the screens
// that hold them (the category window registers those inside its contents). The last navigator awake
// is the instance.

#include <cstdint>

#include "Game/UI/Foundation/ScreenLink.h"

namespace Game
{
// The places code navigates to.
enum NavigationId : int32_t
{
    kNavigateToProvinceList = 1, // the player's province list in the category window
};

class NavigationEntry : public ScreenLink
{
    SCRIPTRT_MANAGED_CLASS(NavigationEntry)
public:
    // Scene data.
    int32_t id = 0;
};

class UiNavigator : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(UiNavigator)
public:
    // Null when absent.
    static UiNavigator* GetInstance();

    void Awake();
    void OnDestroy();
    void AddEntries(scriptrt::TypedArray<NavigationEntry*>* added);
    // The first live entry with the id opens; nothing without one.
    void GoTo(int32_t id);
    // The first live entry with the id; none before its screen registered it.
    NavigationEntry* Find(int32_t id) const;
    int32_t GetEntryCount() const { return entries != nullptr ? entries->Count() : 0; }

private:
    scriptrt::List<NavigationEntry*>* entries = nullptr;
    static UiNavigator* s_Instance;
};
} // namespace Game
