#pragma once

// One tab of the item tree window: its label from the tree, its toggle in the window's tab
// group, and the page it shows (a tree layout). Selecting it opens its tree in the window and sizes the
// window's content to its page. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class RectTransform;
namespace UI
{
class Text;
class Toggle;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemCategory;
class ItemTreeLayout;
class ItemTreeWindow;
class StageCardList;

class ItemTreeCategoryTab : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeCategoryTab)
public:
    // Scene data.
    VantoEngine::UI::Text* labelText = nullptr;
    VantoEngine::UI::Toggle* toggle = nullptr;
    // State.
    VantoEngine::RectTransform* windowContent = nullptr;
    VantoEngine::RectTransform* pageRect = nullptr;
    ItemCategory* definition = nullptr;
    VantoEngine::GameObject* pageObject = nullptr;
    ItemTreeLayout* layout = nullptr;
    ItemTreeWindow* window = nullptr;
    StageCardList* overviewPage = nullptr; // the overview tab's page of stage cards

    void Awake();
    // Nothing when either is null; else both kept, the label the tree's name.
    void Set(ItemCategory* tree, VantoEngine::GameObject* page);
    void SetTexts(scriptrt::String* text);
    // Selected: the window opens the tab's tree (the overview's tab: no tree); the page shown exactly while
    // selected, the content sized to it.
    void SetSelected(bool selected);
    // The toggle's value listener: switched on by a tap, the window selects the tab.
    void OnToggleChanged(bool on);

    ItemTreeLayout* GetLayout() const { return layout; }
    ItemCategory* GetDefinition() const { return definition; }
};
} // namespace Game
