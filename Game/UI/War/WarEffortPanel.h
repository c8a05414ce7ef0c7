#pragma once

// The player's war effort in brief: the army's points and scaled amount, the free budget it may use
// against its capacity (clamped to 0..capacity), and one row per running batch, kept with the army's
// order events and dropped once a batch is closed or done. Its two buttons open the trade window to buy
// or to release points. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/PlayerPanelBase.h"

namespace VantoEngine
{
class GameObject;
class Transform;
namespace UI
{
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ArmyModule;
class ArmyOrder;
class NationComponent;
class WarEffortBatchRow;
class WarEffortTradeWindow;

class WarEffortPanel : public PlayerPanelBase
{
    SCRIPTRT_MANAGED_CLASS(WarEffortPanel)
public:
    // Scene data.
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* poolFormat = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* pointsLabel = nullptr;
    VantoEngine::UI::Text* amountLabel = nullptr;
    VantoEngine::UI::Text* poolLabel = nullptr;
    WarEffortBatchRow* rowPrefab = nullptr;
    VantoEngine::Transform* rowContainer = nullptr; // shown only while batches run
    scriptrt::List<NationComponent*>* extraWidgets = nullptr;
    WarEffortTradeWindow* tradeWindowPrefab = nullptr;
    // State.
    scriptrt::String* titleText = nullptr;
    ArmyModule* module = nullptr;
    GameList<WarEffortBatchRow*> rows;
    WarEffortTradeWindow* tradeWindow = nullptr;

    void Construct();
    void Init() override;
    // Shown again, it catches up with what changed while it was away.
    void OnEnable();
    void Refresh() override;
    void OnDestroy();
    // Nothing for a batch that has its row.
    void AddRow(ArmyOrder* batch);
    void RemoveRow(ArmyOrder* batch);
    void SyncRows();
    void OpenTradeWindow(bool buying);
    void OpenBuyWindow() { OpenTradeWindow(true); }
    void OpenReleaseWindow() { OpenTradeWindow(false); }

    const GameList<WarEffortBatchRow*>& GetRows() const { return rows; }
    WarEffortTradeWindow* GetTradeWindow() const { return tradeWindow; }
};
} // namespace Game
