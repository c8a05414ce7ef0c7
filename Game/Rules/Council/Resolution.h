#pragma once

// The council's resolutions: a kind as the designer set it up (ResolutionDefinition), one proposed,
// voted or in-force copy of it (Resolution), and the weights computer-led members score a kind with
// (VoteScoring), which also keeps the lobbying bonuses won for the kind.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class AnimationCurve;
class Object;
} // namespace VantoEngine

namespace Game
{
class Nation;
class Notification;
class Resolution;
class ResolutionEffect;
class ResolutionManager;
class ResolutionTargetFilter;

// A nation's category: the category of its indexed stage record. 0, 1 and 2 have their own affinity
// lists; every other value shares one.
enum class NationCategory : int32_t
{
    First = 0,
    Second = 1,
    Third = 2,
    Other = 3,
};
constexpr int32_t kNationCategoryCount = 4;
int32_t NationCategoryOf(const Nation* nation);

// An entry of the council's chance and scoring lists, as scene data holds them: a category (a nation
// category in the scoring lists, a stage index in the chance lists) and its weight.
class CategoryWeight : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CategoryWeight)
public:
    int32_t category = 0;
    float weight = 0.0f;

    static CategoryWeight* New(int32_t category, float weight);
};
using CategoryWeights = scriptrt::List<CategoryWeight*>;

struct LobbyBonus
{
    float bonus = 0.0f;
    float step = 0.0f;
};

class VoteScoring : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(VoteScoring)
public:
    CategoryWeights* proposalAttitude = nullptr;
    CategoryWeights* repealAttitude = nullptr;
    CategoryWeights* affinityForCategory0 = nullptr;
    CategoryWeights* affinityForCategory1 = nullptr;
    CategoryWeights* affinityForCategory2 = nullptr;
    float sameBlocBonus = 5.0f;
    float targetBonus = 5.0f;
    GameList<Nation*> lobbyNations; // with lobbyBonuses: the bonus won by each nation, in the order won
    GameList<LobbyBonus> lobbyBonuses;
    GameList<scriptrt::String*> reasons;
    GameList<scriptrt::String*> secondReasons;
    bool usesItemFactor = false;
    scriptrt::String* itemKey = nullptr;
    float itemBonus = 0.0f;
    VantoEngine::AnimationCurve* relationCurve = nullptr;
    VantoEngine::AnimationCurve* targetRelationCurve = nullptr;
    CategoryWeights* affinityForOtherCategories = nullptr;

    // The defaults: zero weights for every category in the five lists, empty curves.
    static VoteScoring* New();

    // Makes the lists scene data left out, and appends a zero entry for every category one of the five
    // lacks; existing entries stay as they are.
    void EnsureLists();
    // A list left out (null) has no entries.
    static float GetWeight(const CategoryWeights* list, int32_t category);
    static bool HasCategory(const CategoryWeights* list, int32_t category);
    static void SetWeight(CategoryWeights* list, int32_t category, float weight);
    const CategoryWeights* GetAffinityList(const Nation* voter) const;
    // The problems of the lists as scene data gave them, each naming `owner` and the field: a category
    // outside 0..3 or given twice, a weight that is not finite, and a category missing from a list that
    // was given (a list left out scores 0 for every category).
    void CheckSceneData(const std::string& owner, std::vector<std::string>& problems) const;

    // The terms of a voter's score (whole numbers except the lobby term).
    static float CategoryScore(const Nation* nation, const CategoryWeights* list);
    float RelationScore(const Nation* voter, const Nation* sponsor) const;
    float TargetRelationScore(const Nation* voter, const Resolution& resolution) const;
    float SameBlocScore(const Nation* voter, const Resolution& resolution) const;
    float TargetScore(const Nation* voter, const Resolution& resolution) const;
    float ItemScore(const Nation* voter) const;
    float LobbyScore(const Nation* voter) const;
    static bool HasSingleTarget(const Resolution& resolution);

    float Score(const Nation* voter, const Resolution& resolution) const;
    bool WillVoteYes(const Nation* voter, const Resolution& resolution) const;
    // The score with one reason line per term that is not 0 (into reasons).
    float Explain(const Nation* voter, const Resolution& resolution);
    void AddLobbyBonus(Nation* nation);
    const LobbyBonus* FindLobbyBonus(const Nation* nation) const;
    LobbyBonus* FindLobbyBonus(const Nation* nation)
    {
        return const_cast<LobbyBonus*>(static_cast<const VoteScoring*>(this)->FindLobbyBonus(nation));
    }

