#pragma once

// An alliance of nations under one leader. The bloc manager owns every bloc; a bloc keeps its leader,
// its members (the leader first once assigned), their names, the bloc's display name, the relation a
// nation must keep toward the leader and the integration level. Its membership steps keep each
// nation's bloc reference, the leader's ready day and the members' relation factors in step. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class BlocManager;
class BlocProject;
class ItemOrder;
class Nation;
class NationRelations;
class NotificationManager;
class ScenarioBlocSetup;
class StateHash;
class WorldRegistry;

class Bloc : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Bloc)
public:
    // Empty, with the manager's default required relation (without a manager the current session's;
    // 0 without either). The bloc's steps use that manager and its relations.
    static Bloc* New(BlocManager* manager = nullptr);
    // Named after the set-up, with its leader's name, key and member names in set-up order.
    static Bloc* New(BlocManager* manager, const ScenarioBlocSetup* setup);
    void SetManager(BlocManager* value) { manager = value; }

    // The stored name (a set-up's, from the scenario's data), else the name BuildName makes now: the
    // bloc's state holds no text of the display language.
    scriptrt::String* GetName() const;
    void SetName(scriptrt::String* value) { name = value; }
    float GetRequiredRelation() const { return requiredRelation; }
    void SetRequiredRelation(float value) { requiredRelation = value; }
    scriptrt::String* GetLeaderName() const { return leaderName; }
    Nation* GetLeader() const { return leader; }
    void SetLeader(Nation* nation) { leader = nation; }
    const GameList<scriptrt::String*>& GetMemberNames() const { return memberNames; }
    const GameList<Nation*>& GetMembers() const { return members; }
    scriptrt::String* GetSetupKey() const { return setupKey; }
    int32_t GetSavedLeaderIndex() const { return savedLeaderIndex; }
    const GameList<int32_t>& GetSavedMemberIndices() const { return savedMemberIndices; }
    // Raised by scenario actions. Not part of the saved form, so it stays out of the state hash too.
    float GetScore() const { return score; }
    void SetScore(float value) { score = value; }
    float GetIntegration() const { return integration; }
    // Below 1 with at least two members, a running integration project is cancelled (with its popup).
    void SetIntegration(float value);
    // The leader's first order of the integration entry (kind 32), whatever its phase; null without.
    ItemOrder* FindIntegrationProject() const;
    // Integration 1 or more and no integration project order.
    bool CanStartIntegrationProject() const;

    bool HasMember(const Nation* nation) const;
    // The manager's member-share factor (0 without a manager): the share of each other member's
    // province figures that the leader's monthly score takes.
    float GetMemberShareFactor() const;
    // The leader, with at least one other member.
    bool IsLedBy(const Nation* nation) const;
    // RoundToInt(the manager's economic weight factor x the members' economy values (the leader's only
    // when asked), raised by the leader's primary-module leader rate); also the leader's bloc cost.
    int32_t GetEconomicWeight(bool includeLeader) const;

    // ---- Bloc-wide sums over the live members ----
    // The members' main-state values: the strength of a nation in a bloc.
    int32_t GetStrength() const;
    // The members' effective strengths (their main states' capacities).
    int32_t GetEffectiveStrength() const;
    // RoundToInt(factor x the budget totals of the members but the leader).
    int32_t GetMemberIncome(float factor) const;
    // GetMemberIncome with the manager's member income factor (0 without a manager): the share the
    // leader's budget receives.
    int32_t GetMemberIncomeShare() const;
    // GetMemberIncomeShare over the members' totals as their budgets' recalculation would give them:
    // what the leader's recalculation reads once a saved game is back.
    int32_t GetRecalculatedMemberIncomeShare() const;
    // The members' totals of the unit type under the key (0 where a member has no record of it).
    int32_t GetItemAmount(scriptrt::String* key) const;
    // Per member, the nation skipped when excludeNation is set: total - assigned with difference, else
    // total with useAmount, else assigned; 0 where a member has no record of the unit type.
    int32_t SumItemAmounts(scriptrt::String* key, bool excludeNation, const Nation* nation, bool useAmount,
                           bool difference) const;
    // The current session's notification manager; null without one.
    static NotificationManager* GetNotificationManager();

    // A set-up's bloc: the scenario's display name of its key; a bloc founded in play: BuildName.
    scriptrt::String* GetDisplayName() const;
    // The leader's display name in the bloc-name text (empty without a leader).
    scriptrt::String* BuildName() const;
    // The bloc takes the name BuildName makes (when it has a leader), from now on whenever it is shown.
    void RefreshName();

    // ---- Membership ----
    // The leader joins (appended, then moved to the front).
    void AssignLeader(Nation* nation);
    // Silent while blocs are built from set-ups or saves. The steps after linking need the leader: a
    // bloc without one only links and appends the nation.
    void AddMember(Nation* nation, bool silent);
    void RemoveMember(Nation* nation, bool notify);
    void MoveLeaderToFront();
    // Every member's (and the leader's) bloc reference cleared, the members emptied.
    void Dissolve();
    // Set by the manager while it dissolves the bloc: what the dissolution sets off (a revoked project
    // taking back a leader's item) does not begin it a second time.
    bool IsDissolving() const { return dissolving; }
    void SetDissolving(bool value) { dissolving = value; }
    // The saved indices resolved: the leader assigned, the members added silently, the same-bloc
    // factors applied again. Without a nation at the saved leader index the bloc stays empty.
    void RelinkAfterLoad(const WorldRegistry& registry);
    // A dated notice of the nation joining or leaving (the title key says which) with the nation's and
    // the leader's names; nothing for the leader itself.
    void PostMembershipNotification(const char* titleKey, Nation* nation) const;
    // The manager's tracked projects that run for this bloc and are completed, in list order.
    GameList<BlocProject*> GetCompletedProjects() const;
    // The player's bloc modules refreshed once per completed project of this bloc.
    void ApplyCompletedProjects() const;
    // The pair of the two nations updated (not a full pass) when it has a record.
    static void UpdateLeaderPair(NationRelations* relations, Nation* leader, Nation* nation);

    // ---- Saved form: key, leader index, member count, member indices, name ----
    void Write(BinaryWriter& writer) const;
    // Fills the saved indices; a name that cannot be read is built again and the failure logged.
    void Read(BinaryReader& reader);

    void AddToStateHash(StateHash& hash) const;

    // The manager the bloc was made by, else the current session's; null without either.
    BlocManager* GetManager() const;

private:
    NationRelations* GetRelations() const;
    template <typename TotalOf> int32_t SumMemberIncome(float factor, TotalOf totalOf) const;
    // The cancelled-integration popup, then the leader's item module stops the project.
    void CancelIntegrationProject(ItemOrder& project) const;
    void RefreshLeaderBudget();

    BlocManager* manager = nullptr;
    scriptrt::String* name = nullptr;
    float requiredRelation = 0.0f;
    scriptrt::String* leaderName = nullptr;
    Nation* leader = nullptr;
    GameList<scriptrt::String*> memberNames;
    GameList<Nation*> members;
    scriptrt::String* setupKey = nullptr;
    int32_t savedLeaderIndex = -1;
    GameList<int32_t> savedMemberIndices;
    float integration = 0.0f;
    float score = 0.0f;
    bool dissolving = false;
};
} // namespace Game
