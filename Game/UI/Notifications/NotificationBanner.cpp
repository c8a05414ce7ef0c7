/*
 * Shows dated reports one at a time on a banner that grows when it has one and shrinks when it has
 * none. The session's manager calls OnPosted; a new report takes the banner and the one it
 * replaces goes to the back of the queue. OnClickNext, or the shown report leaving the feed,
 * brings up the front of that queue. Update ties this together each frame: it follows the
 * session's manager, replaces a finished report, moves the height and keeps the badge's count.
 * Each change of report goes through ShowNotification.
 */
#include "Game/UI/Notifications/NotificationBanner.h"

#include <algorithm>
#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A plain function the delegate can hold; the banner is the delegate's target and arrives as the
// first argument.
void NotificationBannerPosted(NotificationBanner* banner, Notification* notification)
{
    banner->OnPosted(notification);
}

// A payload that is not a string is passed on as a null string.
std::u16string_view TextPayload(scriptrt::ManagedObject* payload)
{
    return ScreenText::Chars(dynamic_cast<scriptrt::String*>(payload));
}

// Marked done, run out or dismissed elsewhere (the feed, the trays): it leaves the banner for good.
bool LeftTheFeed(const Notification* notification)
{
    return notification->IsExpired() || notification->IsDismissed();
}

// Null when there is no session, no manager, or one that is already destroyed, so Update can
// compare the result directly with the manager it holds.
NotificationManager* SessionManager()
{
    const GameSession* session = GameSession::GetCurrent();
    NotificationManager* found = session != nullptr ? session->GetNotifications() : nullptr;
    return VantoEngine::IsAlive(found) ? found : nullptr;
}
} // namespace

void NotificationBanner::Start()
{
    queue.clear();
    textTable = TextTable::GetInstance();
    animator = get_gameObject()->GetComponent<VantoEngine::Animator>();
    // Hashed only where there is an animator to take it: a banner without one has nothing to trigger.
    if (VantoEngine::IsAlive(animator) && !ScreenText::IsNullOrEmpty(triggerName))
        triggerHash = VantoEngine::Animator::StringToHash(triggerName);
    // Comes last, so the queue, the text table and the animator are ready before a report can
    // arrive.
    Subscribe(SessionManager());
}

void NotificationBanner::OnDestroy()
{
    // Takes the handler off the manager, which would otherwise keep calling a banner that is gone.
    Subscribe(nullptr);
}

void NotificationBanner::Subscribe(NotificationManager* next)
{
    // The delegate is made once and kept, so the one removed from a manager is the same one that
    // was added.
    if (m_Posted == nullptr)
        m_Posted = static_cast<NotificationHandler*>(
            scriptrt::DelegateFromFunction<&NotificationBannerPosted>(NotificationHandler::StaticClass(), this));
    // The old manager may have been destroyed along with its game; then there is nothing to remove
    // the handler from.
    if (VantoEngine::IsAlive(manager))
        manager->RemoveAdded(m_Posted);
    manager = next;
    if (manager != nullptr)
        manager->AddAdded(m_Posted);
}

// With A shown, B's arrival queues A and shows B; C then queues B behind A and shows C. If the
// report limit is 1, B is dropped again at that point and only A waits. The trigger plays just for
// a report that replaces another, not for one that finds the banner empty.
void NotificationBanner::OnPosted(Notification* notification)
{
    auto* report = dynamic_cast<DatedNotification*>(notification);
    if (report == nullptr)
        return;
    if (current == nullptr)
    {
        ShowNotification(report);
        return;
    }
    // Must come before ShowNotification, which overwrites current.
    queue.push_back(current);
    ShowNotification(report);
    // Over the limit the one just queued goes: the banner keeps the older ones it was asked to hold.
    if (manager != nullptr && static_cast<int32_t>(queue.size()) > manager->GetReportLimit())
        queue.pop_back();
    PlayTrigger();
}

// The shown report is not in the queue, so once marked done it does not come back, and the oldest
// one waiting takes its place.
void NotificationBanner::OnClickNext()
{
    if (current == nullptr)
        return;
    current->MarkDone(true);
    ShowNextQueued();
}

void NotificationBanner::ShowNextQueued()
{
    // Waiting reports can finish elsewhere in the meantime, so those at the front are dropped
    // until one is still open.
    while (!queue.empty() && LeftTheFeed(queue.front()))
        queue.pop_front();
    if (queue.empty())
    {
        ShowNotification(nullptr);
        return;
    }
    // The cast holds because OnPosted is the only place that fills the queue, and what it puts
    // there is a former current, always a dated report.
    auto* next = static_cast<DatedNotification*>(queue.front());
    queue.pop_front();
    ShowNotification(next);
}

// A right click with reports waiting empties the banner, the shown one included, without marking
// any of them done. With nothing waiting it leaves the shown report in place. Either way the base
// class does not see the click; it gets the other buttons and a null event.
void NotificationBanner::OnPointerClick(VantoEngine::UI::PointerEventData* eventData)
{
    if (eventData != nullptr && eventData->get_button() == VantoEngine::UI::PointerButton::Right)
    {
        if (!queue.empty())
        {
            queue.clear();
            ShowNotification(nullptr);
        }
        return;
    }
    NationComponent::OnPointerClick(eventData);
}

