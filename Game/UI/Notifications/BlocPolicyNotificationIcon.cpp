/*
 * Shows the policy in progress as a filling icon with a tooltip, and lets a tap cancel it.
 * Refresh, ShowTooltip, Click and OnConfirmCancel fetch the policy anew through GetPolicy, so one
 * that ended between two calls is met as null and not as a stale pointer. A tap only opens a
 * popup; its first answer comes back through BlocPolicyIconConfirm to OnConfirmCancel. Setup has
 * to run before the tooltip is shown, as it looks up the caption of the days line.
 */
#include "Game/UI/Notifications/BlocPolicyNotificationIcon.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Rules/Notifications/BlocProjectNotification.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
void BlocPolicyIconConfirm(BlocPolicyNotificationIcon* icon)
{
    // The icon can be destroyed while its question is still open; an answer given after that does
    // nothing.
    if (VantoEngine::IsAlive(icon))
        icon->OnConfirmCancel();
}
} // namespace

bool BlocPolicyNotificationIcon::Shows(Notification* notice)
{
    return dynamic_cast<BlocProjectNotification*>(notice) != nullptr;
}

void BlocPolicyNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    if (ScreenText::IsNullOrEmpty(daysText))
        daysText = TextTable::LookUp(Keys::kBlocPolicyIconDaysKey);
}

BlocProject* BlocPolicyNotificationIcon::GetPolicy()
{
    BlocManager* blocs = BlocProject::GetManager();
    return VantoEngine::IsAlive(blocs) ? blocs->GetProjectInProgress() : nullptr;
}

scriptrt::String* BlocPolicyNotificationIcon::PolicyName(const BlocProject& policy)
{
    // The policy's own title wins over the text of its key; with neither, an empty string stands
    // in for null.
    if (policy.title != nullptr)
        return policy.title;
    return policy.titleKey != nullptr ? TextTable::LookUp(policy.titleKey) : scriptrt::StringNew("");
}

void BlocPolicyNotificationIcon::Refresh()
{
    if (BlocProject* policy = GetPolicy())
    {
        const int32_t days = policy->GetDaysRemaining();
        // Needs no check of its own: GetPolicy gives a policy only from a live manager.
        const BlocManager* blocs = BlocProject::GetManager();
        const int32_t duration = blocs->projectDurationDays;
        // With 15 of 20 days left the fill is 1 - 15/20 = 0.25. A duration of zero or less shows a
        // full icon instead of dividing by it, and the clamp holds negative days at 1.
        SetProgress(duration > 0
                        ? std::clamp(1.0f - static_cast<float>(days) / static_cast<float>(duration), 0.0f, 1.0f)
                        : 1.0f);
        auto* sprite = VantoEngine::TryCast<VantoEngine::Sprite>(policy->icon);
        // A policy without an icon keeps the image already there.
        if (sprite != nullptr && VantoEngine::IsAlive(iconImage) && iconImage->get_sprite() != sprite)
            iconImage->set_sprite(sprite);
        if (days <= 0 && notification != nullptr)
            notification->MarkDone(true);
    }
    RefreshOwnTooltip();
}

bool BlocPolicyNotificationIcon::ShowTooltip()
{
    BlocProject* policy = GetPolicy();
    TooltipPanel* panel = GetTooltipPanel();
    if (policy == nullptr || !VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    KeepTooltipLines(ScreenText::Fill(ScreenText::Chars(GetKindText()), ScreenText::Chars(PolicyName(*policy))));
    panel->ShowText(scriptrt::StringNew(""));
    AddTooltipLines(tooltipLines);
    if (notification != nullptr && !ScreenText::IsNullOrEmpty(notification->GetTitle()))
        panel->AddLine(notification->GetTitle(), nullptr, false);
    panel->AddLine(ScreenText::Fill(Keys::kTwoValueLineFormat,
                                    ScreenText::Chars(ScreenText::Number(policy->GetDaysRemaining())),
                                    ScreenText::Chars(daysText)),
                   nullptr, false);
    return true;
}

void BlocPolicyNotificationIcon::Click()
{
    // The base's click comes first and runs even with no policy in progress; only the question
    // needs a policy.
    NotificationIcon::Click();
    BlocProject* policy = GetPolicy();
    if (policy == nullptr)
        return;
    scriptrt::String* name = PolicyName(*policy);
    scriptrt::String* question = ScreenText::Fill(
        ScreenText::Chars(TextTable::LookUp(Keys::kBlocPolicyIconCancelQuestionKey)), ScreenText::Chars(name));
    auto* confirm = static_cast<PopupAction*>(
        scriptrt::DelegateFromFunction<&BlocPolicyIconConfirm>(PopupAction::StaticClass(), this));
    // Declining leaves the policy running: the popup closes itself, nothing else is to do.
    PopupWindow::ShowChoice(confirm, nullptr, question, name, 0, true,
                            VantoEngine::TryCast<VantoEngine::Sprite>(policy->icon));
}

void BlocPolicyNotificationIcon::OnConfirmCancel()
{
    // The policy is fetched at the answer, not carried over from the question: if none is in
    // progress by then, nothing is toggled. The manager is used only with a policy found, which
    // means it is alive.
    BlocManager* blocs = BlocProject::GetManager();
    if (BlocProject* policy = GetPolicy())
        blocs->ToggleProject(policy);
}

SCRIPTRT_CLASS(BlocPolicyNotificationIcon, "Game.dll", "Game", "BlocPolicyNotificationIcon", NotificationIcon) {}
} // namespace Game
