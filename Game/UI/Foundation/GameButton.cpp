/*
 * Drives a button's visibility and look from a few flags. Show and Hide record the wanted end in
 * hideAfterTween before they start the tween, and OnHidden reads it when a play ends. RefreshState
 * derives the look from the flags and the pointer; setting a flag alone changes nothing on screen
 * until it runs.
 */
#include "Game/UI/Foundation/GameButton.h"

#include "Game/Rules/Map/MapModeController.h"
#include "Packages/WidgetKit/KitBoxCollider.h"
#include "Packages/WidgetKit/KitHoverSource.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
void GameButton::Show()
{
    // Cleared before the tween starts: a show that comes during a hide's reverse play must not end
    // in OnHidden deactivating the object.
    hideAfterTween = false;
    RefreshState();
    if (VantoEngine::IsAlive(showTween))
        showTween->PlayForward();
}

void GameButton::Hide()
{
    hideAfterTween = true;
    if (VantoEngine::IsAlive(showTween))
        showTween->PlayReverse();
    else
        OnHidden();
}

void GameButton::OnHidden()
{
    // The forward play's end calls this too: only a hide deactivates.
    if (hideAfterTween)
        get_gameObject()->SetActive(false);
}

void GameButton::RefreshState()
{
    const bool enabled = IsActive();
    // A destroyed hover source is forgotten here, so the pointer test below is not made on it.
    if (hover != nullptr && !VantoEngine::IsAlive(hover))
        hover = nullptr;
    // Disabled wins over hovered: with available and disabled both true, IsActive is false and the
    // state is 3 even under the pointer.
    widgetState = !enabled                                       ? kStateDisabled
                  : hover != nullptr && hover->IsPointerInside() ? kStateHovered
                                                                 : kStateNormal;
    if (VantoEngine::IsAlive(button))
    {
        button->set_interactable(enabled);
        button->ApplyStateTransition(static_cast<VantoEngine::UI::InteractionState>(widgetState), true);
    }
    // The collider stays on in the disabled state too; only the button's interactable flag follows
    // the state.
    if (VantoEngine::IsAlive(collider))
        collider->set_enabled(true);
}

bool GameButton::IsPickMode(int32_t mode)
{
    return mode == MapModeController::CessionTerms || mode == MapModeController::ProvincePick ||
           mode == MapModeController::ReleaseTerms || mode == MapModeController::CedableProvincePick;
}

bool GameButton::IsClickAllowed() const
{
    MapModeController* map = MapModeController::GetCurrent();
    return map == nullptr || !IsPickMode(map->GetMode());
}

SCRIPTRT_CLASS(GameButton, "Game.dll", "Game", "GameButton", VantoEngine::NovaBehaviour)
{
    using Self = GameButton;
    c.AddField("button", &Self::button);
    c.AddField("showTween", &Self::showTween);
    c.AddField("hover", &Self::hover);
    c.AddField("collider", &Self::collider);
    c.AddMethod<&Self::Show>("Show");
    c.AddMethod<&Self::Hide>("Hide");
    c.AddMethod<&Self::OnHidden>("OnHidden");
    c.AddMethod<&Self::RefreshState>("RefreshState");
}
} // namespace Game
