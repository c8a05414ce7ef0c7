/*
 * Turns a notification manager's added and removed events into entry objects under a panel, and
 * rechecks the whole list each frame. Enabling the strip subscribes it to the current session's
 * manager and disabling it unsubscribes; in between, a post appends to m_Entries at once, and a
 * removal only discards the entry's object. Update then runs Refresh, which drops dead and expired
 * entries, settles which ones the window at firstVisible shows, and lays the shown children out.
 * Off mobile platforms the width is stepped after that, from the entry count Refresh left. The
 * open flag governs both the unread count and the direction of the width.
 */
#include "Game/UI/Notifications/NotificationTray.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/CampaignNotifications.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/PairRecordWatcher.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Notifications/NotificationEntry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Free functions, because Subscribe binds the tray as the delegate's first argument and the
// manager supplies only the notification.
void NotificationTrayAdded(NotificationTray* tray, Notification* notification)
{
    tray->OnNotificationAdded(notification);
}

void NotificationTrayRemoved(NotificationTray* tray, Notification* notification)
{
    tray->OnNotificationRemoved(notification);
}

// Taken off its parent and woken before it goes, as the strip's layout would otherwise still count it
// this frame.
void NotificationTrayDiscard(VantoEngine::GameObject* gameObject)
{
    gameObject->get_transform()->SetParent(nullptr, false);
    gameObject->SetActive(true);
    VantoEngine::Object::Destroy(gameObject);
}

// Looked up again at each subscription, so a strip enabled under another session joins that
// session's manager. Null without a session.
NotificationManager* NotificationTraySessionManager()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetNotifications() : nullptr;
}
} // namespace

void NotificationTrayArrow::Init(NotificationTray* owner, int32_t step)
{
    tray = owner;
    direction = step;
    // MakeArrow sets the scale to 1 before calling Init, so the negation gives x = -1. A second
    // Init with step 1 on the same arrow would turn it back.
    if (step == 1)
    {
        VantoEngine::Transform* place = get_transform();
        VantoEngine::Vector3 scale = place->get_localScale();
        scale.x = -scale.x;
        place->set_localScale(scale);
    }
}

void NotificationTrayArrow::OnClick()
{
    // The click moves only firstVisible; entries and arrows follow at the next Refresh.
    if (VantoEngine::IsAlive(tray))
        tray->Scroll(direction);
}

void NotificationTray::Awake()
{
    if (VantoEngine::IsAlive(panelRect))
    {
        // The authored width is the strip's upper limit, so it has to be read before SetWidth(0)
        // overwrites it. Read afterwards it would be 0, and the strip could never open.
        fullWidth = panelRect->get_sizeDelta().x;
        SetWidth(0.0f);
    }
    SetOpen(false);
    unread = 0;
    // With unread at 0 the delta of -1 is clamped back to 0. The call is made for its side
    // effects: the label is written as "0" and the badge hidden.
    AddUnread(-1, nullptr);
    UpdateContentMarker();
}

void NotificationTray::OnEnable()
{
    // Joining comes first, so that the handlers are in place when the alerts are announced again.
    // Holds turns away those that already have an entry, so enabling the strip twice makes no
    // duplicates.
    Subscribe(true);
    // Alerts filed before the strip listened (a loaded game, a HUD built over a running one).
    if (m_Subscribed != nullptr)
        m_Subscribed->ReannounceAlerts();
}

void NotificationTray::OnDisable()
{
    Subscribe(false);
}

void NotificationTray::Subscribe(bool join)
{
    // The delegates are made once and kept, so that the objects passed to RemoveAdded and
    // RemoveRemoved are the ones that were added.
    if (m_Added == nullptr)
    {
        m_Added = static_cast<NotificationHandler*>(
            scriptrt::DelegateFromFunction<&NotificationTrayAdded>(NotificationHandler::StaticClass(), this));
        m_Removed = static_cast<NotificationHandler*>(
            scriptrt::DelegateFromFunction<&NotificationTrayRemoved>(NotificationHandler::StaticClass(), this));
    }
    // The old manager is left even when joining, so the strip is registered with one manager at a
    // time and once only.
    if (VantoEngine::IsAlive(m_Subscribed))
    {
        m_Subscribed->RemoveAdded(m_Added);
        m_Subscribed->RemoveRemoved(m_Removed);
    }
    m_Subscribed = nullptr;
    if (!join)
        return;
    manager = NotificationTraySessionManager();
    if (!VantoEngine::IsAlive(manager))
        return;
    manager->AddAdded(m_Added);
    manager->AddRemoved(m_Removed);
    m_Subscribed = manager;
}

