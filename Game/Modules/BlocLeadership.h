#pragma once

// The kind-23 module of a nation's state set: the nation's own bloc leadership, and its side of the
// others. An active leadership keeps member slots (level + the scoring's extra slots + 1), the records
// of the nations it courts (its members, the leader's own record first added), invitations and partner
// leaderships, and yields strength (its total), income and a bonus for its members. Every nation keeps
// its attraction toward each leadership (one score record per leadership, written by the scoring) and the
// records it holds under other leaders. Founding needs the scoring's required items and points; a
// leader that loses a required item sees its leadership dissolved. A nation founding a bloc founds its
// leadership with it; a leadership that ends takes the bloc it leads with it.

#include <cmath>
#include <span>

#include "Game/Diplomacy/Blocs/BlocScoreRecords.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/ListenerSet.h"
#include "Game/Modules/NationModule.h"

namespace Game
{
class BlocCandidate;
class BlocManager;
class BlocScoreBreakdown;
class CandidateSlot;

class BlocLeadership;
// Told with the leadership after every refresh.
class BlocLeadershipListener
{
public:
    virtual void OnLeadershipChanged(BlocLeadership* leadership) = 0;

protected:
    ~BlocLeadershipListener() = default;
};

class BlocLeadership : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(BlocLeadership)
public:
    static constexpr int32_t kKind = 23;
    // The displayed stats, by index.
    enum Stat : int32_t
    {
        kStatMemberStrength = 0,
        kStatFirstCurve = 1,
        kStatSecondCurve = 2,
        kStatDevelopment = 3,
        kStatAttractionIncome = 4,
        kStatDevelopmentIncome = 5,
        kStatCount = 6,
    };

    // With a game session or world the module starts with its slots.
    static BlocLeadership* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static BlocLeadership* Of(NationModule* module) { return NationModule::As<BlocLeadership>(module); }
    // The nation's state-set leadership; null for null and for a nation without one.
    static BlocLeadership* OfNation(const Nation* nation);
    // An action's amount in whole points of leadership, as the bloc share's effect line shows it: the
    // nearest integer, halves away from zero (2.5 is 3, -2.5 is -3). No rule scales it, so the
    // leadership's state does not enter.
    static int32_t ConvertAmount(float amount) { return static_cast<int32_t>(std::lround(amount)); }

    float strengthRate = 0.0f;      // rate of the member strength in the total
    float extraStrengthRate = 0.0f; // second rate of the member strength
    float strengthBonus = 0.0f;     // added to strengthRate; not saved

    bool IsActive() const { return active; }
    int32_t GetLevel() const { return level; }
    // The level of bought slots: members beyond the new slot count are dropped (the poorest first, never
    // the leader), empty slots beyond it removed; the player's bloc achievements are checked.
    void SetLevel(int32_t value);
    // The bloc manager whose settings the leadership reads: its bloc's, else the session's.
    const BlocManager* GetSettings() const;

    // The player's changes react: the attraction bonus refreshes every leadership's totals, the rates and
    // the strength bonus refresh this one.
    float GetAttractionBonus() const { return attractionBonus; }
    void SetAttractionBonus(float value);
    void SetStrengthRate(float value);
    void SetExtraStrengthRate(float value);
    void SetStrengthBonus(float value);

    // ---- This nation's attraction toward the leaders ----
    void SetAttraction(const BlocLeadership* leader, float value);
    // No attraction toward any leader (a rescore writes them afresh).
    void ClearAttractions();
    float GetAttractionToward(const BlocLeadership* leader) const;
    // 0 for a missing nation or one without an entry for the leader.
    static float GetAttractionToward(const BlocLeadership* leader, const Nation* nation);
    // The sum of this nation's attractions: every share's divisor (the score sum).
    float GetAttractionScale() const { return attractionScale; }
    float GetScoreSum() const { return attractionScale; }
    // A rescore's attractions, in its order, with their sum: they replace the ones there were.
    void AssignAttractions(std::span<const BlocLeadership* const> leaders, std::span<const float> values, float sum);
    // The breakdown of the last scoring toward the leader (made anew from the kept records on each call);
    // null when this nation was never scored toward it, or the leadership ended since.
    BlocScoreBreakdown* FindBreakdown(const BlocLeadership* leader) const { return scores.Find(leader, owner); }
    // Its final score, without making the breakdown; 0 without one.
    float FindKeptScore(const BlocLeadership* leader) const { return scores.FindScore(leader); }
    BlocScoreBreakdownList GetBreakdowns() const { return scores.MakeAll(owner); }
    // Written by the scoring's rescore of this nation.
    BlocScoreRecords& GetScoreRecords() { return scores; }

