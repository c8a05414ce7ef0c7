/*
 * Draws a policy row in two stages. Init binds the policy and shows what depends on it alone;
 * Setup needs that policy and then shows its state and picks the background. RefreshState is the
 * part of Setup that covers days, marks and bar, and can run by itself without touching the
 * background. Selection is kept by the window: a tap hands the row to it, and Setup asks it which
 * row is selected.
 */
#include "Game/UI/Blocs/BlocPolicyRow.h"

#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void BlocPolicyRow::Init(BlocProject* shown)
{
    // Made here, not on wake: a row is made while its window is hidden, and wakes only when first shown.
    if (effectLines == nullptr)
        effectLines = scriptrt::List<ActionMessageItem*>::New();
    // A null policy is stored as well, which turns later Setup and RefreshState calls into no-ops.
    policy = shown;
    if (policy == nullptr)
        return;
    // Named by the policy's id, so that a script taps a given policy's row whatever the catalogue's order.
    if (policy->id != nullptr)
        get_gameObject()->set_name(policy->id);
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(policy->title);
    if (VantoEngine::IsAlive(icon))
        icon->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(policy->icon));
    BlocWindow::FillEffects(*effectLines, policy->actions, effectParent, effectPrefab, true);
}

void BlocPolicyRow::Setup(Bloc* shownBloc, BlocPolicyRow* runningRow)
{
    if (policy == nullptr)
        return;
    bloc = shownBloc;
    if (VantoEngine::IsAlive(daysLabel))
        NationComponent::SetActiveIfChanged(daysLabel->get_gameObject(), policy->available);
    if (VantoEngine::IsAlive(progressBar))
        NationComponent::SetActiveIfChanged(progressBar->get_gameObject(), policy->available);
    if (policy->available)
        RefreshState();
    // The first match wins: selection, then completed, then blocked, and otherwise free. A
    // completed policy therefore keeps completedColour while another row is running, and a
    // selected one shows selectedColour whatever its state. The running row itself isn't blocked
    // by being passed as runningRow.
    VantoEngine::Color colour = freeColour;
    if (window != nullptr && window->GetSelectedRow() == this)
        colour = selectedColour;
    else if (policy->state == BlocProject::kStateCompleted)
        colour = completedColour;
    else if (!policy->available || policy->state == BlocProject::kStateRevoked ||
             (runningRow != nullptr && runningRow != this))
        colour = busyColour;
    // The colour is compared first, so an unchanged background isn't set again.
    if (VantoEngine::IsAlive(background) && background->get_color() != colour)
        background->set_color(colour);
    // Init makes the list before it stores the policy, so a row that passed the null check above
    // has its list too.
    BlocWindow::FillEffects(*effectLines, policy->actions, effectParent, effectPrefab, true);
}

void BlocPolicyRow::RefreshState()
{
    // Without a manager there are no lengths to show, and the row keeps what it last drew.
    const BlocManager* manager = BlocWindow::GetManager();
    if (policy == nullptr || manager == nullptr)
        return;
    // Off by default, so that only the completed case has to turn it on.
    NationComponent::SetActiveIfChanged(activeIcon, false);
    // The starting value serves the states without a case below: with a duration of 30 days, such
    // a policy shows 30 and no timer.
    int32_t days = manager->projectDurationDays;
    bool timer = false;
    switch (policy->state)
    {
    // Both states count down, so they share the days remaining and the timer mark.
    case BlocProject::kStateRunning:
    case BlocProject::kStateRevoked:
        days = policy->GetDaysRemaining();
        timer = true;
        break;
    case BlocProject::kStateCompleted:
        // This is the full cooldown length, a fixed number and not a countdown, so the timer mark
        // stays off.
        days = manager->projectCooldownDays;
        NationComponent::SetActiveIfChanged(activeIcon, true);
        break;
    default:
        break;
    }
    NationComponent::SetActiveIfChanged(timerIcon, timer);
    if (VantoEngine::IsAlive(daysLabel))
        daysLabel->set_text(ScreenText::Number(days));
    if (VantoEngine::IsAlive(progressBar))
        progressBar->set_fillAmount(policy->GetProgress(manager->projectDurationDays, manager->projectCooldownDays));
}

void BlocPolicyRow::OnClick()
{
    // Neither Init nor Setup sets window. Until it is assigned, taps do nothing and the row can't
    // take the selected colour.
    if (window != nullptr)
        window->SelectRow(this);
}

SCRIPTRT_CLASS(BlocPolicyRow, "Game.dll", "Game", "BlocPolicyRow", VantoEngine::NovaBehaviour)
{
    using Self = BlocPolicyRow;
    c.AddField("background", &Self::background);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("icon", &Self::icon);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("timerIcon", &Self::timerIcon);
    c.AddField("activeIcon", &Self::activeIcon);
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("effectParent", &Self::effectParent);
    c.AddField("effectPrefab", &Self::effectPrefab);
    c.AddField("selectedColour", &Self::selectedColour);
    c.AddField("busyColour", &Self::busyColour);
    c.AddField("freeColour", &Self::freeColour);
    c.AddField("completedColour", &Self::completedColour);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
