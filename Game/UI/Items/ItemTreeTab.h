#pragma once

// A tab of the item tree browser: one tree of the scenario (or none, for the browser's fixed first tab),
// its toggle in the browser's group, and the page that shows while the toggle is on. Its tooltip names
// the tree. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
namespace UI
{
class Image;
class Text;
class Toggle;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemCategory;

class ItemTreeTab : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeTab)
public:
    // The tooltip's name of a tab without a tree.
    static constexpr const char* kDefaultNameKey = "items.browser.firstTab";

    // State: set by the browser.
    ItemCategory* definition = nullptr;
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    scriptrt::String* defaultNameKey = nullptr;
    VantoEngine::UI::Toggle* toggle = nullptr;
    VantoEngine::GameObject* page = nullptr;

    void Construct();
    // The nation-bound set-up, then the toggle on the same object taken when none is set.
    void SetUp() override;
    // Keeps the tree; a tree shows its name on the tab.
    void Set(ItemCategory* tree);
    // The page shows exactly while the toggle is on; a page of rows shown refreshes its top rows.
    void OnToggleChanged(bool on);
    // An empty header and one line: the tree's name, or the default name's text without a tree.
    bool FillTooltip() override;
};
} // namespace Game
