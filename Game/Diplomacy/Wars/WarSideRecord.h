#pragma once

// What a war keeps per side between days: the side nation, the first day the side may act again, and
// the side's peace negotiation. The state is the page of the proposal: 1 the opposing side gives (the
// demands), 2 this side gives (the offers), 0 a white peace without terms. Each page has its own term,
// cession, release and war item lists, and the running totals say what the proposal is worth to each
// nation. The proposal itself moves from editing (0) to proposed (1) and, while its answer is handled,
// answered (2). The page and its lists are saved with the war (item ids, province keys); a load reads
// them into a record of its own and the war's fresh record takes them once the world is found again.
// The rest of the negotiation is saved after the agreements. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class PeaceTerm;
class Province;
class War;
class WarItemDefinition;
class WarManager;
class WorldRegistry;

class WarSideRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarSideRecord)
public:
    static constexpr int32_t kNoTerms = 0;
    static constexpr int32_t kOpponentGives = 1;
    static constexpr int32_t kSideGives = 2;

    static WarSideRecord* New(War* war, Nation* nation);

    War* GetWar() const { return war; }
    Nation* GetNation() const { return nation; }
    int32_t GetNextAvailableDay() const { return nextAvailableDay; }
    void SetNextAvailableDay(int32_t day) { nextAvailableDay = day; }

    static constexpr int32_t kEditing = 0;
    static constexpr int32_t kProposed = 1;
    static constexpr int32_t kAnswered = 2;

    int32_t GetState() const { return state; }
    // Any value but 1 and 2 means no terms. Nothing while a proposal is out.
    void SetState(int32_t value);
    bool IsInCessionList(const Province* province, int32_t forState) const;
    bool IsInReleaseList(const Province* province, int32_t forState) const;
    // The state's cession (release) list; null for a state without lists.
    GameList<Province*>* GetTermList(int32_t forState, bool release);
    // Adds the province once to the state's list of the kind; false when it cannot be listed.
    bool AddTerm(Province* province, int32_t forState, bool release);
    void RemoveTerm(const Province* province, int32_t forState, bool release);
    // The state's war items; null for a state without lists.
    GameList<WarItemDefinition*>* GetItemList(int32_t forState);
    // Every list of both states emptied and every total 0; nothing while a proposal is out.
    void ClearTerms();
    // Whether the giver may hand the province to the receiver: the giver owns it and it is not the
    // giver's capital unless it is its only province; a cession also needs the receiver's claim on it
    // unless the war manager allows wars (and so cessions) without a cause.
    bool CanTarget(const Province* province, const Nation* giver, const Nation* receiver, bool release) const;
    // The province is in the other kind's list for this side's state, in a term of another war of
    // either of this war's side nations, or held back by the player's item orders.
    bool IsExcluded(const Province* province, bool release) const;
    // In any list of either state.
    bool HoldsInTerms(const Province* province) const;

    // ---- Negotiation ----
    bool IsAttackerSide() const { return attackerSide; }
    // The war's side this record speaks for (the record's nation without a war), and the other side.
    Nation* GetOwnNation() const;
    Nation* GetEnemyNation() const;
    bool IsPlayerSide() const;
    int32_t GetProposalState() const { return proposalState; }
    bool WasAccepted() const { return accepted; }
    // Busy: a proposal of the side is out; the answer, a withdrawal or a reset clears it.
    bool IsLocked() const { return locked; }
    bool HasReleasedNations() const { return releasedNations; }
    // Whether the clock stood still when the player's talks opened: the answer's popup leaves it so.
    bool GetClockWasPaused() const { return clockWasPaused; }
    void SetClockWasPaused(bool value) { clockWasPaused = value; }
    int32_t GetDaysUntilNextProposal() const;
    bool IsProposalDayReached() const;
    bool CanPropose() const { return !locked && IsProposalDayReached(); }
    const GameList<PeaceTerm*>& GetTerms(int32_t forState) const;

    // A non-province term on the page (1 or 2) added, or removed when listed, with its values.
    void ToggleTerm(PeaceTerm* term, int32_t page);
    // A computer side's demand: added once with its values (province terms too, which count 0).
    void AddDemandedTerm(PeaceTerm* term);
    // Whether the page's giver can give the term: the bloc-items term needs an active leadership, the
    // object-items term an active war module; true on a page without a giver.
    bool IsTermAvailable(const PeaceTerm* term, int32_t page) const;
    bool IsTermChosen(const PeaceTerm* term, int32_t page) const;
    // The province on the current page's cession (release) list toggled with its worth, and the term
    // listed exactly while that list is not empty.
    void ToggleCession(Province* province, PeaceTerm* term);
    void ToggleRelease(Province* province, PeaceTerm* term);
    // The manager's core value when the nation's definition lists the province, else its other value
    // (the session's manager when none is given).
    static int32_t GetCessionValue(const Nation* nation, const Province* province, const WarManager* manager = nullptr);
    // The offered provinces the player's nation may not give are taken off, with their values: those its
    // definition does not list.
    void DropUnavailableProvinces();
    // Everything back to editing a white peace, unless a proposal is out.
    void Reset();
    // The opening of the negotiation (daily or the player's): a side whose proposal day came starts
    // afresh, the player's side only on its first opening after that day.
    void Open();
    void Propose();
    // The side takes its proposal back, out of the player's queue too; nothing unless one is out.
    void Withdraw();
    // The answering side's verdicts on this record's proposal (nothing unless one is out). Accepting
    // applies the peace and ends the war; a proposal whose war ended or one of whose sides left play
    // lapses instead.
    void Accept();
    void Reject();
    // The terms to both nations (their bloc leaders for members of blocs), the points and amounts, or
    // a white peace's compensations.
    void ApplyPeace();
    int32_t GetWhitePeaceAmount(bool ownSide) const;
    float GetTotalCost() const { return totalCost; }
    // Points and amounts each nation gets: [0] the own nation, [1] the enemy.
    int32_t GetTermPoints(int32_t who) const { return termPoints[who]; }
    int32_t GetCessionPoints(int32_t who) const { return cessionPoints[who]; }
    int32_t GetReleasePoints(int32_t who) const { return releasePoints[who]; }
    int32_t GetTermAmount(int32_t who) const { return termAmount[who]; }
    int32_t GetProvinceAmount(int32_t who) const { return provinceAmount[who]; }
    // [0] demanded, [1] offered.
    float GetCessionWorth(int32_t page) const { return cessionWorth[page]; }
    float GetReleaseWorth(int32_t page) const { return releaseWorth[page]; }

    // The negotiation's saved form beside the war's (which holds the page and its lists): the term types,
    // the totals, the proposal state, the flags and the next proposal day. Terms not found on reading are
    // left out.
    void WriteNegotiation(BinaryWriter& writer) const;
    static WarSideRecord* ReadNegotiation(BinaryReader& reader, const WarManager* manager);
    // A restored war's record takes the saved negotiation.
    void TakeNegotiation(const WarSideRecord& saved);

    // The text keys of the question about a claim of this side: the first for a province whose
    // definition has its marker flag, the second otherwise.
    scriptrt::String* claimMarkedKey = nullptr;
    scriptrt::String* claimOtherKey = nullptr;

    // The list writers of the binary form: a count, then each item's id (each province's key).
    static void WriteItemIds(BinaryWriter& writer, const GameList<WarItemDefinition*>& items);
    static void WriteProvinceKeysBinary(BinaryWriter& writer, const GameList<Province*>& provinces);
    void WriteTo(BinaryWriter& writer) const;
    // Ids and keys as read; they name items and provinces once taken by a live record.
    void ReadFrom(BinaryReader& reader);
    // The saved state and lists: ids the manager lists and keys the registry finds; the rest are dropped.
    void TakeSaved(const WarSideRecord& saved, const WarManager* manager, const WorldRegistry* registry);

