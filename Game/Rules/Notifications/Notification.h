#pragma once

// The game's unit of news for the player. A rule builds a record (a subclass fixes its kind, category
// and type id through Init) and posts it to the notification manager, which files it by kind and drops
// it again once it has expired: an untimed record when it is done, a timed one when its days ran out.

#include <cstdint>

#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class Nation;
class NationActionDefinition;
class Notification;
class TextTable;
class WarAction;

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

// An answer of a popup message, run after the popup has closed.
class PopupAction final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(PopupAction)
};

// A message for the player: a title and a text, an optional picture, one answer or a choice of two,
// optional extras (a detail item, an extra button, effect rows, a sound), and whether the clock stands
// still while it is up. A notification can carry one; the popup window shows it through the window
// queue. Screens-side records that a rule creates with New carry the notification action as their
// first answer.
class PopupMessage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PopupMessage)
public:
    static PopupMessage* New(scriptrt::String* title, scriptrt::String* text, NotificationAction* callback,
                             int32_t style, scriptrt::String* buttonText);
    // The popup window's record. A non-zero icon number looks its sprite up in the scene's icon library
    // (which must exist then) unless a picture is passed: the passed picture wins.
    static PopupMessage* Make(scriptrt::String* title, scriptrt::String* text, PopupAction* confirm,
                              PopupAction* second, bool isChoice, bool pausesGame, VantoEngine::Sprite* picture,
                              int32_t iconNumber, scriptrt::ManagedObject* detail, scriptrt::String* secondCaption,
                              scriptrt::List<NationActionDefinition*>* effects, Nation* effectNation,
                              scriptrt::String* sound);

    // The first answer: its action, or the notification action's screen.
    void RunConfirm() const;
    void RunSecond() const;

    int32_t GetWasPaused() const { return wasPaused; }
    void SetWasPaused(int32_t value) { wasPaused = value; }
    scriptrt::String* GetTitle() const { return title; }
    void SetTitle(scriptrt::String* value) { title = value; }
    scriptrt::String* GetText() const { return text; }
    void SetText(scriptrt::String* value) { text = value; }
    VantoEngine::Sprite* GetPicture() const { return picture; }
    void SetPicture(VantoEngine::Sprite* value) { picture = value; }
    int32_t GetPausesGame() const { return pausesGame; }
    void SetPausesGame(int32_t value) { pausesGame = value; }
    PopupAction* GetConfirmAction() const { return confirmAction; }
    void SetConfirmAction(PopupAction* value) { confirmAction = value; }
    PopupAction* GetSecondAction() const { return secondAction; }
    void SetSecondAction(PopupAction* value) { secondAction = value; }
    int32_t GetIsChoice() const { return isChoice; }
    void SetIsChoice(int32_t value) { isChoice = value; }
    scriptrt::ManagedObject* GetDetail() const { return detail; }
    void SetDetail(scriptrt::ManagedObject* value) { detail = value; }
    scriptrt::String* GetSecondCaption() const { return secondCaption; }
    void SetSecondCaption(scriptrt::String* value) { secondCaption = value; }
    scriptrt::List<NationActionDefinition*>* GetEffects() const { return effects; }
    void SetEffects(scriptrt::List<NationActionDefinition*>* value) { effects = value; }
    Nation* GetEffectNation() const { return effectNation; }
    void SetEffectNation(Nation* value) { effectNation = value; }
    scriptrt::String* GetSound() const { return sound; }
    void SetSound(scriptrt::String* value) { sound = value; }
    scriptrt::String* GetEffectText() const { return effectText; }
    void SetEffectText(scriptrt::String* value) { effectText = value; }

    int32_t wasPaused = 0;
    scriptrt::String* title = nullptr;
    scriptrt::String* text = nullptr;
    VantoEngine::Sprite* picture = nullptr;
    int32_t pausesGame = 0;
    PopupAction* confirmAction = nullptr;
    PopupAction* secondAction = nullptr;
    int32_t isChoice = 0;
    scriptrt::ManagedObject* detail = nullptr;
    scriptrt::String* secondCaption = nullptr;
    scriptrt::List<NationActionDefinition*>* effects = nullptr;
    Nation* effectNation = nullptr;
    scriptrt::String* sound = nullptr;
    scriptrt::String* effectText = nullptr;
    // Why the first answer cannot be given now (shown under the text, the answer greyed); none: it can.
    scriptrt::String* firstRefusal = nullptr;
    // The rules' form: the notification action its button opens, its style and button text.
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
    // A timed alert of the category carrying the message; its action shows the message, whose answers
    // then mark the alert done (PopupNotificationAction).
    void InitWithPopup(PopupMessage* message, int32_t category, int32_t timeLeft);
    PopupMessage* GetPopup() const { return popup; }
    // A popup alert's options: its message's effect rows when it carries a message, else the effect
    // texts of its report's action (GetReportAction). With neither, the runtime's null-reference failure
    // ends the step. Both forms' titles are their title, set when they are made.
    scriptrt::ManagedObject* GetOptions() const;
    // The action a report alert shows the outcome of; none on the base.
    virtual WarAction* GetReportAction() const { return nullptr; }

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

// A report of the feed (kind 1, category 4, type id 20): a title (the text itself, its creator has looked it
// up), two payloads its creator chooses and the date it was made on.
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
