/*
 * Builds notifications and popup messages and holds the rules by which a notification ends.
 * Records are created empty by the runtime and then filled, by Init or field by field. An alert
 * with a popup is tied to its message by an action: Activate opens that action, and the message's
 * answers run through RunConfirm and RunSecond. Whether a record ends by days or by its done flag
 * depends on isTimed, which MarkDone, SetTimeLeft and IsExpired consult.
 */
#include "Game/Rules/Notifications/Notification.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Notifications/PopupIconLibrary.h"
#include "Game/Rules/Notifications/PopupNotificationAction.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
void NotificationAction::InitAction()
{
    // The table is fetched once; the action keeps this instance even if another becomes current
    // later.
    textTable = TextTable::GetInstance();
}

Notification* Notification::New(int32_t notificationKind, int32_t notificationCategory, int32_t notificationTypeId)
{
    auto* made = static_cast<Notification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(notificationKind, notificationCategory, notificationTypeId);
    return made;
}

// Call this before setting anything else, since a title, nation or action set earlier is wiped.
// Fields that subclasses add are not touched.
void Notification::Init(int32_t notificationKind, int32_t notificationCategory, int32_t notificationTypeId)
{
    kind = notificationKind;
    category = notificationCategory;
    typeId = notificationTypeId;
    title = nullptr;
    titleIsText = false;
    detail = nullptr;
    isPinned = false;
    isTimed = false;
    timeLeft = 0;
    isDismissed = false;
    isDone = false;
    action = nullptr;
    nation = nullptr;
    popup = nullptr;
}

void Notification::InitWithPopup(PopupMessage* message, int32_t notificationCategory, int32_t days)
{
    Init(kNotificationAlert, notificationCategory, kPopupTypeId);
    popup = message;
    // Without a message the alert is still timed, but has no title and no action, so Activate
    // returns false.
    if (message != nullptr)
    {
        title = message->title;
        detail = message->text;
        // Opened, the alert shows its message; the message's answer does what the alert's subject asks.
        action = PopupNotificationAction::New(message, this);
    }
    // Init has just made the record untimed, and SetTimeLeft would ignore the days until this flag
    // is set. With 0 days the alert is expired from the start.
    isTimed = true;
    timeLeft = days;
}

scriptrt::ManagedObject* Notification::GetOptions() const
{
    // The message decides even when it has no effects: null is then returned and the report is not
    // asked.
    if (popup != nullptr)
        return popup->GetEffects();
    return Checked::Ref(GetReportAction(), "the popup alert's message and report").GetEffectTexts();
}

// This form leaves confirmAction null, so RunConfirm falls through to the callback.
PopupMessage* PopupMessage::New(scriptrt::String* messageTitle, scriptrt::String* messageText,
                                NotificationAction* messageCallback, int32_t messageStyle,
                                scriptrt::String* messageButtonText)
{
    auto* made = static_cast<PopupMessage*>(scriptrt::ObjectNew(StaticClass()));
    made->title = messageTitle;
    made->text = messageText;
    made->callback = messageCallback;
    made->style = messageStyle;
    made->buttonText = messageButtonText;
    return made;
}

// This form leaves the callback null, so the first answer rests on the confirm action alone and
// does nothing without one.
PopupMessage* PopupMessage::Make(scriptrt::String* messageTitle, scriptrt::String* messageText, PopupAction* confirm,
                                 PopupAction* second, bool choice, bool pauses, VantoEngine::Sprite* messagePicture,
                                 int32_t iconNumber, scriptrt::ManagedObject* messageDetail, scriptrt::String* caption,
                                 scriptrt::List<NationActionDefinition*>* messageEffects, Nation* nation,
                                 scriptrt::String* messageSound)
{
    auto* made = static_cast<PopupMessage*>(scriptrt::ObjectNew(StaticClass()));
    made->title = messageTitle;
    made->text = messageText;
    made->confirmAction = confirm;
    made->secondAction = second;
    made->isChoice = choice ? 1 : 0;
    made->pausesGame = pauses ? 1 : 0;
    made->picture = messagePicture;
    // The library is asked for any non-zero number, even if a passed picture then wins, so it has
    // to exist in that case too. An icon that isn't found leaves the picture as passed.
    if (iconNumber != 0)
    {
        VantoEngine::Sprite* icon =
            Checked::Ref(PopupIconLibrary::GetInstance(), "the popup icon library").Find(iconNumber);
        if (icon != nullptr && messagePicture == nullptr)
            made->picture = icon;
    }
    made->detail = messageDetail;
    made->secondCaption = caption;
    made->effects = messageEffects;
    made->effectNation = nation;
    made->sound = messageSound;
    return made;
}