private:
    void AddReason(scriptrt::String* label, float value);
    scriptrt::String* GetItemReasonLabel(const Nation* voter) const;
};

// How likely computer-led members of each category index are to propose a kind or to call a repeal
// vote on it.
class ProposalChanceTable : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProposalChanceTable)
public:
    CategoryWeights* proposalChances = nullptr;
    CategoryWeights* repealChances = nullptr;

    // Both lists with a zero chance for every category.
    static ProposalChanceTable* New();
    // Makes the list when it is missing and appends a zero chance for each category 0..3 it lacks.
    static void FillCategories(CategoryWeights*& list);
    static const CategoryWeight* FindCategory(const CategoryWeights* list, int32_t category);
    static bool HasCategory(const CategoryWeights* list, int32_t category);
    // False for a nation without a seat; otherwise a draw against the chance of its category index.
    bool Roll(const Nation* nation, const ResolutionManager* manager, bool repeal) const;
    // False for a category without an entry; otherwise the entry's weight is at least a draw in [0, 1].
    static bool RollFromList(const CategoryWeights* list, int32_t categoryIndex);
    // The problems of the lists as scene data gave them, each naming `owner` and the field: a category
    // below 0 or given twice, a weight that is not finite, and one of the categories 0..3 missing from a
    // list that was given.
    void CheckSceneData(const std::string& owner, std::vector<std::string>& problems) const;
};

// One line of a kind's card: the icon in front of it and its text (the screens' effect icons).
class ResolutionInfoLine : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ResolutionInfoLine)
public:
    VantoEngine::Object* Icon = nullptr; // a sprite
    scriptrt::String* TextKey = nullptr;
    scriptrt::String* Text = nullptr;
};

class ResolutionDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ResolutionDefinition)
public:
    scriptrt::String* Key = nullptr;
    scriptrt::String* Name = nullptr;
    scriptrt::String* NameKey = nullptr;
    scriptrt::String* Description = nullptr;
    scriptrt::String* DescriptionKey = nullptr;
    float RequiredSupport = 50.0f;
    bool HasDuration = false;
    int32_t Duration = 0;
    int32_t TreasuryCost = 0;
    int32_t PrimaryCost = 0;
    bool OverridesTreasuryCost = false;
    bool CannotBeRepealed = false;
    bool OverridesPrimaryCost = false;
    VoteScoring* Scoring = nullptr;
    ProposalChanceTable* Chances = nullptr;
    bool ExcludedInAlternateMode = false;
    bool IncludesProposer = true;
    bool ChosenTargets = false;
    int32_t MaxTargets = 5;
    bool LimitTargets = false;
    bool HasMarkingEffect = false;
    ResolutionManager* Manager = nullptr; // cache of GetManager
    scriptrt::List<ResolutionInfoLine*>* InfoLines = nullptr;
    // A resolution holds its own list of the kind's effect assets; the filter list is the kind's own.
    scriptrt::List<ResolutionEffect*>* Effects = nullptr;
    scriptrt::List<ResolutionTargetFilter*>* TargetFilters = nullptr;
    // A resolution's costs are copied resolved, so later changes of the manager's defaults leave them.
    bool CostsResolved = false;

    static ResolutionDefinition* New(const char* key);

    ResolutionManager* GetManager();
    VoteScoring* GetScoring();
    // The scoring, chance lists and curves scene data left out, made with zero weights; the effect and
    // filter records scene data gave become the classes of their kinds.
    void FillLeftOut();
    // The problems of the kind's scene data, each naming `owner` (the manager and this entry) and the field.
    void CheckSceneData(const std::string& owner, std::vector<std::string>& problems) const;
    int32_t GetTreasuryCost();
    int32_t GetPrimaryCost();
    bool CanAffordPrimary(Nation* nation);
    bool CanAffordTreasury(Nation* nation);
    // Treasury, then primary value: value - cost each (the treasury is not tested first).
    void PayProposal(Nation* payer);
    // Name, description and card lines from the text table (a placeholder for an empty text); sets
    // HasMarkingEffect when an effect marks.
    void ResolveTexts();
    Resolution* CreateResolution();

