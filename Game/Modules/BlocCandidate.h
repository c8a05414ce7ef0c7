#pragma once

// A nation a bloc leadership courts (its member record; the owner has one too) and the slot it stands
// in. The candidate keeps the nation's last attraction score toward the leadership, turns it into a
// share of the nation's whole attraction and into an attracted economic value, holds a level the
// leadership buys and that decays after a countdown, and warns the player once each time a courted
// nation stops bringing anything. A record is in two lists: the leadership's members and the courted
// nation's memberships.

#include <cstdint>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class BlocLeadership;
class BlocScoreBreakdown;
class BlocScoring;
class CandidateSlot;
class Nation;
class Notification;
class StateHash;

// also called BlocMemberRecord
class BlocCandidate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BlocCandidate)
public:
    static BlocCandidate* New();
    // The record of the nation under the leadership; its score is the final score of the breakdown the
    // nation's own leadership keeps for it (0 without one).
    static BlocCandidate* New(Nation* nation, BlocLeadership* leadership);

    // A new nation gets a new zero-value notice, done at once (the first zero value posts it).
    void SetNation(Nation* value);
    Nation* GetNation() const { return nation; }
    BlocLeadership* GetLeadership() const { return leadership; }
    CandidateSlot* GetSlot() const { return slot; }
    void SetSlot(CandidateSlot* value) { slot = value; }
    // The breakdown of the last scoring of the nation toward the leadership, as the nation's own
    // leadership keeps it (made anew on each call); null without one.
    BlocScoreBreakdown* GetBreakdown() const;
    float GetScore() const { return score; }
    void SetScore(float value) { score = value; }
    int32_t GetLevel() const { return level; }
    int32_t GetCountdown() const { return countdown; }
    void SetCountdown(int32_t value) { countdown = value; }
    Notification* GetZeroNotice() const { return zeroNotice; }
    // Whether the notice is a candidate's zero-value notice: the integration program's own alert.
    static bool IsZeroNotice(const Notification* notice);
    int32_t GetSavedNationIndex() const { return savedNationIndex; }
    int32_t GetSavedOwnerIndex() const { return savedOwnerIndex; }

    // The courted nation's economic value; 0 without one.
    int32_t GetEconomy() const;
    // The score over the nation's whole attraction; 0 when that is 0.
    float GetShare() const;
    // Clamp(FloorToInt(attracted value factor x share x the nation's economy), 0, int max). For the
    // player's leadership a foreign candidate bringing 0 posts its zero-value notice again (once until
    // it brings something).
    int32_t GetAttractedValue();
    // The attracted value over the world's economic total; 0 for a total of 0.
    float GetWorldFraction();
    // What the candidate adds to its leadership's member strength: Clamp(FloorToInt(contribution factor
    // x share x economy), 0, int max).
    int32_t GetContribution() const;
    // Under a leadership: the countdown restarts and the level is clamped to 0..the maximum level;
    // without one only negatives become 0.
    void SetLevel(int32_t value);
    // A screen offers raising below the maximum level less one.
    bool CanRaiseLevel() const;
    // The daily decay: a level above 0 counts down, and with the countdown run out the leadership lowers
    // the level (true).
    bool TickLevel();
    // "<nation> courted by <owner>: <score>".
    scriptrt::String* Describe() const;
    BlocScoring* GetScoring() const;

    // Four integers: the nation's index, the owner's index, level, countdown.
    void Write(BinaryWriter& writer) const;
    // Keeps the indices for the relink; the level passes SetLevel, then the saved countdown holds.
    void Read(BinaryReader& reader);
    // The nations of the saved indices, or nothing when either names none (false).
    bool RelinkAfterLoad();
    void AddToStateHash(StateHash& hash) const;

private:
    // The score is the final score of the breakdown the nation's own leadership keeps for this one.
    void TakeKeptScore();

    Nation* nation = nullptr;
    BlocLeadership* leadership = nullptr;
    CandidateSlot* slot = nullptr;
    int32_t level = 0;
    float score = 0.0f;
    Notification* zeroNotice = nullptr;
    int32_t countdown = 0;
    int32_t savedNationIndex = -1;
    int32_t savedOwnerIndex = -1;
};

// also called BlocSlot. Free with no candidate and a cooldown of 0 or below; a new slot's cooldown is
// -1.
class CandidateSlot : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CandidateSlot)
public:
    static CandidateSlot* New(int32_t cooldown = -1);

    BlocCandidate* candidate = nullptr;
    int32_t cooldown = -1;

    bool IsFree() const { return candidate == nullptr && cooldown <= 0; }
};
} // namespace Game
