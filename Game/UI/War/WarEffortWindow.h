#pragma once

// The window of the player's war effort: it holds its player panels (the war overview, the ranking of
// the nations' war effort, the army's panel and its item chips) and refreshes each while shown. It holds its panel
// registry slot; the HUD's war-effort button toggles it. Open over the shown war window, it covers it: one set of rows
// and one Close button show at a time. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class PlayerPanelBase;
class WarEffortRankingList;

class WarEffortWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarEffortWindow)
public:
    // Scene data.
    scriptrt::List<PlayerPanelBase*>* panels = nullptr;
    WarEffortRankingList* rankingList = nullptr; // one of the panels: the war module host's markers reach it

    // The registry's war-effort window; null when there is none.
    static WarEffortWindow* Find();
    void RegisterWithPanelManager() override;
    void RefreshContent() override;
    void OnShowing() override;
    void OnHiding() override;
};

// The HUD button and the war tab's button: a thin call onto the registry's war-effort window, closing
// the window the button sits in first.
class WarEffortButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarEffortButton)
public:
    void OnClick();
};
} // namespace Game
