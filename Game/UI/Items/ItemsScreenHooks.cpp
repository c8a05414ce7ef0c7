// The item registry's messages (an item's result, a new capital, a finished building) and its requests
// in the item request window.

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/ScreenHookFamilies.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game::ScreenHooks
{
namespace
{
// Action takes its function as a template argument, so each of these wrappers supplies a plain
// function with one parameter; the object bound to the button arrives as that argument.
void FocusOrder(ItemOrder* order)
{
    ItemRegistryEntry::FocusResult(order);
}
void FocusCapitalOf(Nation* nation)
{
    ItemRegistryEntry::FocusCapital(nation);
}
void CenterOnBuilding(Province* province)
{
    BuildingDefinition::CenterOnProvince(province);
}
} // namespace

// The lambdas capture nothing and look up their windows, session and database on each call, so
// installing does not depend on any of those existing yet. ClearItems resets the same four hooks;
// one added here needs its line there.
void InstallItems()
{
    ItemRegistry::Screens.showMessage = [](scriptrt::String* title, scriptrt::String* message, scriptrt::String*,
                                           VantoEngine::Sprite* picture,
                                           scriptrt::List<NationActionDefinition*>* effects, ItemOrder* result)
    {
        // The effects are set for the next message, so this has to come before ShowMessage.
        // Without a popup window they are dropped, but ShowMessage is still called.
        if (PopupWindow* popup = WindowQueue::GetPopupWindow())
            popup->SetNextExtras(effects, nullptr, nullptr);
        // Without a result the action is null, so the message has nothing to focus.
        PopupWindow::ShowMessage(result != nullptr ? Action<&FocusOrder>(result) : nullptr, title, message, 0,
                                 kModelMessagesPause, picture, nullptr);
    };
    ItemRegistry::Screens.showCapitalMessage = [](scriptrt::String* title, scriptrt::String* message,
                                                  VantoEngine::Sprite* picture, scriptrt::String* caption,
                                                  Nation* capitalOf)
    {
        MessageWithButton(capitalOf != nullptr ? Action<&FocusCapitalOf>(capitalOf) : nullptr, title, message, caption,
                          picture);
    };
    BuildingDefinition::Screens.showCompletion = [](scriptrt::String* title, scriptrt::String* message,
                                                    scriptrt::String* imageName, scriptrt::String* caption,
                                                    Province* province)
    {
        // The building's picture by name from the definition database's icons; none without one.
        const GameSession* session = GameSession::GetCurrent();
        // Without a session the database stays null, and the message goes out with a null picture
        // instead of being lost.
        const DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
        MessageWithButton(province != nullptr ? Action<&CenterOnBuilding>(province) : nullptr, title, message, caption,
                          database != nullptr ? database->FindIcon(imageName) : nullptr);
    };
    ItemRegistry::Screens.showPanel = [](ItemRequest* request)
    {
        PanelManager* panels = PanelManager::GetInstance();
        // The cast yields null for an empty slot or a window of another type, so the one check
        // below covers both as well as a destroyed window.
        auto* window =
            VantoEngine::IsAlive(panels) ? dynamic_cast<ItemRequestWindow*>(panels->GetItemRequestWindow()) : nullptr;
        if (!VantoEngine::IsAlive(window))
            return;
        // A nation's own item to start or revoke goes through the cost dialog.
        if (VantoEngine::IsAlive(window->costPanel) && window->costPanel->ShowRequest(request))
            return;
        // Reached when there is no live cost panel or when its ShowRequest returned false; a true
        // result means the request is already on display there.
        window->ShowRequest(request);
    };
}

// After this the hooks hold null until InstallItems runs again.
void ClearItems()
{
    ItemRegistry::Screens.showMessage = nullptr;
    ItemRegistry::Screens.showPanel = nullptr;
    ItemRegistry::Screens.showCapitalMessage = nullptr;
    BuildingDefinition::Screens.showCompletion = nullptr;
}
} // namespace Game::ScreenHooks
