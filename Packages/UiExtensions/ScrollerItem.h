#pragma once

// One item of a snapping list: the text label among its children, taken when the item is marked, is
// what the list answers when the item rests on its centre mark.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace UiExtensions
{
class ScrollerItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScrollerItem)
public:
    // Scene data: the item's label (the first text below the item when not set).
    VantoEngine::UI::Text* label = nullptr;

    // The item's text; empty without a label.
    scriptrt::String* GetText();
};
} // namespace UiExtensions