bool NotificationTray::IsListed(NotificationEntry* entry) const
{
    // A discarded entry is off the panel at once, though destroyed only at the frame's end.
    return VantoEngine::IsAlive(entry) && VantoEngine::IsAlive(panel) &&
           entry->get_transform()->get_parent() == panel->get_transform();
}

// Compares by pointer. Entries already off the panel do not count, so an alert posted again after
// its entry was discarded gets a new one, even in the same frame.
bool NotificationTray::Holds(const Notification* notification) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [this, notification](NotificationEntry* entry)
                       { return IsListed(entry) && entry->GetNotification() == notification; });
}

void NotificationTray::OnNotificationAdded(Notification* notification)
{
    if (notification == nullptr || notification->GetKind() != kNotificationAlert ||
        notification->GetCategory() != channel || Holds(notification))
        return;
    VantoEngine::GameObject* prefab = GetEntryPrefab(notification);
    if (!VantoEngine::IsAlive(prefab) || !VantoEngine::IsAlive(panel))
        return;
    auto* made =
        static_cast<VantoEngine::GameObject*>(VantoEngine::Object::Instantiate(prefab, panel->get_transform(), true));
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    made->SetActive(true);
    if (auto* entry = made->GetComponent<NotificationEntry>(); VantoEngine::IsAlive(entry))
    {
        entry->SetTray(this);
        entry->Init(notification);
        m_Entries.push_back(entry);
        AddUnread(1, notification);
    }
    // The pair is made on the first overflow, with ten visible at the eleventh entry, and is kept
    // from then on: Refresh hides the arrows when they are not needed.
    if (CanScroll() && previousArrow == nullptr && nextArrow == nullptr && VantoEngine::IsAlive(arrowPrefab))
    {
        previousArrow = MakeArrow(0);
        nextArrow = MakeArrow(1);
    }
    // The new entry was added as the panel's last child, behind the next arrow, so the arrows are
    // moved back to the two ends.
    PlaceArrows();
    // A new entry at the end is scrolled into view.
    Scroll(1);
}

VantoEngine::GameObject* NotificationTray::GetEntryPrefab(int32_t typeId) const
{
    // The lists are paired by index and read up to the shorter one: with three ids and two prefabs
    // the third id gets the common entry. A matching id whose prefab is gone is passed over and
    // the search goes on.
    const int32_t own =
        prefabTypeIds != nullptr && typePrefabs != nullptr ? std::min(prefabTypeIds->Count(), typePrefabs->Count()) : 0;
    for (int32_t i = 0; i < own; ++i)
        if ((*prefabTypeIds)[i] == typeId && VantoEngine::IsAlive((*typePrefabs)[i]))
            return (*typePrefabs)[i];
    return entryPrefab;
}

// The notification must not be null. The province class is tested before the campaign class, so a
// notice that is both gets the province entry. A class without a living prefab falls through to
// the later tests.
VantoEngine::GameObject* NotificationTray::GetEntryPrefab(const Notification* notification) const
{
    if (dynamic_cast<const PairRecordNotification*>(notification) != nullptr && VantoEngine::IsAlive(treatyEntryPrefab))
        return treatyEntryPrefab;
    if (dynamic_cast<const CampaignProvinceNotification*>(notification) != nullptr &&
        VantoEngine::IsAlive(campaignProvinceEntryPrefab))
        return campaignProvinceEntryPrefab;
    if (dynamic_cast<const CampaignNotification*>(notification) != nullptr && VantoEngine::IsAlive(campaignEntryPrefab))
        return campaignEntryPrefab;
    return GetEntryPrefab(notification->GetTypeId());
}

