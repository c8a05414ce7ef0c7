#pragma once

// The Stages screen: the player's stage in figures over the whole ladder as action cards. It holds
// its panel registry slot; the category window's Stages item opens it. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class StageListPanel;
class StageSummaryPanel;

class StagesWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(StagesWindow)
public:
    // Scene data.
    StageSummaryPanel* summary = nullptr;
    StageListPanel* ladder = nullptr;

    void RegisterWithPanelManager() override;
    // The figures and cards as the window opens, before the clock's first tick; the cards follow the
    // player's jobs as they are then.
    void OnShowing() override;
};

// Opens the Stages screen when its object is shown: the category window's Stages page carries one.
// It first closes the window it sits in, which would otherwise stand beside the screen.
class StagesWindowButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StagesWindowButton)
public:
    void OnEnable() { OnClick(); }
    void OnClick();
};
} // namespace Game
