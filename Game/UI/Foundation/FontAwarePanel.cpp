/*
 * Hands the panel's own transform to the shared font routine on waking, and registers Awake by
 * name for the engine.
 */
#include "Game/UI/Foundation/FontAwarePanel.h"

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
void FontAwarePanel::Awake()
{
    NationComponent::ApplySessionFont(get_transform(), false);
}

SCRIPTRT_CLASS(FontAwarePanel, "Game.dll", "Game", "FontAwarePanel", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&FontAwarePanel::Awake>("Awake");
}
} // namespace Game
