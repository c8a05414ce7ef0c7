#pragma once

// The kind-23 module of a nation's state set: the strength its leadership of a bloc yields. The
// leadership is active while the nation leads its bloc, whose members are the leadership's members;
// each member contributes by the share of its attraction toward this leadership and its economy. The
// treasury's income reads the total and the members' bonuses; the points' expenses read the fee.
// Founding a bloc needs the scoring's required items and points; a leader that loses a required item
// sees its bloc dissolved.

#include "Game/Model/Base/GameList.h"
#include "Game/Modules/NationModule.h"

namespace Game
{
class BlocManager;

class BlocLeadership : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(BlocLeadership)
public:
    static constexpr int32_t kKind = 23;

    static BlocLeadership* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static BlocLeadership* Of(NationModule* module);
    // The nation's state-set leadership; null for null and for a nation without one.
    static BlocLeadership* OfNation(const Nation* nation);

    float strengthRate = 0.0f;      // rate of the member strength in the total
    float extraStrengthRate = 0.0f; // second rate of the member strength
    float strengthBonus = 0.0f;     // added to strengthRate; not saved

    // The owner leads its bloc.
    bool IsActive() const;
    // The bloc manager whose settings the leadership reads: its bloc's, else the session's.
    const BlocManager* GetSettings() const;
    // The owner's attraction toward the leader; the attraction scale is kept as their sum.
    void SetAttraction(const BlocLeadership* leader, float value);
    // No attraction toward any leader (a rescore writes them afresh).
    void ClearAttractions();
    float GetAttractionToward(const BlocLeadership* leader) const;
    float GetAttractionScale() const { return attractionScale; }

    // The members' contributions summed afresh (the leader's own included); nothing while inactive.
    void RecountMembers();
    int32_t GetMemberStrength() const { return memberStrength; }
    // max(0, member strength + the rate, curve and development components) of a fresh recount; 0
    // while inactive.
    int32_t GetTotal();
    int32_t GetRateComponent() const;
    int32_t GetFirstCurveComponent() const;
    int32_t GetSecondCurveComponent() const;
    int32_t GetDevelopmentComponent() const;
    // FloorToInt(the member bonus rate x the total); 0 while inactive or for a total of 0 or less.
    int32_t GetMemberBonus();
    // The members of the bloc the owner leads (empty while inactive).
    const GameList<Nation*>& GetMembers() const;
    // The member that is the nation, or null (also for null).
    Nation* FindCandidate(const Nation* nation) const;

    // Clamp(extra candidate slots of the session's scoring, 0, int max) + 1; 1 without a scoring.
    int32_t GetSlotCount() const;
    // The slots not taken by a member of the led bloc.
    int32_t CountFreeSlots() const;
    // Clamp(free slots, 0, the owner's points / the candidate cost); 0 for a cost of 0 or no scoring.
    int32_t GetInvitationLimit() const;
    // Withdraws the nation's invitation, or invites it while under the limit, not yet a member and not
    // listing this leadership as its partner. Nothing for a nation out of play.
    void ToggleInvitation(Nation* nation);
    // The invited nations still in play join the led bloc in order until the slots are full; every
    // invitation is cleared, also those not taken.
    void AcceptInvitations();
    void ClearInvitations() { invitations.clear(); }
    bool IsInvited(const Nation* nation) const;
    const GameList<Nation*>& GetInvitations() const { return invitations; }
    // The leadership's nation list, as the map reads it.
    bool ListsNation(const Nation* nation) const { return IsInvited(nation); }

    // A partner leadership no longer counts this owner among its members.
    void AddPartner(BlocLeadership* other);
    void RemovePartner(BlocLeadership* other);
    bool IsPartner(const BlocLeadership* other) const;
    // The leadership's leadership list, as the map reads it.
    bool ListsLeadership(const BlocLeadership* other) const { return IsPartner(other); }

    // ---- Founding and dissolution (a bloc is founded and dissolved by its manager) ----
    // The scoring's requirement keys that the owner's item module has not completed, rebuilt on every
    // call (every key without an item module; none without a scoring).
    const GameList<scriptrt::String*>& GetMissingRequirements();
    // The owner's points, less what the same step costs otherwise, reach the scoring's founding
    // threshold, its level cost.
    bool HasFoundingPoints(int32_t otherCost = 0) const;
    bool CanFound(int32_t otherCost = 0);
    // The owner's points cover the scoring's founding cost in points, beside what the same step costs
    // otherwise.
    bool CanPayFoundingCost(int32_t otherCost = 0) const;
    // The founding costs taken from the owner's treasury (cash) and points.
    void PayFoundingCost();
    // The led bloc dissolved without notices, the leadership out of the scoring's list (with refreshAll
    // the scores and totals follow), the owner's relations updated and, for the player, its sound.
    // Nothing while inactive or while the bloc is already being dissolved.
    void Dissolve(bool refreshAll);
    // Dissolves an active leadership that misses a founding requirement.
    void CheckRequirements();

    // The leaderships of the nations the owner is at war with (the wars keep the list; it is not
    // saved, a load's wars mark it again). The wars' calls do not touch the bloc scores.
    void AddEnemy(const BlocLeadership* other);
    void RemoveEnemy(const BlocLeadership* other);
    bool IsEnemy(const BlocLeadership* other) const;

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;

private:
    int32_t GetCurveComponent(NationModule* drift) const;

    GameList<const BlocLeadership*> attractionLeaders; // with attractionValues, one entry per leader
    GameList<float> attractionValues;
    float attractionScale = 0.0f;
    int32_t memberStrength = 0;
    GameList<scriptrt::String*> missingRequirements;
    GameList<const BlocLeadership*> enemies;
    GameList<Nation*> invitations;
    GameList<BlocLeadership*> partners;
};
} // namespace Game
