#include "Game/Rules/Notifications/NotificationTicker.h"

#include <string>

#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The kit label on the label's object, or below it, shows the text; without one only the text is kept.
void NotificationTickerWrite(VantoEngine::GameObject* labelObject, scriptrt::String* text)
{
    auto* label =
        VantoEngine::IsAlive(labelObject) ? labelObject->GetComponentInChildren<WidgetKit::KitLabel>(true) : nullptr;
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}
} // namespace

void NotificationTicker::Awake()
{
    GameSession* session = GameSession::GetCurrent();
    manager = session != nullptr ? session->GetNotifications() : nullptr;
    textTable = TextTable::GetInstance();
}

void NotificationTicker::Update()
{
    // A HUD that woke before the session had its manager finds it later.
    if (!VantoEngine::IsAlive(manager))
        Awake();
    if (!VantoEngine::IsAlive(manager))
        return;
    const size_t count = manager->GetList(kNotificationReport).size();
    if (VantoEngine::IsAlive(counterLabel))
        counterLabel->SetActive(count > 1);
    if (count > 1)
    {
        counterText = scriptrt::StringNew(std::to_string(count - 1).c_str());
        NotificationTickerWrite(counterLabel, counterText);
    }
    current = manager->GetNewest(kNotificationReport);
    // A report about a nation no longer in the game is passed over; one about no nation (the wars' and
    // treaties' reports) is shown.
    if (current != nullptr && current->GetNation() != nullptr && !Nation::IsAlive(current->GetNation()))
        current = nullptr;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->SetActive(current != nullptr);
    // A report's line is made once, when it becomes the one shown: it does not change while it stays.
    if (current != nullptr && current != formattedNotification)
    {
        formattedNotification = current;
        titleText = FormatText(current);
        NotificationTickerWrite(titleLabel, titleText);
    }
    const int32_t direction = current != nullptr ? 1 : -1;
    if (direction != shownDirection && VantoEngine::IsAlive(showAnimation))
    {
        shownDirection = direction;
        showAnimation->Play(direction > 0);
    }
}

scriptrt::String* NotificationTicker::FormatText(Notification* notification)
{
    scriptrt::String* title = VantoEngine::IsAlive(textTable) && !notification->IsTitleText()
                                  ? textTable->Get(notification->GetTitle())
                                  : notification->GetTitle();
    auto* dated = dynamic_cast<DatedNotification*>(notification);
    if (dated == nullptr)
        return title;
    static scriptrt::String* const empty = scriptrt::StringNew("");
    auto* payloads = scriptrt::NewArray<scriptrt::ManagedObject*>(2);
    (*payloads)[0] = dated->GetPayload() != nullptr ? dated->GetPayload() : empty;
    (*payloads)[1] = dated->GetSecondPayload();
    scriptrt::String* format = scriptrt::StringConcat(title, dated->GetDateLine());
    std::string failure;
    scriptrt::String* text = FormatGameText(format, payloads, failure);
    // Shown each frame: one line for the report, not one a frame.
    if (failure.empty())
    {
        if (failedNotification == notification)
            failedNotification = nullptr;
    }
    else if (failedNotification != notification)
    {
        failedNotification = notification;
        GameLog::Error(UnformattableTextLine("The report's title", format, failure));
    }
    return text;
}

SCRIPTRT_CLASS(NotificationTicker, "Game.dll", "Game", "NotificationTicker", VantoEngine::NovaBehaviour)
{
    c.AddField("titleLabel", &NotificationTicker::titleLabel);
    c.AddField("counterLabel", &NotificationTicker::counterLabel);
    c.AddField("showAnimation", &NotificationTicker::showAnimation);
    c.AddMethod<&NotificationTicker::Awake>("Awake");
    c.AddMethod<&NotificationTicker::Update>("Update");
}
} // namespace Game
