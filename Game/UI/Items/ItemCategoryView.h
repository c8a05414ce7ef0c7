#pragma once

// One item category as a view of the category list: its title, its icon name and a row per node shown, in
// the order the category fills it (a node's children follow it only while the node is open). Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ItemCategoryList;
class ItemNode;

class ItemCategoryView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemCategoryView)
public:
    // Scene data.
    VantoEngine::UI::Text* titleText = nullptr;
    // State.
    ItemCategoryList* owner = nullptr;
    scriptrt::String* iconName = nullptr;
    scriptrt::List<ItemNode*>* rows = nullptr;

    // Rows emptied, the title cleared.
    void Initialise();
    void SetTitle(scriptrt::String* title);
    void SetIcon(scriptrt::String* name) { iconName = name; }
    void AddRow(ItemNode* node);
};
} // namespace Game
