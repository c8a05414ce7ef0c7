#pragma once

// One tag filter of the item list as a toggle: on, the list keeps only items carrying its tag (with
// every other filter on); off, the tag is dropped. Its tooltip is the filter's name. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
class Toggle;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemFilterDefinition;
class ItemListView;

class ItemFilterToggle : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemFilterToggle)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Toggle* toggle = nullptr;
    // State.
    scriptrt::String* nameText = nullptr; // already translated
    int32_t tag = 0;
    ItemListView* targetView = nullptr;

    void SetUp() override;
    // Nothing for a null definition.
    void Set(ItemFilterDefinition* definition, ItemListView* view);
    void SetValues(scriptrt::String* nameKey, int32_t filterTag, VantoEngine::Sprite* icon, ItemListView* view);
    void OnToggleChanged(bool on);
    bool FillTooltip() override;
};
} // namespace Game
