#pragma once

// The HUD's strip of pending alerts of one channel: an entry per alert the manager files in that
// channel, in posting order, removed when the alert goes or expires; an unread count on a badge while
// the strip is closed, a pulse while something new waits; at most a fixed number of entries shown,
// with two arrows to scroll; and a width that grows to what its entries need while open and shrinks to
// nothing while closed. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Notifications/BlinkingGraphic.h"

namespace VantoEngine
{
class GameObject;
class RectTransform;
namespace UI
{
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class Notification;
class NotificationEntry;
class NotificationHandler;
class NotificationManager;
class NotificationTray;

// One of the strip's two scroll arrows: 0 steps back, 1 steps on (and is drawn mirrored).
class NotificationTrayArrow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NotificationTrayArrow)
public:
    NotificationTray* tray = nullptr;
    int32_t direction = 0;

    void Init(NotificationTray* owner, int32_t step);
    // The arrow's button.
    void OnClick();
};

class NotificationTray : public BlinkingGraphic
{
    SCRIPTRT_MANAGED_CLASS(NotificationTray)
public:
    // Scene data.
    int32_t channel = 0;
    VantoEngine::GameObject* panel = nullptr;
    VantoEngine::RectTransform* panelRect = nullptr;
    float speed = 0.25f; // width per second
    VantoEngine::GameObject* badge = nullptr;
    VantoEngine::UI::Text* counterLabel = nullptr;
    VantoEngine::GameObject* contentMarker = nullptr;
    float entryWidth = 58.0f;
    float spacing = 5.0f;
    int32_t visibleCount = 10;
    VantoEngine::GameObject* arrowPrefab = nullptr;
    // The entry every alert is shown by, unless its type id has one of its own: prefabTypeIds[i] is shown
    // by typePrefabs[i].
    VantoEngine::GameObject* entryPrefab = nullptr;
    scriptrt::List<int32_t>* prefabTypeIds = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* typePrefabs = nullptr;
    // The entry of the treaty alerts, whatever their type id (a truce's is the common 0).
    VantoEngine::GameObject* treatyEntryPrefab = nullptr;
    // The entries of a campaign's province and of a campaign: their type ids are the secession alerts'
    // too, so the notice's class picks them.
    VantoEngine::GameObject* campaignProvinceEntryPrefab = nullptr;
    VantoEngine::GameObject* campaignEntryPrefab = nullptr;
    // State.
    NotificationTrayArrow* previousArrow = nullptr;
    NotificationTrayArrow* nextArrow = nullptr;
    int32_t firstVisible = 0;
    NotificationManager* manager = nullptr;
    float fullWidth = 0.0f;
    bool open = false;
    int32_t unread = 0;
    bool started = false;

    // Engine messages. Awake closes the strip; the handlers join the session's manager while the strip
    // is enabled, and on enabling it asks the manager to announce the alerts it already holds.
    void Awake();
    void OnEnable();
    void OnDisable();
    // The housekeeping (Refresh), then the width's step toward its target (never on a mobile platform,
    // where the strip opens and closes through SetOpen alone).
    void Update();

    // The strip's button: opens it when it holds an entry, closes it otherwise; clears the count.
    void Toggle();
    void SetOpen(bool value);
    // Unread becomes 0 while open, else moves by the delta, never below 0; the badge shows while closed
    // with unread above 0, and a notification whose style has the blink flag starts the pulse.
    void AddUnread(int32_t delta, Notification* notification);
    // One step back (0) or on (1) through the entries, within 0 … max(0, entries − visible count).
    void Scroll(int32_t direction);
    bool CanScroll() const;
    // The type id's own entry prefab, else the common one.
    VantoEngine::GameObject* GetEntryPrefab(int32_t typeId) const;
    // A treaty or campaign alert's entry when the strip has one, else the type id's.
    VantoEngine::GameObject* GetEntryPrefab(const Notification* notification) const;
    bool IsAtEnd() const;
    // Per frame: the pulse, the entries that are gone or expired destroyed, the visible window, the
    // arrows and the content marker.
    void Refresh();
    // The width shrinks by a step toward the minimum.
    void CollapseTo(float minimum, float deltaTime);

    // The manager's two events.
    void OnNotificationAdded(Notification* notification);
    void OnNotificationRemoved(Notification* notification);

    int32_t GetEntryCount() const { return static_cast<int32_t>(m_Entries.size()); }
    NotificationEntry* GetEntry(int32_t index) const { return m_Entries[static_cast<size_t>(index)]; }
    int32_t GetFirstVisible() const { return firstVisible; }
    int32_t GetUnread() const { return unread; }
    bool IsOpen() const { return open; }
    float GetWidth() const;
    // The width the open strip grows to with its entries as they are.
    float TargetWidth() const;

private:
    void Subscribe(bool join);
    void ShowEntryIfVisible(NotificationEntry* entry, int32_t index, bool scrollable);
    void ExpandStep(float target, float deltaTime);
    void CollapseStep(float deltaTime);
    void SetWidth(float width);
    void PlaceArrows();
    void LayOut();
    void UpdateContentMarker();
    NotificationTrayArrow* MakeArrow(int32_t direction);
    bool Holds(const Notification* notification) const;
    bool IsListed(NotificationEntry* entry) const;

    GameList<NotificationEntry*> m_Entries;
    NotificationHandler* m_Added = nullptr;
    NotificationHandler* m_Removed = nullptr;
    NotificationManager* m_Subscribed = nullptr;
};
} // namespace Game
