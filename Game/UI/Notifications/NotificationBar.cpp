/*
 * Keeps a strip of alert items in step with the manager's alert list for one channel. The
 * manager's two events run Refresh, which adds items before it removes expired ones and then
 * settles visibility and badge from what is left. Sliding is separate: a tap only flips the
 * expanded flag, and Update moves the strip a step each frame towards the matching end. Offsets
 * grow more negative as the strip opens. The unseen count ties both halves together, raised by
 * additions while closed and cleared by the first open frame.
 */
#include "Game/UI/Notifications/NotificationBar.h"

#include <algorithm>
#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Notifications/NotificationItem.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitTools.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// One handler serves both events: the notification passed in is ignored because Refresh reads the
// whole list again.
void NotificationBarChanged(NotificationBar* bar, Notification*)
{
    bar->Refresh();
}

// Callers run this every frame, so SetActive is called only when the state really changes; a
// missing object is skipped.
void NotificationBarShow(VantoEngine::GameObject* gameObject, bool shown)
{
    if (VantoEngine::IsAlive(gameObject) && gameObject->get_activeSelf() != shown)
        gameObject->SetActive(shown);
}
} // namespace

void NotificationBar::Start()
{
    const GameSession* session = GameSession::GetCurrent();
    manager = session != nullptr ? session->GetNotifications() : nullptr;
    styleCatalogue = VantoEngine::IsAlive(manager) ? manager->GetStyleCatalogue() : nullptr;
    // Read once here, so a later change of screen width does not alter how far the strip may open.
    visibleWidth = useFixedWidth ? fixedWidth : VantoEngine::Screen::get_width();
    itemWidth = VantoEngine::IsAlive(grid) ? VantoEngine::Mathf::RoundToInt(grid->cellWidth) : 0;
    m_Started = true;
    Subscribe(true);
    Refresh();
}

void NotificationBar::OnEnable()
{
    // Before the start the manager is not known yet; the start joins it.
    if (m_Started)
    {
        Subscribe(true);
        // Catches up with alerts that came or went while the bar was disabled and not listening.
        Refresh();
    }
}

void NotificationBar::OnDisable()
{
    Subscribe(false);
}

void NotificationBar::Subscribe(bool join)
{
    // Created once and kept, so the delegate handed to the remove calls is the very one that was
    // added.
    if (m_Changed == nullptr)
        m_Changed = static_cast<NotificationHandler*>(
            scriptrt::DelegateFromFunction<&NotificationBarChanged>(NotificationHandler::StaticClass(), this));
    // Leaves before joining, so repeated calls never register the handler twice. The manager
    // joined is remembered apart from the manager field, so leaving reaches the right one even if
    // that field has changed.
    if (VantoEngine::IsAlive(m_Subscribed))
    {
        m_Subscribed->RemoveAdded(m_Changed);
        m_Subscribed->RemoveRemoved(m_Changed);
    }
    m_Subscribed = nullptr;
    if (!join || !VantoEngine::IsAlive(manager))
        return;
    manager->AddAdded(m_Changed);
    manager->AddRemoved(m_Changed);
    m_Subscribed = manager;
}

void NotificationBar::Update()
{
    Animate();
}

void NotificationBar::Refresh()
{
    AddItems();
    RemoveExpired();
    UpdateVisibility();
    UpdateBadge();
}

// Matches by identity, not content; null tells AddItems that the alert is new to the bar.
NotificationItem* NotificationBar::FindItem(const Notification* notification) const
{
    for (const ItemPair& pair : m_Items)
        if (pair.first == notification)
            return pair.second;
    return nullptr;
}

