/*
 * Asks for the current session's player nation at each call through GetPlayerItems and keeps no
 * module in between, so the icon follows a change of player. Click runs the base action and then
 * the virtual OpenPanel, which lets a subclass change the window without touching the tap.
 */
#include "Game/UI/Notifications/JobSlotsNotificationIcon.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
NationItemModule* JobSlotsNotificationIcon::GetPlayerItems()
{
    const GameSession* session = GameSession::GetCurrent();
    const Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // The cast also gives null for an item module of another class, so callers need just one test.
    return Nation::IsAlive(player) ? dynamic_cast<NationItemModule*>(player->GetItemModule()) : nullptr;
}

bool JobSlotsNotificationIcon::Shows(Notification* notice)
{
    // The total decides, not the free count: 0 free of 3 still shows the icon, 0 of 0 does not. A
    // real notice is refused without a lookup.
    const NationItemModule* items = notice == nullptr ? GetPlayerItems() : nullptr;
    return items != nullptr && items->GetTotalSlots() > 0;
}

void JobSlotsNotificationIcon::Refresh()
{
    NotificationIcon::Refresh();
    const NationItemModule* items = GetPlayerItems();
    if (items == nullptr || !VantoEngine::IsAlive(slotsLabel))
        return;
    scriptrt::String* text =
        ScreenText::Fill(Keys::kJobSlotsIconFormat, ScreenText::Chars(ScreenText::Number(items->GetFreeSlots())),
                         ScreenText::Chars(ScreenText::Number(items->GetTotalSlots())));
    // Compares the characters, not the pointers, because the text was built anew just above.
    if (ScreenText::Chars(slotsLabel->get_text()) != ScreenText::Chars(text))
        slotsLabel->set_text(text);
}

void JobSlotsNotificationIcon::Click()
{
    NotificationIcon::Click();
    OpenPanel();
}

void JobSlotsNotificationIcon::OpenPanel()
{
    const PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = panels != nullptr ? panels->GetItemMapWindow() : nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(JobSlotsNotificationIcon, "Game.dll", "Game", "JobSlotsNotificationIcon", NotificationIcon)
{
    c.AddField("slotsLabel", &JobSlotsNotificationIcon::slotsLabel);
}
} // namespace Game