    // ---- Strength and income ----
    // The members' contributions and attraction income summed afresh; nothing while inactive.
    void RecountMembers();
    int32_t GetMemberStrength() const { return memberStrength; }
    int32_t GetAttractionIncome() const { return attractionIncome; }
    float GetAverageContribution() const { return averageContribution; }
    // max(0, member strength + the rate, curve and development components) of a fresh recount; 0
    // while inactive.
    int32_t GetTotal();
    int32_t GetRateComponent() const;
    int32_t GetFirstCurveComponent() const;
    int32_t GetSecondCurveComponent() const;
    int32_t GetDevelopmentComponent() const;
    // FloorToInt(the member bonus rate x the total); 0 while inactive or for a total of 0 or less.
    int32_t GetMemberBonus();
    // Each member other than the leader gets the member bonus in cash.
    void PayMemberBonus();
    int32_t ScaleMemberStrength(float x) const;
    // FloorToInt(the world's development x the development income factor x the attraction income).
    int32_t GetDevelopmentIncome() const;
    // 0 while inactive; else CeilToInt(world scale x (attraction income + development income)).
    int32_t GetIncome();
    // The total over the sum of all leaderships' totals, clamped to 0..1; 0 for a sum of 0 (the
    // leadership's share among the running ones).
    float GetStrengthRatio();
    // What the leadership costs its owner in points a month: the bloc settings' leadership fee while
    // active, 0 otherwise.
    int32_t GetUpkeep() const;
    // The members' summed scores over the world's economic total; 0 while inactive or for a total of 0.
    float GetEconomicWeight() const;
    // The total credited to the owner's cash, then a refresh (paying the members with pay).
    void AddTotalToStateModule(bool pay);
    // Active: members re-sorted, with payMembers the bonus paid, recounted, listeners told.
    void Refresh(bool payMembers);
    void Refresh() override { Refresh(false); }
    void SetListener(BlocLeadershipListener* listener, bool add);
    void NotifyListeners();

    // ---- Members and slots ----
    // Clamp(level + the scoring's extra slots, 0, int max - 1) + 1.
    int32_t GetSlotCount() const;
    const GameList<BlocCandidate*>& GetMembers() const { return members; }
    const GameList<BlocCandidate*>& GetMemberships() const { return memberships; }
    const GameList<CandidateSlot*>& GetSlots() const { return slots; }
    // The nation's record here, or null (also for null).
    BlocCandidate* FindCandidate(const Nation* nation) const;
    // The first slot without a member and with its cooldown run out.
    CandidateSlot* FindFreeSlot() const;
    int32_t CountFreeSlots() const;
    // The nation takes a free slot; the leader pays the member cost for every nation but itself. Nothing
    // (nothing paid) when it cannot pay, no slot is free or the slots are full; an existing record is
    // answered as is.
    BlocCandidate* AddMember(Nation* nation);
    // AddMember would take a nation other than the owner now: active, a free slot, room and the cost.
    bool AcceptsMembers() const;
    // The nation's record goes (its slot cooling down unless silent).
    void RemoveMember(Nation* nation, bool silent);
    // This nation leaves every leadership it is a member of.
    void LeaveAllBlocs();
    // Members by economy, the richest first (nation index last); those beyond the slot count go, the
    // poorest first and never the leader, with their slots; missing slots are added.
    void SortAndTrimMembers(bool notify);
    // Empty slots beyond the slot count are removed.
    void TrimEmptySlots();
    // The owner's points reach the scoring's level step cost (a missing scoring costs nothing).
    bool CanAffordLevel() const;
    void RaiseMemberLevel(Nation* nation, bool rescore);
    void LowerMemberLevel(Nation* nation, bool rescore);

    // ---- Invitations: the nations picked on the map ----
    // Clamp(free slots, 0, the owner's points / the member cost); 0 for a cost of 0 or no scoring.
    int32_t GetSelectionCapacity() const;
    int32_t GetSelectionCount() const { return static_cast<int32_t>(invitations.size()); }
    // Withdraws the nation's invitation, or invites it while under the capacity, not yet a member and not
    // listing this leadership as its partner. Nothing for a nation out of play.
    void ToggleSelection(Nation* nation);
    // The invited nations still in play are added in order until the slots are full; every invitation is
    // cleared, also those not taken.
    void ConfirmSelection();
    void CancelSelection() { invitations.clear(); }
    bool IsInvited(const Nation* nation) const;
    const GameList<Nation*>& GetInvitations() const { return invitations; }
    // The leadership's nation list, as the map reads it.
    bool ListsNation(const Nation* nation) const { return IsInvited(nation); }

    // ---- Partners ----
    // The partner's owner leaves this leadership's members; with startLink the partner item starts.
    void AddPartner(BlocLeadership* other, bool startLink = false);
    void RemovePartner(BlocLeadership* other, bool endLink = false);
    bool IsPartner(const BlocLeadership* other) const;
    const GameList<BlocLeadership*>& GetPartners() const { return partners; }
    // The leadership's leadership list, as the map reads it.
    bool ListsLeadership(const BlocLeadership* other) const { return IsPartner(other); }

