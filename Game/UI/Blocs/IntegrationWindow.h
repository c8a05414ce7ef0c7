#pragma once

// The window where the player founds, follows and ends the own bloc leadership (the integration
// program): its program panel, the list of its candidates and the list of every active leadership, all
// three refreshed together. While the leadership is inactive the panel shows the founding requirements
// the player still misses (one chip each) or, with none missing, the founding costs and the start
// button; only the points gate the button: the cash cost is taken however short the treasury is. While
// it is active the panel shows its income, upkeep, share and the stop button. Start and stop each ask
// first. Main thread only.

#include "Game/Modules/BlocLeadership.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
class Graphic;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class IntegrationCandidateList;
class IntegrationLeaderList;
class PopupMessage;

class IntegrationProgramPanel : public VantoEngine::NovaBehaviour,
                                public BlocLeadershipListener,
                                public BlocScoringListener
{
    SCRIPTRT_MANAGED_CLASS(IntegrationProgramPanel)
public:
    static constexpr const char* kShareFormat = "F2";
    // The popups' kinds, as the popup window's icons number them.
    static constexpr int32_t kStartPopupKind = 1;
    static constexpr int32_t kStopPopupKind = 2;

    // Scene data.
    float shareScale = 100.0f;
    VantoEngine::GameObject* requirementsGroup = nullptr;
    VantoEngine::Transform* requirementsContent = nullptr;
    VantoEngine::GameObject* startGroup = nullptr;
    VantoEngine::GameObject* runningGroup = nullptr;
    VantoEngine::GameObject* idleGroup = nullptr;
    VantoEngine::UI::Text* moneyCostLabel = nullptr;
    VantoEngine::UI::Text* actionCostLabel = nullptr;
    VantoEngine::UI::Text* incomeLabel = nullptr;
    VantoEngine::UI::Text* upkeepLabel = nullptr;
    VantoEngine::UI::Text* bonusLabel = nullptr;
    VantoEngine::UI::Text* shareLabel = nullptr;
    // A chip: a text naming the missing item (its entry's title, else its key).
    VantoEngine::UI::Text* requirementChipPrefab = nullptr;
    VantoEngine::UI::Button* startButton = nullptr;
    IntegrationCandidateList* candidateList = nullptr;
    // State.
    scriptrt::List<VantoEngine::UI::Text*>* requirementChips = nullptr;
    scriptrt::List<scriptrt::String*>* chipKeys = nullptr;
    PopupMessage* currentPopup = nullptr;
    BlocLeadership* listenedTo = nullptr;
    BlocScoring* scoringListened = nullptr;

    // Engine messages: the chip lists; listening to the player's leadership and the scoring while enabled.
    void Awake();
    void OnEnable();
    void OnDisable();
    // A change of an active leadership refreshes the shown panel; a stopped one is left to the next refresh.
    void OnLeadershipChanged(BlocLeadership* leadership) override;
    void OnBlocScoresChanged() override;

    // Nothing without a player leadership module.
    void Refresh();
    // Missing requirements as chips; true when any is missing.
    bool RefreshRequirements(BlocLeadership& program);
    void RefreshStartCosts(BlocLeadership& program, bool force);
    void RefreshTotals(BlocLeadership& program);

    void ConfirmStart();
    void ConfirmStop();
    void StartProgram();
    void StopProgram();
};

class IntegrationWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(IntegrationWindow)
public:
    // Scene data.
    IntegrationProgramPanel* programPanel = nullptr;
    IntegrationCandidateList* candidateList = nullptr;
    IntegrationLeaderList* leaderList = nullptr;

    void RegisterWithPanelManager() override;
    // Shown first (its parts wake with their root), then refreshed.
    void ShowWithCallback(WindowCloseCallback* callback) override;
    void RefreshContent() override { Refresh(); }
    // While shown: the program panel, the candidates and the leaders, in this order.
    void Refresh();
};
} // namespace Game
