#pragma once

// A row of the integration window's candidate list: one nation the player's leadership courts, with its
// flag, name, score, the share it gives the leadership (red to green), its breakdown fill, where its
// economy stands among the nations (red, yellow, green), its level as
// pips, and the controls to raise or lower the level (each asked first), remove it (asked first; its
// slot cools down) and look at it on the map. The leadership's own nation has no remove or raise
// control. Its tooltips (the score breakdown, the candidate view and the step cost) take the row as
// their owner when it wakes; the label formats of the seven score components ("Relation: {0}") are
// looked up then too. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class BlocCandidate;
class BlocCandidateTooltip;
class BlocScoreTooltip;
class BlocStepCostIndicator;

// also called IntegrationCandidateRow
class BlocCandidateRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocCandidateRow)
public:
    // The seven components, in the order the score tooltip lists their points.
    enum Label : int32_t
    {
        kLeader = 0,
        kRelation = 1,
        kDistance = 2,
        kSameBloc = 3,
        kCivilisation = 4,
        kTotal = 5,
        kLeadership = 6,
        kLabelCount = 7,
    };
    // The popups' kinds, as the popup window's icons number them.
    static constexpr int32_t kRemovePopupKind = 3;
    static constexpr int32_t kLevelPopupKind = 4;

    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Text* scoreLabel = nullptr;
    VantoEngine::UI::Image* progressBar = nullptr;
    VantoEngine::UI::Image* breakdownBar = nullptr;
    VantoEngine::UI::Image* economyBar = nullptr;
    VantoEngine::GameObject* removeControl = nullptr;
    VantoEngine::GameObject* raiseControl = nullptr;
    VantoEngine::Transform* pipContent = nullptr;
    VantoEngine::GameObject* pipPrefab = nullptr;
    VantoEngine::GameObject* notPlayerMarker = nullptr;
    float tooltipScale = 100.0f;
    // The row's children: the breakdown refreshed at the end of every row refresh (also called
    // IntegrationBreakdownTooltip), and the candidate view and the step cost shown over the row.
    BlocScoreTooltip* detailChild = nullptr;
    BlocCandidateTooltip* candidateChild = nullptr;
    BlocStepCostIndicator* stepCostChild = nullptr;
    // State.
    BlocCandidate* candidate = nullptr;
    scriptrt::List<scriptrt::String*>* labels = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* pips = nullptr;

    // The base's start-up, the seven label texts, and the children given the row.
    void SetUp() override;
    BlocCandidate* GetCandidate() const { return candidate; }
    // Stores the record and refreshes.
    void SetCandidate(BlocCandidate* value);
    // The label format of the component; the texts are looked up first when the row has not woken yet.
    scriptrt::String* GetLabel(Label which);
    // A row whose record or nation is gone keeps what it showed; the breakdown child refreshes always.
    void Refresh() override;
    // The hover text: "<nation>: <score x tooltipScale>", or the plain key without a record.
    bool FillTooltip() override;

    void OnClickRemove();
    void ConfirmRemove();
    void OnClickRaise();
    void ConfirmRaise();
    void OnClickLower();
    void ConfirmLower();
    void OnClickGoTo();

private:
    void LoadLabels();
    void RefreshPips();
    bool IsOwnNation() const;
};
} // namespace Game