    // ---- Founding and dissolution ----
    // The scoring's requirement keys that the owner's item module has not completed, rebuilt on every
    // call (every key without an item module; none without a scoring).
    const GameList<scriptrt::String*>& GetMissingRequirements();
    // The owner's points, less what the same step costs otherwise, reach the scoring's founding
    // threshold.
    bool HasFoundingPoints(int32_t otherCost = 0) const;
    bool CanFound(int32_t otherCost = 0);
    // The owner's points cover the scoring's founding cost in points, beside what the same step costs
    // otherwise.
    bool CanPayFoundingCost(int32_t otherCost = 0) const;
    // The founding costs taken from the owner's treasury (cash) and points.
    void PayFoundingCost();
    // Founds the leadership when it can and is inactive (paid unless free): the leader's own record,
    // registration with the scoring, the owner's relations; with notify the founding notice, and for
    // the player its sound, for another nation a popup whose button looks at the founder's capital.
    void Found(bool free, bool notify);
    // The leadership begins without the founding checks or costs: the leader's own record, the scoring
    // (quietly: only listed, no recompute or payment), the owner's relations and council.
    void BeginLeading(bool quietly);
    void SetActive(bool value);
    // Every member removed silently, the leadership inactive and out of the scoring's list (with
    // refreshAll the totals follow), the bloc it leads dissolved, the owner's relations updated and, for
    // the player, its sound. Nothing while inactive.
    void Dissolve(bool refreshAll);
    // Dissolves an active leadership that misses a founding requirement.
    void CheckRequirements();
    // The owner's required items revoked (a leadership that loses them ends).
    void RevokeRequirements();
    // The map camera moves to the nation's capital; false when there is none to look at.
    static bool FocusCameraOnNation(const Nation* nation);

    // The slot cooldowns count down; while the scoring's level decay is on, the members' levels too
    // (the player told of each drop).
    void OnDay() override;

    // The leaderships of the nations the owner is at war with (the wars keep the list; it is not
    // saved, a load's wars mark it again). A new mark starts the scoring's enemy item toward the other's
    // nation and a removed one stops it. The wars' calls do not touch the bloc scores.
    void AddEnemy(const BlocLeadership* other);
    void RemoveEnemy(const BlocLeadership* other);
    bool IsEnemy(const BlocLeadership* other) const;

    // The six stats written while active (the stat lines are bound by their Stat index).
    void UpdateStats();
    std::span<const char* const> GetStatNamesType() const override;

    // Saved: active, level, the attraction bonus and two rates, each slot's cooldown, each member's
    // four integers and each partner's nation index. Not saved: the strength bonus, attractions and
    // breakdowns (a recompute writes them), invitations, enemies and listeners.
    void WriteBinary(BinaryWriter& writer) override;
    // Reads the saved members and partners by nation index; RelinkAfterLoad links them once every
    // nation is loaded.
    void ReadBinary(BinaryReader& reader) override;
    // The saved members take free slots (a record without a slot or nation is dropped), the partners
    // resolve (an index naming no nation is skipped), an active leadership joins the scoring quietly.
    void RelinkAfterLoad();
    // Every nation's memberships cleared, then every leadership relinked.
    static void RelinkAll(const GameList<Nation*>& nations);
    void AddToStateHash(StateHash& hash) const override;

private:
    int32_t GetCurveComponent(NationModule* drift) const;
    ModuleStat* StatAt(int32_t index) const;
    void PostFoundingNotices();
    void BindMember(BlocCandidate* record, CandidateSlot* slot);
    void StartLinkItem(int32_t itemKind, Nation* nation);
    void EndLinkItem(int32_t itemKind, Nation* nation);
    void AfterLevelChange(Nation* nation, bool rescore);

    bool active = false;
    int32_t level = 0;
    GameList<scriptrt::String*> missingRequirements;
    GameList<BlocCandidate*> members;
    GameList<const BlocLeadership*> attractionLeaders; // with attractionValues, one entry per leader
    GameList<float> attractionValues;
    BlocScoreRecords scores;
    float attractionScale = 0.0f;
    GameList<BlocCandidate*> memberships;
    int32_t attractionIncome = 0;
    int32_t memberStrength = 0;
    float averageContribution = 0.0f;
    float attractionBonus = 0.0f;
    GameList<Nation*> invitations;
    ListenerSet<BlocLeadershipListener> listeners;
    GameList<BlocLeadership*> partners;
    GameList<CandidateSlot*> slots;
    GameList<const BlocLeadership*> enemies;
    // Read from a save, linked by RelinkAfterLoad.
    GameList<BlocCandidate*> savedMembers;
    GameList<int32_t> savedPartnerIndices;
    bool relinkPending = false;
};
} // namespace Game