void NotificationBar::AddItems()
{
    if (!VantoEngine::IsAlive(manager))
        return;
    // Counts the channel's alerts old and new, since the strip's full length depends on all of
    // them.
    int32_t count = 0;
    for (Notification* notification : manager->GetList(kNotificationAlert))
    {
        if (notification == nullptr || notification->GetCategory() != channel)
            continue;
        if (NotificationItem* item = FindItem(notification))
        {
            item->RefreshNotification();
        }
        else
        {
            if (!expanded)
                ++unseenCount;
            VantoEngine::GameObject* prefab = GetPrefab(notification->GetTypeId());
            if (VantoEngine::IsAlive(prefab) && VantoEngine::IsAlive(grid))
            {
                VantoEngine::GameObject* made = WidgetKit::KitTools::AddChild(grid->get_gameObject(), prefab);
                // Prefabs sleep beside the bar: the copy wakes (finding its tooltip) before it is given
                // its alert.
                made->SetActive(true);
                if (auto* created = made->GetComponent<NotificationItem>())
                {
                    created->SetNotification(notification);
                    m_Items.emplace_back(notification, created);
                }
            }
        }
        ++count;
    }
    // The furthest the strip may open: 3 alerts of width 40 with a margin of 30 give -(3 * 40) -
    // 30 = -150.
    minimumOffset = -(count * itemWidth) - margin;
    if (VantoEngine::IsAlive(grid))
        grid->repositionNow = true;
}

// Without a catalogue the result is null, and AddItems then creates no item.
VantoEngine::GameObject* NotificationBar::GetPrefab(int32_t style) const
{
    if (styleCatalogue == nullptr)
        return nullptr;
    VantoEngine::GameObject* own = styleCatalogue->GetStyle(style)->prefab;
    return VantoEngine::IsAlive(own) ? own : styleCatalogue->GetDefaultPrefab();
}

void NotificationBar::RemoveExpired()
{
    std::vector<size_t> expired;
    for (size_t i = 0; i < m_Items.size(); ++i)
    {
        const Notification* notification = m_Items[i].first;
        // A dismissed alert leaves the manager's list unexpired: its item goes too.
        if (notification->IsExpired() || notification->IsDismissed() || !VantoEngine::IsAlive(m_Items[i].second))
            expired.push_back(i);
    }
    if (expired.empty())
        return;
    if (!expanded && VantoEngine::IsAlive(badge) && badge->get_activeInHierarchy())
        unseenCount -= static_cast<int32_t>(expired.size());
    // Goes from the highest index down so that an erase does not shift the ones still to come:
    // with 1 and 3 expired, erasing 1 first would move 3 to 2.
    for (auto index = expired.rbegin(); index != expired.rend(); ++index)
    {
        NotificationItem* item = m_Items[*index].second;
        m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(*index));
        if (VantoEngine::IsAlive(item))
            VantoEngine::Object::DestroyImmediate(item->get_gameObject());
    }
    if (VantoEngine::IsAlive(grid))
        grid->repositionNow = true;
}

void NotificationBar::UpdateVisibility()
{
    // An emptied bar snaps shut without sliding, so the next alert meets a closed bar and counts
    // as unseen.
    if (m_Items.empty())
    {
        SetOffset(0);
        expanded = false;
    }
    NotificationBarShow(barRoot, !m_Items.empty());
}

void NotificationBar::UpdateBadge()
{
    // The count can drop below zero through RemoveExpired, so anything up to zero means nothing to
    // show.
    const bool seen = unseenCount <= 0;
    if (VantoEngine::IsAlive(badgeTween))
        badgeTween->set_enabled(!seen);
    NotificationBarShow(badge, !seen);
    if (seen)
    {
        if (VantoEngine::IsAlive(badgeTween))
            badgeTween->ResetToStart();
        return;
    }
    if (VantoEngine::IsAlive(badgeTween))
        badgeTween->PlayForward();
    if (VantoEngine::IsAlive(badgeLabel))
        badgeLabel->set_text(scriptrt::StringNew(std::to_string(unseenCount).c_str()));
}

// Moves nothing itself; the next Update reads the flag and starts the slide.
void NotificationBar::ToggleExpanded()
{
    expanded = !expanded;
}

void NotificationBar::CountUnseen()
{
    if (!expanded)
        ++unseenCount;
}

