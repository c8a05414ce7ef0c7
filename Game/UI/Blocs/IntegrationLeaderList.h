#pragma once

// The integration window's list of every active bloc leadership, the player's own among them: the
// leader's flag and name, its share of all the listed leaderships (the shares of one refresh add up to
// the whole), the attraction the leader keeps toward the player's leadership, whether the player is one
// of its candidates and the bonus it pays the player then, and the player's opt-out (asked first, in
// either direction). Ordered by share, economic weight and the leader's economic value, the greatest
// first, then by leader name Z to A and nation index. It follows the bloc scoring's changes while
// enabled. Main thread only.

#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class BlocLeadership;
class IntegrationLeaderList;

// The program's leader and its candidates other than the leader, one line each, on hover.
class IntegrationMembersTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(IntegrationMembersTooltip)
public:
    BlocLeadership* program = nullptr;

    bool FillTooltip() override;
};

class IntegrationLeaderRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(IntegrationLeaderRow)
public:
    static constexpr const char* kShareFormat = "F2";
    // The popups' kinds, as the popup window's icons number them.
    static constexpr int32_t kOptOutPopupKind = 6;
    static constexpr int32_t kOptInPopupKind = 7;

    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Image* attractionBar = nullptr;
    VantoEngine::UI::Text* attractionLabel = nullptr;
    VantoEngine::UI::Text* shareLabel = nullptr;
    VantoEngine::UI::Text* memberShareLabel = nullptr;
    VantoEngine::GameObject* candidateMarker = nullptr;
    VantoEngine::GameObject* optedOutMarker = nullptr;
    VantoEngine::GameObject* anyMarker = nullptr;
    IntegrationMembersTooltip* membersTooltip = nullptr;
    int32_t percentScale = 100;
    // State.
    BlocLeadership* program = nullptr;
    IntegrationLeaderList* list = nullptr;

    // Stores the program (also the members tooltip's) and refreshes with the raw share.
    void SetProgram(BlocLeadership* value);
    BlocLeadership* GetProgram() const { return program; }
    // The share shown is the program's times the normaliser, clamped to 0..1 (0 while no listed program
    // totals 1 or more).
    using NationComponent::Refresh;
    void Refresh(float normaliser);
    void OnClickGoTo();
    // Each asks first; nothing when the player is already out (or already in).
    void OnClickOptOut();
    void OnClickOptIn();
    void ConfirmOptOut();
    void ConfirmOptIn();
};

class IntegrationLeaderList : public VantoEngine::NovaBehaviour, public BlocScoringListener
{
    SCRIPTRT_MANAGED_CLASS(IntegrationLeaderList)
public:
    // Scene data.
    VantoEngine::GameObject* emptyNotice = nullptr;
    IntegrationLeaderRow* rowPrefab = nullptr;
    VantoEngine::Transform* content = nullptr;
    // State.
    scriptrt::List<IntegrationLeaderRow*>* rows = nullptr;
    BlocScoring* scoring = nullptr;

    // Engine messages: the row list; listening to the bloc scoring while enabled and the player has a
    // leadership module.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnBlocScoresChanged() override { Refresh(); }

    // Rows of programs no longer active go, the active ones get theirs, then the order.
    void Refresh();

private:
    void SortRows();
};
} // namespace Game
