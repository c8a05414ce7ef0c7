#pragma once

// The operations one side of a war front may order, one row each, one row selected with its
// requirements shown against both sides' stock, and the apply control shown only while the side may
// order. Open while one of the clock's holds is taken, the modal backdrop held and the war window
// locked; closing gives all three back (the clock runs again once no window holds it, unless it stood
// before). It opens and closes itself, outside the window queue.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class FrontActionRow;
class FrontSide;
class SideStockPanel;
class WarWindow;

class FrontActionWindow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(FrontActionWindow)
public:
    // Scene data.
    VantoEngine::GameObject* rowParent = nullptr;
    FrontActionRow* rowPrefab = nullptr;
    VantoEngine::GameObject* applyObject = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    SideStockPanel* ownStockPanel = nullptr;
    SideStockPanel* otherStockPanel = nullptr;
    // State.
    scriptrt::List<FrontActionRow*>* rows = nullptr;
    FrontSide* side = nullptr; // also called NationBoundRecord
    bool holdsClock = false;
    FrontActionRow* selectedRow = nullptr;
    WarWindow* warWindow = nullptr;

    void Construct();
    void Open(FrontSide* record);
    void FillRows();
    void RefreshRows();
    void SelectRow(FrontActionRow* row);
    // The apply control: the selected row's confirm.
    void ApplySelected();
    void Close();
    bool IsOpen();
    void OnDestroy();

    FrontActionRow* GetSelectedRow() const { return selectedRow; }
    WarWindow* GetWarWindow() const { return warWindow; }
    void SetWarWindow(WarWindow* value) { warWindow = value; }

private:
    void ReleaseClock();
};
} // namespace Game
