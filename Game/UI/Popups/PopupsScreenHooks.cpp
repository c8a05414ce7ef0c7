// The model's plain messages and questions as popups, and its scenario events in the event popup.

#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
namespace
{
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
    PopupScreens::Hooks.showMessage = [](scriptrt::String* title, scriptrt::String* message)
    { Message(nullptr, title, message, 0); };
    PopupScreens::Hooks.showChoice =
        [](scriptrt::String* title, scriptrt::String* message, int32_t, bool choice, NotificationAction* asker)
    {
        if (choice)
            PopupWindow::ShowChoice(Action<&AnswerYes>(asker), Action<&AnswerNo>(asker), title, message, 0,
                                    kModelMessagesPause, nullptr);
        else
            Message(Action<&AnswerYes>(asker), title, message, 0);
    };
    ScenarioEventManager::Screens.showEvent = [](ScenarioEventDefinition* definition, Nation*)
    { ScenarioEventPopupHolder::OpenFor(definition); };
    ScenarioEventManager::Screens.isEventShown = &ScenarioEventPopupHolder::IsShowing;
}

void ClearPopups()
{
    PopupScreens::Hooks.showMessage = nullptr;
    PopupScreens::Hooks.showChoice = nullptr;
    ScenarioEventManager::Screens.showEvent = nullptr;
    ScenarioEventManager::Screens.isEventShown = nullptr;
}
} // namespace Game::ScreenHooks