protected:
    void InitDefinition(const char* key);
};

class Resolution : public ResolutionDefinition
{
    SCRIPTRT_MANAGED_CLASS(Resolution)
public:
    Nation* Proposer = nullptr;
    bool IsRepealVote = false;
    Nation* RepealSponsor = nullptr;
    int32_t VoteDaysLeft = 0;
    int32_t DaysLeft = 0;
    GameList<Nation*> YesVotes;
    GameList<Nation*> Candidates;
    // Notifications of a marking resolution, one per marked nation.
    GameList<Notification*> Notifications;

    static Resolution* New();

    // The nations the resolution applies to in force. Without target filters these are the candidates
    // themselves (one list: a nation reverted leaves both).
    GameList<Nation*>& Affected() { return AffectedIsCandidates ? Candidates : m_OwnAffected; }
    const GameList<Nation*>& Affected() const { return AffectedIsCandidates ? Candidates : m_OwnAffected; }
    bool AffectedIsCandidates = false;

    // The member whose vote this is: the repeal sponsor during a repeal vote, else the proposer.
    Nation* GetSponsor() const { return IsRepealVote ? RepealSponsor : Proposer; }
    bool IsVoteOpen() const { return VoteDaysLeft > 0; }
    bool HasVotedYes(const Nation* nation) const;
    bool Affects(const Nation* nation) const;
    // Members minus yes votes; below 0 when former members' votes remain.
    int32_t CountUndecided();

    void AddYesVote(Nation* nation);
    // A sponsor cannot withdraw its own support.
    void RemoveYesVote(Nation* nation, bool repeal);
    bool HasPassed();
    bool WouldVoteYes(const Nation* voter);
    float GetVoteReasons(const Nation* voter);

    // The player's nation is the vote's sponsor (GetSponsor).
    bool IsPlayerParty() const;
    // Lobbying by the player.
    bool CanPlayerLobby();
    int32_t GetLobbyTreasuryCost();
    int32_t GetLobbyPrimaryCost();
    // True when the lobbying took place; the lobby panel is then shown the result.
    bool Lobby();

    // In force: effects and targets.
    void Enact();
    void ComputeAffected();
    void ApplyEffects();
    void ApplyEffectsTo(GameList<Nation*>& nations);
    void Revert(const GameList<Nation*>& nations, bool keepActive, bool clearApplied);
    void RevertAll();
    // Re-tests one nation against the target filters: it joins or leaves the affected nations.
    void Recheck(Nation* nation);
    bool IsExpired() const;
    void PostNotifications(const GameList<Nation*>& nations);
    void DropNotifications(const GameList<Nation*>& nations);
    static void AddMissing(const GameList<Nation*>& from, GameList<Nation*>& to);
    GameList<ResolutionEffect*> GetEffectsOfKind(int32_t kind) const;
    bool HasEffectOfKind(int32_t kind) const;

private:
    GameList<Nation*> m_OwnAffected;
    // The nations whose effects are being reverted: an effect that makes them be rechecked meanwhile
    // would revert them again, without end.
    const GameList<Nation*>* m_Reverting = nullptr;
};
} // namespace Game
