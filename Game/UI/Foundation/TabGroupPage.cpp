/*
 * Keeps a page's flag and its two objects in step: content gets the selected value, alternative
 * its opposite, and a missing object is skipped. Awake goes through the same SetSelected, so they
 * agree from the start.
 */
#include "Game/UI/Foundation/TabGroupPage.h"

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void TabGroupPage::SetSelected(bool value)
{
    selected = value;
    if (VantoEngine::IsAlive(content))
        NationComponent::SetActiveIfChanged(content, value);
    if (VantoEngine::IsAlive(alternative))
        NationComponent::SetActiveIfChanged(alternative, !value);
}

SCRIPTRT_CLASS(TabGroupPage, "Game.dll", "Game", "TabGroupPage", VantoEngine::NovaBehaviour)
{
    c.AddField("content", &TabGroupPage::content);
    c.AddField("alternative", &TabGroupPage::alternative);
    c.AddMethod<&TabGroupPage::Awake>("Awake");
}
} // namespace Game
