/*
 * Answers an item's text, looking its label up among the children on first need and keeping it for
 * later calls.
 */
#include "Packages/UiExtensions/ScrollerItem.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace UiExtensions
{
scriptrt::String* ScrollerItem::GetText()
{
    if (!VantoEngine::IsAlive(label))
        label = get_gameObject()->GetComponentInChildren<VantoEngine::UI::Text>(true);
    scriptrt::String* text = VantoEngine::IsAlive(label) ? label->get_text() : nullptr;
    // Callers get a string object in either case, so they need no null check.
    return text != nullptr ? text : scriptrt::StringNew("");
}

SCRIPTRT_CLASS(ScrollerItem, "Game.dll", "UiExtensions", "ScrollerItem", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &ScrollerItem::label);
}
} // namespace UiExtensions