void PopupMessage::RunConfirm() const
{
    // The delegate comes before the callback, and only one of them runs. Whether the callback
    // opened a screen is not reported.
    if (confirmAction != nullptr)
        scriptrt::DelegateCall(confirmAction);
    else if (callback != nullptr)
        callback->Open();
}

void PopupMessage::RunSecond() const
{
    if (secondAction != nullptr)
        scriptrt::DelegateCall(secondAction);
}

void Notification::SetTimeLeft(int32_t days)
{
    if (isTimed)
        timeLeft = days;
}

void Notification::MarkDone(bool done)
{
    if (!isTimed)
        isDone = done;
    else if (done)
        timeLeft = -1;
}

bool Notification::IsExpired() const
{
    // A timed record with 1 day left is still current and with 0 it is expired; its done flag
    // plays no part.
    return isTimed ? timeLeft < 1 : isDone;
}

bool Notification::Activate()
{
    return action != nullptr && action->Open();
}

DatedNotification* DatedNotification::New(scriptrt::String* reportTitle, scriptrt::ManagedObject* first,
                                          scriptrt::ManagedObject* second, NotificationDate today)
{
    auto* made = static_cast<DatedNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->InitDated(reportTitle, first, second, today);
    return made;
}

void DatedNotification::InitDated(scriptrt::String* reportTitle, scriptrt::ManagedObject* first,
                                  scriptrt::ManagedObject* second, NotificationDate today)
{
    // Init comes first because it clears the title and its text flag, both set further down.
    Init(kNotificationReport, kCategory, kTypeId);
    payload = first;
    secondPayload = second;
    // The formatter takes objects, so the three numbers are boxed; positions 0, 1 and 2 are day,
    // month and year.
    auto* numbers = scriptrt::NewArray<scriptrt::ManagedObject*>(3);
    (*numbers)[0] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &today.day);
    (*numbers)[1] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &today.month);
    (*numbers)[2] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &today.year);
    // Made on the first report and shared by later ones.
    static scriptrt::String* const format = scriptrt::StringNew(Keys::kDatedNotificationDateLine);
    // Formatted once, so the report keeps the date it was made on while the clock moves on.
    dateLine = scriptrt::FormatComposite(format, numbers);
    title = reportTitle;
    // Every report is made with its title's text already looked up: looked up again it is a missing key.
    titleIsText = true;
}

SCRIPTRT_CLASS(NotificationAction, "Game.dll", "Game", "NotificationAction", scriptrt::ManagedObject)
{
    c.AddField("textTable", &NotificationAction::textTable);
    c.AddMethod<&NotificationAction::Open>("Open", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

SCRIPTRT_CLASS(NotificationHandler, "Game.dll", "Game", "NotificationHandler", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(Notification*)>::Add(c);
}

// The signature has no parameters, so what an answer works on must be bound into the delegate.
SCRIPTRT_CLASS(PopupAction, "Game.dll", "Game", "PopupAction", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(PopupMessage, "Game.dll", "Game", "PopupMessage", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(Notification, "Game.dll", "Game", "Notification", scriptrt::ManagedObject)
{
    // The registered names are capitalised, unlike the C++ members they lead to.
    c.AddField("Kind", &Notification::kind);
    c.AddField("Category", &Notification::category);
    c.AddField("Title", &Notification::title);
    c.AddField("Detail", &Notification::detail);
    c.AddField("IsPinned", &Notification::isPinned);
    c.AddField("IsTimed", &Notification::isTimed);
    c.AddField("TimeLeft", &Notification::timeLeft);
    c.AddField("IsDismissed", &Notification::isDismissed);
    c.AddField("IsDone", &Notification::isDone);
    c.AddField("Action", &Notification::action);
    c.AddField("TypeId", &Notification::typeId);
    c.AddField("Nation", &Notification::nation);
    c.AddMethod<&Notification::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

// Only the three added fields are registered here; the rest come with the parent class.
SCRIPTRT_CLASS(DatedNotification, "Game.dll", "Game", "DatedNotification", Notification)
{
    c.AddField("payload", &DatedNotification::payload);
    c.AddField("secondPayload", &DatedNotification::secondPayload);
    c.AddField("dateLine", &DatedNotification::dateLine);
}
} // namespace Game
