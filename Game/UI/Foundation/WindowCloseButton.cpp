/*
 * Both components look up the window above them once, in SetUp; the button hides it on a click,
 * the other registers itself with it.
 */
#include "Game/UI/Foundation/WindowCloseButton.h"

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
void WindowCloseButton::SetUp()
{
    NationComponent::SetUp();
    window = GetComponentInParent<GameWindowBase>();
}

void WindowCloseButton::OnClick()
{
    // The pointer dates from SetUp, so the window may have been destroyed since.
    if (VantoEngine::IsAlive(window))
        window->Hide();
}

void WindowAttachedComponent::SetUp()
{
    NationComponent::SetUp();
    window = GetComponentInParent<GameWindowBase>();
    if (VantoEngine::IsAlive(window))
        window->SetAttachedComponent(this);
}

SCRIPTRT_CLASS(WindowCloseButton, "Game.dll", "Game", "WindowCloseButton", NationComponent)
{
    c.AddMethod<&WindowCloseButton::OnClick>("OnClick");
}

SCRIPTRT_CLASS(WindowAttachedComponent, "Game.dll", "Game", "WindowAttachedComponent", NationComponent) {}
} // namespace Game
