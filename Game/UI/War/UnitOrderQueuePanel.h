#pragma once

// The running unit orders of the player (or of the nation in focus): one canvas row per order, or one
// widget-kit row per ordered unit (a kit row cancels one unit), made once for it (the known orders keep
// more rows from being made), refreshed, and taken away when its order ends or is cancelled. Without any order the
// panel hides its shown object (its own, unless the scene gives the part around the rows, so that the panel keeps
// hearing the frames and shows again with the next order). Rows are canvas rows or widget-kit rows, whichever the
// prefab carries. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class GameObject;
class Transform;
} // namespace VantoEngine

namespace Game
{
class NationModuleHost;
class StockOrder;
class UnitOrderRow;
class UnitOrderRowKit;

class UnitOrderQueuePanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(UnitOrderQueuePanel)
public:
    // Scene data.
    bool usePlayer = true;
    VantoEngine::GameObject* rowPrefab = nullptr;
    VantoEngine::GameObject* shownObject = nullptr;
    VantoEngine::Transform* rowParent = nullptr;
    // State.
    scriptrt::List<StockOrder*>* knownOrders = nullptr;
    scriptrt::List<UnitOrderRow*>* rows = nullptr;
    scriptrt::List<UnitOrderRowKit*>* kitRows = nullptr;

    void Construct();
    // Every frame, so that a new order shows at once.
    void Update();
    void Refresh() override;
    void AddNewOrders(NationModuleHost& host);
    void RemoveFinishedRows();
    void ForgetFinishedOrders();

private:
    NationModuleHost* ShownHost();
};
} // namespace Game
