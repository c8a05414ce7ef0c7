#pragma once

// One war between two sides. Each side is a nation; a nation in a bloc is represented by its bloc's
// leader and the whole member list fights on that side. The record keeps the sides, the front that
// does the fighting, the war's kind flags, the front geography and a side record per side. The war
// manager creates, registers and ends wars; the front decides them. Main thread only.

#include <cstdint>

#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class CampaignProvince;
class BinaryReader;
class BinaryWriter;
class Nation;
class NationRelations;
class PeaceTerm;
class SecessionRecord;
class WarFront;
class WarManager;
class WarOptionState;
class WorldRegistry;

class War : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(War)
public:
    // The largest float: no connected province of the defender side to measure to.
    static constexpr float kNoDistance = 3.4028235e38f;

    // Flags false, no sides, no front. The manager it reports to (null: the session's).
    static War* New(WarManager* manager = nullptr);

    // ---- Plain state ----
    bool IsPlayerInvolved() const { return playerInvolved; }
    bool AreSidesAdjacent() const { return sidesAdjacent; }
    bool AreBothSidesMarked() const { return bothSidesMarked; }
    float GetFrontDistance() const { return frontDistance; }
    Nation* GetAttacker() const { return attacker; }
    void SetAttacker(Nation* nation) { attacker = nation; }
    Nation* GetDefender() const { return defender; }
    void SetDefender(Nation* nation) { defender = nation; }
    WarFront* GetLink() const { return link; }
    bool IsDecided() const { return decided; }
    bool IsRebellionWar() const { return rebellionWar; }
    void SetRebellionWar(bool value) { rebellionWar = value; }
    bool IsSecessionWar() const { return secessionWar; }
    void SetSecessionWar(bool value) { secessionWar = value; }
    // A campaign's war holds the campaign's entry of the province fought over (null for other wars).
    CampaignProvince* GetCampaignProvince() const { return campaignProvince; }
    void SetCampaignProvince(CampaignProvince* entry) { campaignProvince = entry; }
    // The record of the province that seceded (a secession war's; null in others).
    SecessionRecord* GetSecessionRecord() const { return secessionRecord; }
    void SetSecessionRecord(SecessionRecord* record) { secessionRecord = record; }
    WarSideRecord* GetAttackerSideRecord() const { return attackerSide; }
    WarSideRecord* GetDefenderSideRecord() const { return defenderSide; }
    int32_t GetStartDay() const { return startDay; }
    void SetStartDay(int32_t day) { startDay = day; }
    WarManager* GetManager() const;
    void SetManager(WarManager* value) { manager = value; }

    // ---- Queries ----
    bool HasBothSides() const;
    bool Involves(const Nation* nation) const;
    static bool AreOpponents(const War* war, const Nation* a, const Nation* b);
    int32_t GetBalanceFor(const Nation* nation) const;
    WarSideRecord* GetPlayerSideRecord() const;
    WarSideRecord* GetSideRecordFor(const Nation* nation) const;
    static Nation* GetBlocLeaderOrSelf(Nation* nation);
    static bool InGroupOf(const Nation* member, const Nation* side);

    // ---- Sides ----
    Nation* ResolveSide(Nation* nation);
    void AssignAttacker(Nation* nation);
    void AssignDefender(Nation* nation);
    void ReplaceAttacker(Nation* nation);
    void ResolveSides();

    // ---- Lifecycle ----
    // Enemy lists, the two war relation factors, the front geography, the start day, the side records.
    void Begin();
    // Ends the war's effects: enemy lists, optionally the relations (with truces or end notices), and
    // closes the front. Answers the front's close result (0 without a front).
    int32_t Finish(bool announce, bool restoreRelations);
    // Out of the war list of every member of both side groups.
    void Unregister();
    // Every member of one side and every member of the other stop being bloc-leadership partners.
    void UnlinkSides();
    void AddJoiningNation(Nation* nation);
    void RemoveLeavingNation(Nation* nation, Nation* leader);

    // ---- Front ----
    // Opens the front; `fromSide` 1 puts the defender first.
    WarFront* CreateLink(int32_t fromSide);
    // A rebellion's front: the sides touch, the owner's side holds the terms and the rebels bring the
    // army they rose with.
    WarFront* CreateRebellionLink(const GameList<PeaceTerm*>& terms);
    // A secession's front: the sides do not touch by definition, and the seceded nation brings the
    // items it started with. The flag is the secession record's war flag, kept on the front's sides.
    WarFront* CreateSecessionLink(bool secessionFlag);
    int32_t CloseLink();
    void MarkDecided();
    void UpdateFront();

    // ---- Relations steps ----
    void ApplyHostilities(Nation* a, Nation* b, bool start, bool announce);
    void ApplyAllyRelations(Nation* nation, bool start);
    void PostEndNotification(Nation* x, Nation* y);
    static void SetEnemyMark(Nation* a, Nation* b, bool add);

    // ---- Saved forms ----
    // The binary record: the flags and geography, the secession record as its chain's and province's
    // keys, the sides as registry indices, the front's own record, the side records' next days and
    // each side's selected war option.
    void WriteTo(BinaryWriter& writer) const;
    static War* ReadFrom(BinaryReader& reader, WarManager* manager);
    void WriteSummary(BinaryWriter& writer) const;
    void ReadSummary(BinaryReader& reader);
    // Sides found again by index; false when a side is missing or both sides are one nation or one
    // bloc (a forged record): such a war cannot run.
    bool RestoreSides(const WorldRegistry* registry);
    // The front re-attached with the sides' options selected again, the secession record found again
    // in its chain, side records made, relations applied again: only after RestoreSides held.
    void RestoreAfterLoad();
    // A flag, then (when the side's selected option is one of this war's) its key and two values.
    void WriteOptionState(BinaryWriter& writer, const Nation* side) const;
    // Null for a false flag.
    static WarOptionState* ReadOptionState(BinaryReader& reader);
    // The side's option of this war with the saved key selected, with the saved values; nothing for a
    // null state or a key no option has.
    void RestoreOptionState(Nation* side, const WarOptionState* state);

