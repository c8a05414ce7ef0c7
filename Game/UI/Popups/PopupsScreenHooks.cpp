// The model's plain messages and questions as popups, and its scenario events in the event popup.

#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Rules/Notifications/PopupNotificationAction.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Notifications/ReportNotificationAction.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ReportWindow.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
namespace
{
// A named function rather than a lambda, because its address is a template argument of Action; the
// asker is passed along as the action's target.
void AnswerYes(NotificationAction* asker)
{
    asker->Answer(true);
}
void AnswerNo(NotificationAction* asker)
{
    asker->Answer(false);
}
} // namespace

void InstallPopups()
{
    // Each hook set here needs its reset in ClearPopups. The lambdas capture nothing and look up
    // the panels at each call, so no window pointer is kept between calls.
    PopupScreens::Hooks.showMessage = [](scriptrt::String* title, scriptrt::String* message)
    { Message(nullptr, title, message, 0); };
    PopupScreens::Hooks.showChoice =
        [](scriptrt::String* title, scriptrt::String* message, int32_t, bool choice, NotificationAction* asker)
    {
        // Without a choice the asker still gets its answer, but the only one wired up is yes.
        if (choice)
            PopupWindow::ShowChoice(Action<&AnswerYes>(asker), Action<&AnswerNo>(asker), title, message, 0,
                                    kModelMessagesPause, nullptr);
        else
            Message(Action<&AnswerYes>(asker), title, message, 0);
    };
    ScenarioEventManager::Screens.showEvent = [](ScenarioEventDefinition* definition, Nation*)
    { ScenarioEventPopupHolder::OpenFor(definition); };
    ScenarioEventManager::Screens.isEventShown = &ScenarioEventPopupHolder::IsShowing;
    // An alert's message goes through the window queue like any other popup; an alert opened again before
    // its message was answered (a double tap) does not queue it a second time.
    PopupNotificationAction::Screens.showPopup = [](PopupMessage* message)
    {
        PanelManager* panels = PanelManager::GetInstance();
        // A panel manager may be gone while its pointer is not null, hence IsAlive. False tells
        // the caller that there was no queue to take the message; a message already waiting counts
        // as shown and gives true.
        WindowQueue* queue = VantoEngine::IsAlive(panels) ? panels->GetWindowQueue() : nullptr;
        if (!VantoEngine::IsAlive(queue))
            return false;
        if (!queue->HasMessage(message))
            queue->AddMessage(message);
        return true;
    };
    ReportNotificationAction::Screens.showReport = [](scriptrt::ManagedObject* report)
    {
        PanelManager* panels = PanelManager::GetInstance();
        // The cast gives null for a window of another type, which then fails the same check as a
        // missing one.
        auto* window = VantoEngine::IsAlive(panels) ? dynamic_cast<ReportWindow*>(panels->GetReportWindow()) : nullptr;
        if (!VantoEngine::IsAlive(window))
            return false;
        // The report is handed over before the plain Show call.
        window->Show(report);
        window->Show();
        return true;
    };
}

void ClearPopups()
{
    // Drops the same six hooks InstallPopups sets, leaving null in each.
    PopupScreens::Hooks.showMessage = nullptr;
    PopupScreens::Hooks.showChoice = nullptr;
    ScenarioEventManager::Screens.showEvent = nullptr;
    ScenarioEventManager::Screens.isEventShown = nullptr;
    ReportNotificationAction::Screens.showReport = nullptr;
    PopupNotificationAction::Screens.showPopup = nullptr;
}
} // namespace Game::ScreenHooks
