#pragma once

// One unit type of the player's nation: name, icon, category and description, the units owned, what one
// unit costs and its build days, its components, whether it is unlocked; from it the order window opens in
// order mode (unlocked and capacity left) or in disband mode (units available). Refreshed from the model
// every frame while it has a record; the deployment filter beside it lists the fronts that hold units
// of the type. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine
{
class Behaviour;
} // namespace VantoEngine

namespace VantoEngine::UI
{
class Button;
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ActionMessageItem;
class DeploymentFilterPanel;
class NationModuleHost;
class RegistryEntryLabel;
class StockRecord;
class UnitComponentRow;

class UnitDetailWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(UnitDetailWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
    VantoEngine::UI::Text* moneyRowLabel = nullptr;
    VantoEngine::UI::Text* actionPointRowLabel = nullptr;
    VantoEngine::UI::Text* buildDaysRowLabel = nullptr;
    VantoEngine::UI::Text* loadRowLabel = nullptr;
    VantoEngine::UI::Text* poolRowLabel = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    VantoEngine::UI::Text* categoryLabel = nullptr;
    VantoEngine::GameObject* componentsArea = nullptr;
    VantoEngine::GameObject* lockedNotice = nullptr;
    UnitComponentRow* componentRowPrefab = nullptr;
    // Enabled exactly while the player may use the type (its item held, or none needed); the unlock
    // notice shows otherwise.
    VantoEngine::Behaviour* requirementMarker = nullptr;
    VantoEngine::GameObject* unlockNotice = nullptr;
    RegistryEntryLabel* unlockEntryChip = nullptr;
    VantoEngine::UI::Button* orderButton = nullptr;
    ActionMessageItem* orderHint = nullptr;
    scriptrt::String* hintKey = nullptr;
    VantoEngine::GameObject* disbandButton = nullptr;
    // Given the shown type's key; hidden with the components for a locked type.
    DeploymentFilterPanel* deploymentFilter = nullptr;
    // State.
    scriptrt::List<UnitComponentRow*>* componentRows = nullptr;
    WindowCloseCallback* orderCallback = nullptr;
    WindowCloseCallback* disbandCallback = nullptr;
    StockRecord* stock = nullptr;

    void RegisterWithPanelManager() override;
    void PrepareWake() override;
    void SetStock(StockRecord* record) { stock = record; }
    StockRecord* GetStock() const { return stock; }
    void Show(WindowCloseCallback* order, WindowCloseCallback* disband);
    void OnClickOrder();
    void OnClickDisband();
    void Update();
    void RefreshOrderButton();
    void RefreshUnlock();

    // The host's detail request: the record stored, the disband button shown while units are available,
    // and the window shown with the two openers of the order window.
    static void OpenFor(NationModuleHost& host, StockRecord& record);
    static UnitDetailWindow* Find();
    static void SetActiveIfChanged(VantoEngine::GameObject* object, bool active);

    using GameWindowBase::Show;

private:
    void RefreshComponents();
    UnitComponentRow* ComponentRow(int32_t index);
};
} // namespace Game
