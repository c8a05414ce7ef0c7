/*
 * Fires a scenario event by the key typed into the window. Both button handlers take the same
 * path: read the field, log a warning with the key, then call the event manager of the current
 * session, which is looked up anew on each click. The session and its manager are required, while
 * a missing field only gives a null key, which is passed on as it is.
 */
#include "Game/UI/Popups/EventTestWindow.h"

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"

namespace Game
{
namespace
{
ScenarioEventManager& EventTestEvents()
{
    GameSession* session = GameSession::GetCurrent();
    return Checked::Ref(session != nullptr ? session->GetEventManager() : nullptr, "the scenario event manager");
}

void EventTestLog(const char* what, scriptrt::String* key)
{
    GameLog::Warning(what + (key != nullptr ? scriptrt::StringToUTF8(key) : std::string()));
}
} // namespace

void EventTestWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetEventTriggerWindow(this);
}

scriptrt::String* EventTestWindow::GetKey() const
{
    return VantoEngine::IsAlive(keyField) ? keyField->get_text() : nullptr;
}

void EventTestWindow::TriggerEvent()
{
    scriptrt::String* key = GetKey();
    // Logged before the manager is looked up, so the click leaves a line even when there is no
    // manager.
    EventTestLog(Keys::kEventTestTriggeredWarning, key);
    EventTestEvents().TriggerEvent(key, nullptr, -1, false);
}

void EventTestWindow::StartEvent()
{
    scriptrt::String* key = GetKey();
    EventTestLog(Keys::kEventTestStartedWarning, key);
    EventTestEvents().StartEventByKey(key, -1, false);
}

SCRIPTRT_CLASS(EventTestWindow, "Game.dll", "Game", "EventTestWindow", GameWindowBase)
{
    using Self = EventTestWindow;
    c.AddField("keyField", &Self::keyField);
    c.AddMethod<&Self::TriggerEvent>("TriggerEvent");
    c.AddMethod<&Self::StartEvent>("StartEvent");
}
} // namespace Game