// The caller has checked the prefab and the panel. The arrow is a child of the panel, so LayOut
// gives it room like an entry, but it is not in m_Entries and so does not count toward the window
// or the width.
NotificationTrayArrow* NotificationTray::MakeArrow(int32_t direction)
{
    auto* made = static_cast<VantoEngine::GameObject*>(
        VantoEngine::Object::Instantiate(arrowPrefab, panel->get_transform(), true));
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    made->SetActive(true);
    auto* arrow = made->GetComponent<NotificationTrayArrow>();
    if (VantoEngine::IsAlive(arrow))
        arrow->Init(this, direction);
    return arrow;
}

void NotificationTray::OnNotificationRemoved(Notification* notification)
{
    if (notification == nullptr)
        return;
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
    {
        NotificationEntry* entry = *it;
        if (!IsListed(entry))
            continue;
        if (entry->GetNotification() != notification && entry->GetNotification() != nullptr)
            continue;
        // The list keeps the destroyed entry until the next housekeeping step drops it. A timed alert whose
        // days ran out leaves unread: only an alert taken away lowers the count.
        NotificationTrayDiscard(entry->get_gameObject());
        if (!(notification->IsTimed() && notification->IsExpired()))
            AddUnread(-1, nullptr);
        break;
    }
    PlaceArrows();
}

void NotificationTray::AddUnread(int32_t delta, Notification* notification)
{
    // Summed in 64 bits so the addition cannot overflow: 2147483647 + 1 is clamped back to
    // 2147483647, and 2147483647 - 2147483648 = -1 becomes 0.
    const int64_t moved = open ? 0 : static_cast<int64_t>(unread) + delta;
    unread = static_cast<int32_t>(std::clamp<int64_t>(moved, 0, std::numeric_limits<int32_t>::max()));
    if (VantoEngine::IsAlive(counterLabel))
        counterLabel->set_text(scriptrt::StringNew(std::to_string(unread).c_str()));
    if (open || unread <= 0)
    {
        NationComponent::SetActiveIfChanged(badge, false);
        return;
    }
    NationComponent::SetActiveIfChanged(badge, true);
    // Without a notification this is a plain count change, which must not start the pulse.
    if (notification == nullptr)
        return;
    NotificationStyleCatalogue* catalogue = VantoEngine::IsAlive(manager) ? manager->GetStyleCatalogue() : nullptr;
    if (catalogue != nullptr && catalogue->GetStyle(notification->GetTypeId())->blink)
        StartBlinking();
}

void NotificationTray::Toggle()
{
    // An open strip closes, and a closed one opens only if it has entries, so an empty strip stays
    // closed.
    SetOpen(!open && !m_Entries.empty());
    // Ends at 0 either way: an open strip forces 0, a closed one subtracts the count from itself.
    AddUnread(-unread, nullptr);
    StopBlinking();
}

void NotificationTray::SetOpen(bool value)
{
    open = value;
    const GameSession* session = GameSession::GetCurrent();
    // Only touch input switches the panel here. Otherwise ExpandStep wakes it, and CollapseStep
    // puts it to sleep once the width has reached 0.
    if (session != nullptr && session->UsesTouchInput())
        NationComponent::SetActiveIfChanged(panel, value);
}

void NotificationTray::Scroll(int32_t direction)
{
    // Never past the last full window, and never below the first entry: with fewer entries than the
    // window holds there is nothing to scroll.
    const int32_t last = std::max(0, GetEntryCount() - visibleCount);
    // With 11 entries and 10 visible, last is 1: a step on from 0 gives 1, and another stays at 1.
    // A direction other than 1 steps back.
    firstVisible = std::clamp(firstVisible + (direction == 1 ? 1 : -1), 0, last);
}

bool NotificationTray::CanScroll() const
{
    return GetEntryCount() > visibleCount;
}

bool NotificationTray::IsAtEnd() const
{
    return firstVisible == std::max(0, GetEntryCount() - visibleCount);
}