void NotificationBar::Animate()
{
    if (!expanded)
    {
        SlideClosed(restOffset, step);
        return;
    }
    // SlideClosed hides the grid once at rest, so it must be shown again before the strip opens.
    if (VantoEngine::IsAlive(grid))
        NotificationBarShow(grid->get_gameObject(), true);
    SlideOpen(-visibleWidth, step);
    if (unseenCount != 0)
    {
        unseenCount = 0;
        UpdateBadge();
    }
}

// The goal is the nearer of the two limits: with a minimum of -150 and a target of -400 it is
// -150. A step of 20 from -140 would reach -160 and is held at -150. If removed items leave the
// strip beyond the goal, it jumps back in one frame.
void NotificationBar::SlideOpen(int32_t target, int32_t pixels)
{
    const int32_t goal = std::max(minimumOffset, target);
    const int32_t offset = GetOffset();
    if (offset != goal)
        SetOffset(std::max(goal, offset - pixels));
}

// Steps up to the target without passing it: from -10 with a step of 20 and a target of 0 it lands
// on 0. The grid is hidden only on the following frame, when the offset already equals the target.
void NotificationBar::SlideClosed(int32_t target, int32_t pixels)
{
    const int32_t offset = GetOffset();
    if (offset == target)
    {
        if (VantoEngine::IsAlive(grid))
            NotificationBarShow(grid->get_gameObject(), false);
        return;
    }
    SetOffset(std::min(offset + pixels, target));
}

// Rounded to whole pixels so that the slides can compare offsets for equality.
int32_t NotificationBar::GetOffset() const
{
    return VantoEngine::IsAlive(strip) ? VantoEngine::Mathf::RoundToInt(strip->get_anchoredPosition().x) : 0;
}

void NotificationBar::SetOffset(int32_t offset)
{
    if (!VantoEngine::IsAlive(strip))
        return;
    VantoEngine::Vector2 place = strip->get_anchoredPosition();
    place.x = static_cast<float>(offset);
    strip->set_anchoredPosition(place);
}

void NotificationBar::SetChannel(int32_t value)
{
    channel = value;
    ApplyChannel();
}

void NotificationBar::ApplyChannel()
{
    // SetChannel may be called before Start has fetched the catalogue, so it is taken from the
    // session here.
    if (styleCatalogue == nullptr)
    {
        const GameSession* session = GameSession::GetCurrent();
        NotificationManager* sessionManager = session != nullptr ? session->GetNotifications() : nullptr;
        styleCatalogue = VantoEngine::IsAlive(sessionManager) ? sessionManager->GetStyleCatalogue() : nullptr;
    }
    // A channel without a record leaves the icon, place and tooltip as they were.
    const NotificationChannel* record = styleCatalogue != nullptr ? styleCatalogue->FindChannel(channel) : nullptr;
    if (record == nullptr)
        return;
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(record->icon);
    get_transform()->set_localPosition(record->position);
    if (VantoEngine::IsAlive(hoverTip))
        hoverTip->SetKey(record->tooltipKey);
}

// Registers the scene data and the methods reached by name; the state fields are left out. A
// renamed member needs its string here kept in step with whatever refers to it.
SCRIPTRT_CLASS(NotificationBar, "Game.dll", "Game", "NotificationBar", VantoEngine::NovaBehaviour)
{
    using Self = NotificationBar;
    c.AddField("channel", &Self::channel);
    c.AddField("strip", &Self::strip);
    c.AddField("useFixedWidth", &Self::useFixedWidth);
    c.AddField("fixedWidth", &Self::fixedWidth);
    c.AddField("margin", &Self::margin);
    c.AddField("restOffset", &Self::restOffset);
    c.AddField("step", &Self::step);
    c.AddField("grid", &Self::grid);
    c.AddField("badgeTween", &Self::badgeTween);
    c.AddField("barRoot", &Self::barRoot);
    c.AddField("badge", &Self::badge);
    c.AddField("badgeLabel", &Self::badgeLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("hoverTip", &Self::hoverTip);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::ToggleExpanded>("ToggleExpanded");
}
} // namespace Game