private:
    War* war = nullptr;
    Nation* nation = nullptr;
    int32_t nextAvailableDay = 0;
    int32_t state = kNoTerms;
    GameList<Province*> cessions[2];
    GameList<Province*> releases[2];
    GameList<PeaceTerm*> terms[2];
    bool attackerSide = true;
    int32_t proposalState = kEditing;
    bool locked = false;
    bool accepted = false;
    bool resetOnOpen = true;
    bool releasedNations = false;
    bool clockWasPaused = false;
    float totalCost = 0.0f;
    int32_t termPoints[2] = {0, 0};
    int32_t cessionPoints[2] = {0, 0};
    int32_t releasePoints[2] = {0, 0};
    int32_t termAmount[2] = {0, 0};
    int32_t provinceAmount[2] = {0, 0};
    float cessionWorth[2] = {0.0f, 0.0f};
    float releaseWorth[2] = {0.0f, 0.0f};

    WarManager* GetManager() const;
    int32_t Today() const;
    void AddTermValues(const PeaceTerm* term, bool demand, int32_t sign);
    void ToggleProvince(Province* province, PeaceTerm* term, bool release);
    // The province toggled on the page's list (0 the demands, 1 the offers) with its values.
    void ChangeProvince(Province* province, PeaceTerm* term, bool release, int32_t at);
    // The war is still running and both its sides are in play.
    bool IsWarStillOn() const;
    void NotifyPlayer();
    GameList<WarItemDefinition*> items[2];
    // Read from a save, waiting for TakeSaved: item ids per state, province keys per list.
    GameList<int32_t> savedItemIds[2];
    GameList<scriptrt::String*> savedKeys[4];
};
} // namespace Game
