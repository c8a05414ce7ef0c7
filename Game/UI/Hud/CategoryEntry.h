#pragma once

// The category menu's scene data: one record per tab, each with its items.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class CategoryItemEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CategoryItemEntry)
public:
    VantoEngine::GameObject* contentTemplate = nullptr; // cloned once per item into the window
    VantoEngine::Sprite* icon = nullptr;
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* name = nullptr; // filled at start
};

class CategoryEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CategoryEntry)
public:
    // Empty highlight id and items.
    static CategoryEntry* New();

    VantoEngine::Sprite* icon = nullptr;
    scriptrt::String* name = nullptr; // filled at start
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* tooltip = nullptr; // filled at start
    scriptrt::String* tooltipKey = nullptr;
    bool isDefault = false;                  // the tab a foreign province's tap opens
    scriptrt::String* tutorialId = nullptr;  // requested when the tab is clicked; empty for none
    scriptrt::String* highlightId = nullptr; // under which the tutorial may mark the tab
    scriptrt::List<CategoryItemEntry*>* items = nullptr;
};
} // namespace Game