void NotificationTray::Refresh()
{
    // Unscaled time keeps the pulse and the width moving at the same pace whatever the game's time
    // scale, even at 0.
    UpdateBlink(VantoEngine::Time::get_unscaledDeltaTime());
    // Taken once before the sweep, so all entries of a frame are judged alike; a drop to the
    // window's size or below counts from the next frame.
    const bool scrollable = CanScroll();
    // Runs backwards so that an erase shifts only entries already visited: with three entries,
    // erasing index 1 leaves index 0 where it was.
    for (int32_t n = GetEntryCount() - 1; n >= 0; --n)
    {
        NotificationEntry* entry = m_Entries[static_cast<size_t>(n)];
        const bool alive = IsListed(entry);
        Notification* notification = alive ? entry->GetNotification() : nullptr;
        if (notification != nullptr && !notification->IsExpired())
        {
            ShowEntryIfVisible(entry, n, scrollable);
            continue;
        }
        // An entry off the panel was discarded earlier and only needs dropping from the list.
        // Neither case touches the unread count.
        if (alive)
            NotificationTrayDiscard(entry->get_gameObject());
        m_Entries.erase(m_Entries.begin() + n);
    }
    // The window may have lost its last entries.
    firstVisible = std::min(firstVisible, std::max(0, GetEntryCount() - visibleCount));
    for (auto [arrow, shown] :
         {std::pair{previousArrow, scrollable && firstVisible != 0}, std::pair{nextArrow, scrollable && !IsAtEnd()}})
    {
        if (VantoEngine::IsAlive(arrow))
            NationComponent::SetActiveIfChanged(arrow->get_gameObject(), shown);
    }
    // Must follow the visibility and arrow changes above, as hidden children take no room in the
    // row.
    LayOut();
    // The alerts the strip found already filed when it started are not news.
    if (!started)
    {
        started = true;
        AddUnread(-unread, nullptr);
    }
    UpdateContentMarker();
}

void NotificationTray::ShowEntryIfVisible(NotificationEntry* entry, int32_t index, bool scrollable)
{
    // A half-open range: from firstVisible 1 with ten visible, indices 1 to 10 are shown.
    // Notifications outside it are not updated.
    const bool visible = !scrollable || (firstVisible <= index && index < firstVisible + visibleCount);
    if (visible)
        entry->GetNotification()->Update();
    NationComponent::SetActiveIfChanged(entry->get_gameObject(), visible);
}

void NotificationTray::Update()
{
    // Comes first so that TargetWidth measures the entries that are left.
    Refresh();
    if (GameSession::IsMobilePlatform())
        return;
    const float dt = VantoEngine::Time::get_unscaledDeltaTime();
    if (!open)
        CollapseStep(dt);
    else
        ExpandStep(TargetWidth(), dt);
}

float NotificationTray::TargetWidth() const
{
    // Each end of the list the window touches adds half an entry and a gap. With four entries at
    // the default sizes that is 4 * 63 + 2 * 34 = 320. Entries hidden by scrolling are counted
    // too, so a long list is held by the cap at fullWidth.
    float target = (entryWidth + spacing) * static_cast<float>(GetEntryCount());
    if (IsAtEnd())
        target += entryWidth * 0.5f + spacing;
    if (firstVisible == 0)
        target += entryWidth * 0.5f + spacing;
    return std::clamp(target, 0.0f, std::max(0.0f, fullWidth));
}

void NotificationTray::ExpandStep(float target, float deltaTime)
{
    NationComponent::SetActiveIfChanged(panel, true);
    // The target is the upper bound, so when entries leave an open strip its width drops to the
    // new target at once rather than by steps.
    SetWidth(std::clamp(GetWidth() + speed * deltaTime, 0.0f, target));
}

void NotificationTray::CollapseStep(float deltaTime)
{
    // A strip at rest stops here, so the panel is switched off only on the step that brings the
    // width to 0, and the entries stay in view while it closes.
    if (GetWidth() <= 0.0f)
        return;
    SetWidth(std::clamp(GetWidth() - speed * deltaTime, 0.0f, std::max(0.0f, fullWidth)));
    if (GetWidth() <= 0.0f)
        NationComponent::SetActiveIfChanged(panel, false);
}

void NotificationTray::CollapseTo(float minimum, float deltaTime)
{
    // The upper bound is never below the minimum, as clamp needs ordered bounds. A width already
    // under the minimum is raised to it at once.
    SetWidth(std::clamp(GetWidth() - speed * deltaTime, minimum, std::max(minimum, fullWidth)));
}

float NotificationTray::GetWidth() const
{
    // Without a panel rect the width reads as 0, which CollapseStep takes as fully closed.
    return VantoEngine::IsAlive(panelRect) ? panelRect->get_sizeDelta().x : 0.0f;
}