private:
    NationRelations* GetRelations() const;
    void SetPairFactor(Nation* x, Nation* y, int32_t factor, float amount) const;
    void ApplyPairItem(Nation* x, Nation* y, int32_t kind) const;
    void CheckGroupAdjacency();
    void PushAdjacencyToSide(Nation* nation);
    void RemoveFromSideRecord(Nation* nation, Nation* side);
    void JoinSide(Nation* nation, bool attackerSideJoined);
    void LeaveSide(Nation* nation, bool attackerSideLeft);
    void RestoreSecessionRecord();

    bool playerInvolved = false;
    bool sidesAdjacent = false;
    bool bothSidesMarked = false;
    float frontDistance = 0.0f;
    Nation* attacker = nullptr;
    Nation* defender = nullptr;
    WarFront* link = nullptr;
    bool decided = false;
    bool rebellionWar = false;
    bool secessionWar = false;
    SecessionRecord* secessionRecord = nullptr;
    WarSideRecord* attackerSide = nullptr;
    WarSideRecord* defenderSide = nullptr;
    int32_t startDay = 0;
    bool savedAttackerIsRebel = false;
    int32_t savedAttackerIndex = -1;
    bool savedDefenderIsRebel = false;
    int32_t savedDefenderIndex = -1;
    int32_t savedAttackerNextDay = 0;
    int32_t savedDefenderNextDay = 0;
    // A secession record read from a save, until RestoreAfterLoad finds the chain's own record.
    SecessionRecord* secessionPlaceholder = nullptr;
    scriptrt::String* savedChainKey = nullptr;
    WarOptionState* savedAttackerOption = nullptr;
    WarOptionState* savedDefenderOption = nullptr;
    // The side records as read, until RestoreAfterLoad hands them to the fresh records.
    WarSideRecord* savedSides[2] = {nullptr, nullptr};
    WarManager* manager = nullptr;
    CampaignProvince* campaignProvince = nullptr;
};
} // namespace Game