void NotificationBanner::Update()
{
    NationComponent::Update();
    // A new game brings a new manager: the banner follows it, dropping the old game's reports.
    if (NotificationManager* sessionManager = SessionManager(); sessionManager != manager)
    {
        // The old game's reports go before the new manager is subscribed to, so the two games'
        // reports never share the queue.
        queue.clear();
        ShowNotification(nullptr);
        Subscribe(sessionManager);
    }
    // After the manager check, so a report from a game that has ended is not followed by another
    // from its queue.
    if (current != nullptr && LeftTheFeed(current))
        ShowNextQueued();
    // Opening is spread over frames by the frame time, while closing happens in one step.
    if (expanded)
        Grow(VantoEngine::Time::get_deltaTime());
    else
        Collapse();
    const int32_t waiting = static_cast<int32_t>(queue.size());
    if (waiting == 0)
    {
        SetActiveIfChanged(badge, false);
        // Makes waiting equal to shownCount, so the block below is skipped when the queue is
        // empty.
        shownCount = 0;
    }
    // The label's text is built only when the count changes, for example from 2 to 3, and not
    // every frame.
    if (waiting != shownCount)
    {
        SetActiveIfChanged(badge, true);
        shownCount = waiting;
        if (VantoEngine::IsAlive(countLabel))
            countLabel->set_text(ScreenText::Number(waiting));
    }
}

// A title is either finished text or a key for the text table. A missing title counts as empty,
// and without a living table the key itself is shown.
scriptrt::String* NotificationBanner::FormatText(const DatedNotification& notification)
{
    scriptrt::String* text = notification.GetTitle();
    if (text == nullptr)
        text = scriptrt::StringNew("");
    else if (!notification.IsTitleText() && VantoEngine::IsAlive(textTable))
        text = textTable->Get(text);
    // The payloads fill the text alone and the date line follows: only the text is a format.
    const scriptrt::String* filled = ScreenText::Fill(ScreenText::Chars(text), TextPayload(notification.GetPayload()),
                                                      TextPayload(notification.GetSecondPayload()));
    std::u16string shown(ScreenText::Chars(filled));
    shown.append(ScreenText::Chars(notification.GetDateLine()));
    return scriptrt::StringNewUTF16(shown.data(), shown.size());
}

// Null is the empty state: the text is blanked and expanded turns false, so the next Update
// collapses the banner.
void NotificationBanner::ShowNotification(DatedNotification* notification)
{
    current = notification;
    expanded = notification != nullptr;
    if (VantoEngine::IsAlive(textLabel))
        textLabel->set_text(notification != nullptr ? FormatText(*notification) : scriptrt::StringNew(""));
}

void NotificationBanner::PlayTrigger()
{
    // Counted even when there is no animator to play it.
    ++triggersPlayed;
    if (VantoEngine::IsAlive(animator))
        animator->SetTrigger(triggerHash);
}

// Moves toward expandedHeight from either side and lands on it exactly, which is what lets the
// equality test above the step end the movement. At height 40 with a target of 100, a speed of 200
// and frames of 0.1 s, the heights are 60, 80 and 100.
void NotificationBanner::Grow(float deltaTime)
{
    if (!VantoEngine::IsAlive(bannerRect))
        return;
    const float height = bannerRect->get_rect().get_height();
    if (height == expandedHeight)
        return;
    const float step = speed * deltaTime;
    const float moved =
        height < expandedHeight ? std::min(height + step, expandedHeight) : std::max(height - step, expandedHeight);
    // The bounds are sorted because std::clamp needs the lower one first, and the scene may set
    // collapsedHeight above expandedHeight. A height outside both is pulled to the nearer bound at
    // once.
    SetHeight(std::clamp(moved, std::min(collapsedHeight, expandedHeight), std::max(collapsedHeight, expandedHeight)));
}

void NotificationBanner::Collapse()
{
    // The comparison avoids setting the size again on every frame the banner stays closed.
    if (VantoEngine::IsAlive(bannerRect) && bannerRect->get_rect().get_height() != collapsedHeight)
        SetHeight(collapsedHeight);
}

// Does not check bannerRect itself; Grow and Collapse both do so before they call it.
void NotificationBanner::SetHeight(float height)
{
    bannerRect->SetSizeWithCurrentAnchors(VantoEngine::RectTransform::Axis::Vertical, height);
}

SCRIPTRT_CLASS(NotificationBanner, "Game.dll", "Game", "NotificationBanner", NationComponent)
{
    using Self = NotificationBanner;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("textLabel", &Self::textLabel);
    c.AddField("badge", &Self::badge);
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("collapsedHeight", &Self::collapsedHeight);
    c.AddField("expandedHeight", &Self::expandedHeight);
    c.AddField("bannerRect", &Self::bannerRect);
    c.AddField("speed", &Self::speed);
    c.AddField("triggerName", &Self::triggerName);
    c.AddField("current", &Self::current);
    c.AddField("manager", &Self::manager);
    c.AddField("animator", &Self::animator);
    c.AddMethod<&Self::Start>("Start", kHook);
    c.AddMethod<&Self::OnDestroy>("OnDestroy", kHook);
    c.AddMethod<&Self::Update>("Update", kHook);
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", kHook);
    c.AddMethod<&Self::OnClickNext>("OnClickNext", scriptrt::kMethodPublic);
}
} // namespace Game
