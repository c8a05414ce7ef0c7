#pragma once

// One tab of the category menu: its icon, name and tooltip lines, the content objects of its items
// (made at start, kept hidden), and a behaviour enabled only while it is the selected tab.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Behaviour;
class GameObject;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class CategoryMenu;

class CategoryTabButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(CategoryTabButton)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr; // beside the icon: the tab's name (optional)
    VantoEngine::Behaviour* selection = nullptr;
    // Given by the menu.
    scriptrt::String* tabName = nullptr;
    CategoryMenu* menu = nullptr;
    int32_t index = 0;
    scriptrt::List<VantoEngine::GameObject*>* contentObjects = nullptr;
    scriptrt::String* tutorialId = nullptr;

    void Construct();
    void OnClick();
    void RefreshSelection();
    // The tooltip as its lines (a separator token between two lines stands for a separator).
    void SetTooltip(scriptrt::String* text);
    void RequestTutorial();
    bool FillTooltip() override;

private:
    scriptrt::TypedArray<scriptrt::String*>* tooltipLines = nullptr;
};
} // namespace Game
