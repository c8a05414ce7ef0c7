#pragma once

// The council window: the names of the council's resolutions in force, one row each, filled as it
// shows (a line saying there are none when the council has passed nothing). The HUD's council button
// and the council's notices open it. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class CouncilWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CouncilWindow)
public:
    // Scene data: the rows' holder and the row cloned under it per resolution, and the line shown
    // without any.
    VantoEngine::GameObject* inForceRows = nullptr;
    VantoEngine::UI::Text* inForceRowPrefab = nullptr;
    VantoEngine::GameObject* noneLine = nullptr;

    void RegisterWithPanelManager() override;
    void OnShowing() override;

    // The rows' texts, in the council's order.
    int32_t GetRowCount() const;
    VantoEngine::UI::Text* GetRow(int32_t index) const;

private:
    void FillInForce();
};
} // namespace Game
