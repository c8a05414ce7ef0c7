#pragma once

// The game's unit of news for the player. A rule builds a record (a subclass fixes its kind, category
// and type id through Init) and posts it to the notification manager, which files it by kind and drops
// it again once it has expired: an untimed record when it is done, a timed one when its days ran out.

#include <cstdint>

#include "Shims/ScriptRuntime/Delegates.h"

namespace Game
{
class Nation;
class Notification;
class TextTable;

// The lists a notification is filed in.
enum NotificationKind : int32_t
{
    kNotificationAlert = 0,  // the notification list of the notification screens
    kNotificationReport = 1, // the capped feed of dated reports
    kNotificationOther = 2,
};

// Opens the screen of a notification's subject; each variant brings its own.
class NotificationAction : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationAction)
public:
    // Records the text table the action's screen reads (the current instance).
    void InitAction();
    // True when a screen was opened. The base has no subject and opens nothing.
    virtual bool Open() { return false; }
    // The player's answer to the question the action asked (PopupScreens::showChoice); the base asks
    // none.
    virtual void Answer(bool yes) { static_cast<void>(yes); }

    TextTable* textTable = nullptr;
};

// Handlers of the manager's added and removed events.
class NotificationHandler final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(NotificationHandler)
};

// A message for the player with one button that runs its callback; a notification can carry one, and
// the popup window shows it when the player opens the notification.
class PopupMessage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PopupMessage)
public:
    static PopupMessage* New(scriptrt::String* title, scriptrt::String* text, NotificationAction* callback,
                             int32_t style, scriptrt::String* buttonText);

    scriptrt::String* title = nullptr;
    scriptrt::String* text = nullptr;
    NotificationAction* callback = nullptr;
    int32_t style = 0;
    scriptrt::String* buttonText = nullptr;
};

class Notification : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Notification)
public:
    static constexpr int32_t kPopupTypeId = 29;

    static Notification* New(int32_t kind, int32_t category, int32_t typeId);

    // Sets kind, category and type id; every other field is cleared.
    void Init(int32_t kind, int32_t category, int32_t typeId);
    // A timed alert of the category carrying the message; its action is the message's callback.
    void InitWithPopup(PopupMessage* message, int32_t category, int32_t timeLeft);
    PopupMessage* GetPopup() const { return popup; }

    int32_t GetKind() const { return kind; }
    void SetKind(int32_t value) { kind = value; }
    int32_t GetCategory() const { return category; }
    void SetCategory(int32_t value) { category = value; }
    scriptrt::String* GetTitle() const { return title; }
    void SetTitle(scriptrt::String* value) { title = value; }
    // The title is already the text to show, not a text key (the feed then shows it as it is).
    bool IsTitleText() const { return titleIsText; }
    void SetTitleIsText(bool value) { titleIsText = value; }
    scriptrt::String* GetDetail() const { return detail; }
    void SetDetail(scriptrt::String* value) { detail = value; }
    bool IsPinned() const { return isPinned; }
    void SetPinned(bool value) { isPinned = value; }
    bool IsTimed() const { return isTimed; }
    void SetTimed(bool value) { isTimed = value; }
    int32_t GetTimeLeft() const { return timeLeft; }
    // Only a timed record keeps days; on an untimed one this does nothing.
    void SetTimeLeft(int32_t days);
    bool IsDismissed() const { return isDismissed; }
    void SetDismissed(bool value) { isDismissed = value; }
    bool IsDone() const { return isDone; }
    NotificationAction* GetAction() const { return action; }
    void SetAction(NotificationAction* value) { action = value; }
    int32_t GetTypeId() const { return typeId; }
    void SetTypeId(int32_t value) { typeId = value; }
    Nation* GetNation() const { return nation; }
    void SetNation(Nation* value) { nation = value; }

    // Untimed: the done flag becomes `done` (so it can be revived). Timed: true ends the days (-1);
    // false changes nothing.
    void MarkDone(bool done);
    // Timed: no day left; untimed: done.
    bool IsExpired() const;
    bool HasAction() const { return action != nullptr; }
    // Opens the subject through the action; false without one.
    bool Activate();
    // Re-tests whether the record is still current; the base has nothing to test.
    virtual void Update() {}

    int32_t kind = 0;
    int32_t category = 0;
    scriptrt::String* title = nullptr;
    bool titleIsText = false;
    scriptrt::String* detail = nullptr;
    bool isPinned = false;
    bool isTimed = false;
    int32_t timeLeft = 0;
    bool isDismissed = false;
    bool isDone = false;
    NotificationAction* action = nullptr;
    int32_t typeId = 0;
    Nation* nation = nullptr;
    PopupMessage* popup = nullptr;
};

// A calendar date as the clock shows it.
struct NotificationDate
{
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 0;
};

// A report of the feed (kind 1, category 4, type id 20): a title, two payloads its creator chooses and
// the date it was made on.
class DatedNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(DatedNotification)
public:
    static constexpr int32_t kCategory = 4;
    static constexpr int32_t kTypeId = 20;

    // `today` is the clock's current date.
    static DatedNotification* New(scriptrt::String* title, scriptrt::ManagedObject* payload,
                                  scriptrt::ManagedObject* secondPayload, NotificationDate today);
    void InitDated(scriptrt::String* title, scriptrt::ManagedObject* payload, scriptrt::ManagedObject* secondPayload,
                   NotificationDate today);

    scriptrt::ManagedObject* GetPayload() const { return payload; }
    scriptrt::ManagedObject* GetSecondPayload() const { return secondPayload; }
    scriptrt::String* GetDateLine() const { return dateLine; }

    scriptrt::ManagedObject* payload = nullptr;
    scriptrt::ManagedObject* secondPayload = nullptr;
    scriptrt::String* dateLine = nullptr;
};
} // namespace Game
