#pragma once

// The HUD's banner of the newest report: every report the manager files becomes the banner's current one,
// the one it replaces waiting in a queue (oldest first, no longer than the manager's report limit). The
// banner's button marks the current report done and shows the next queued one still in the feed (a report
// done elsewhere leaves the banner for good); a right click drops the queue. A badge counts the queue, the banner grows
// open while it shows a report, and its animator's trigger fires on every arrival after the first. Main thread only.

#include <cstdint>

#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Animator;
class GameObject;
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class DatedNotification;
class TextTable;

class NotificationBanner : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NotificationBanner)
public:
    // Scene data.
    VantoEngine::UI::Text* textLabel = nullptr;
    VantoEngine::GameObject* badge = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
    float collapsedHeight = 0.0f;
    float expandedHeight = 0.0f;
    VantoEngine::RectTransform* bannerRect = nullptr;
    float speed = 0.0f; // height change per second
    scriptrt::String* triggerName = nullptr;
    // State.
    DatedNotification* current = nullptr;
    NotificationManager* manager = nullptr;
    NotificationRecordList queue;
    TextTable* textTable = nullptr;
    bool expanded = false;
    int32_t shownCount = 0;
    VantoEngine::Animator* animator = nullptr;
    int32_t triggerHash = 0;
    // Arrivals the trigger was played for (with or without an animator to play it).
    int32_t triggersPlayed = 0;

    // Engine messages.
    void Start();
    void OnDestroy();
    void Update();
    void OnPointerClick(VantoEngine::UI::PointerEventData* eventData);

    void OnPosted(Notification* notification);
    // The banner's button.
    void OnClickNext();
    // The report's text (a text key unless it is already the text) with its two payloads that are texts
    // filled in, followed by its date line; a payload of another kind, or none, fills in the empty text.
    scriptrt::String* FormatText(const DatedNotification& notification);

private:
    void Subscribe(NotificationManager* next);
    void ShowNotification(DatedNotification* notification);
    // The oldest queued report still in the feed, the ones gone before it dropped; none when none is left.
    void ShowNextQueued();
    void PlayTrigger();
    void Grow(float deltaTime);
    void Collapse();
    void SetHeight(float height);

    NotificationHandler* m_Posted = nullptr;
};
} // namespace Game