void NotificationTray::SetWidth(float width)
{
    if (!VantoEngine::IsAlive(panelRect))
        return;
    VantoEngine::Vector2 size = panelRect->get_sizeDelta();
    size.x = width;
    panelRect->set_sizeDelta(size);
}

void NotificationTray::LayOut()
{
    if (!VantoEngine::IsAlive(panel))
        return;
    // The shown children in a row ending at the strip's right edge, the previous arrow first: the strip is
    // narrower than its entries while it opens (and always on a phone, where its width never animates).
    VantoEngine::Transform* strip = panel->get_transform();
    float x = 0.0f;
    // Walks from the last child to the first, with x as each child's left edge measured from the
    // strip's right edge. Two entries 58 wide with a gap of 5 land at -58 and, after x moves on to
    // -63, at -121.
    for (int32_t i = strip->get_childCount() - 1; i >= 0; --i)
    {
        auto* child = static_cast<VantoEngine::RectTransform*>(strip->GetChild(i));
        if (!child->get_gameObject()->get_activeSelf())
            continue;
        x -= child->get_sizeDelta().x;
        const VantoEngine::Vector2 edge{1.0f, 0.5f};
        // The pivot is set only together with the anchors, so a child already anchored to the
        // right edge must come with a left-middle pivot. Values are compared before writing so
        // that a settled row is not touched each frame.
        if (child->get_anchorMin() != edge || child->get_anchorMax() != edge)
        {
            child->set_anchorMin(edge);
            child->set_anchorMax(edge);
            child->set_pivot({0.0f, 0.5f});
        }
        const VantoEngine::Vector2 place{x, 0.0f};
        if (child->get_anchoredPosition() != place)
            child->set_anchoredPosition(place);
        x -= spacing;
    }
}

void NotificationTray::PlaceArrows()
{
    // LayOut reads the sibling order, so the first child stands leftmost and the last at the right
    // edge.
    if (VantoEngine::IsAlive(previousArrow))
        previousArrow->get_transform()->SetAsFirstSibling();
    if (VantoEngine::IsAlive(nextArrow))
        nextArrow->get_transform()->SetAsLastSibling();
}

void NotificationTray::UpdateContentMarker()
{
    if (!VantoEngine::IsAlive(contentMarker))
        return;
    // Read after Refresh's sweep, so the marker goes out in the same frame as the last entry is
    // dropped.
    const bool target = !m_Entries.empty();
    if (contentMarker->get_activeInHierarchy() != target)
        contentMarker->SetActive(target);
}

SCRIPTRT_CLASS(NotificationTrayArrow, "Game.dll", "Game", "NotificationTrayArrow", VantoEngine::NovaBehaviour)
{
    using Self = NotificationTrayArrow;
    c.AddMethod<&Self::OnClick>("OnClick");
}

// Registers the scene data and the methods called by name. The run-time state (open, unread,
// firstVisible and the like) is left out, since Awake and the later calls set it up. A new scene
// field needs its line here.
SCRIPTRT_CLASS(NotificationTray, "Game.dll", "Game", "NotificationTray", BlinkingGraphic)
{
    using Self = NotificationTray;
    c.AddField("channel", &Self::channel);
    c.AddField("panel", &Self::panel);
    c.AddField("panelRect", &Self::panelRect);
    c.AddField("speed", &Self::speed);
    c.AddField("badge", &Self::badge);
    c.AddField("counterLabel", &Self::counterLabel);
    c.AddField("contentMarker", &Self::contentMarker);
    c.AddField("entryWidth", &Self::entryWidth);
    c.AddField("spacing", &Self::spacing);
    c.AddField("visibleCount", &Self::visibleCount);
    c.AddField("arrowPrefab", &Self::arrowPrefab);
    c.AddField("entryPrefab", &Self::entryPrefab);
    c.AddField("prefabTypeIds", &Self::prefabTypeIds);
    c.AddField("typePrefabs", &Self::typePrefabs);
    c.AddField("treatyEntryPrefab", &Self::treatyEntryPrefab);
    c.AddField("campaignProvinceEntryPrefab", &Self::campaignProvinceEntryPrefab);
    c.AddField("campaignEntryPrefab", &Self::campaignEntryPrefab);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::Toggle>("Toggle");
}
} // namespace Game
