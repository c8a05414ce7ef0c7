#pragma once

// A nation's ties to the other nations, held by its state set: one record per other nation, in the
// registry's order, recomputed from the economies, the wars, the blocs and the capitals (on set-up, on
// a load and on the first day of every month). The value is the clamped sum of the ties. Scenario
// events flag a tie or add to it; a flagged tie closes the kind-7 item entries toward that nation.
// Every record is saved with the state set, as the last recomputation and the events since left it: a
// loaded game takes them back instead of recomputing from its own day's world, so that it plays on with
// the shares and parts the game that carried on keeps until the next month.

#include <cstdint>
#include <utility>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationTieSettings.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class NationTieRecord;
class StateHash;
class WarManager;
class WorldRegistry;

class NationTiesModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(NationTiesModule)
public:
    // The four lines shown for the nation focused on the map.
    static constexpr int32_t kPeaceLine = 0;
    static constexpr int32_t kBlocLine = 1;
    static constexpr int32_t kDistanceLine = 2;
    static constexpr int32_t kFlagLine = 3;

    // Bound to the owner without joining its module list (the state set holds it).
    static NationTiesModule* New(Nation* owner);

    // One record per other nation of the registry (in its order), then a recomputation. After a load,
    // the saved records instead (their nations found by index; a nation the world no longer has drops
    // its record), and the load's second set-up, once its wars and blocs are back, keeps them.
    void SetUpTies(const WorldRegistry* registry, const WarManager* wars, const NationTieSettings& settings);
    // The same with the session's registry, wars and settings.
    void SetUpTies();
    // Nations in play without a record get one first.
    void RecomputeTies(const WorldRegistry* registry, const WarManager* wars, const NationTieSettings& settings);
    void RecomputeTies();

    // Null for a missing nation, the owner itself and a nation without a record.
    NationTieRecord* GetTie(const Nation* nation) const;
    // The record, made for the nation when it has none (null for a missing nation or the owner).
    NationTieRecord* GetOrCreateTie(Nation* nation);
    // Clamp01 of every record's total.
    float GetTotal() const;
    // The tie's total and the nation's share, both as percentages: "12.5 (30.0%)"; empty without a tie.
    scriptrt::String* GetTieText(const Nation* nation) const;
    const OrderedMap<Nation*, NationTieRecord*>& GetTies() const { return ties; }
    const GameList<NationTieRecord*>& GetSavedTies() const { return savedTies; }

    // The focused nation's tie parts into the four lines; 0 and the lines left as they were without an
    // owner, a focused nation or a tie with it.
    float RefreshFocusedLines(const Nation* focused);

    // Nothing for a missing nation or the owner itself.
    void SetTieFlag(Nation* nation, bool value);
    // False for a missing nation, the owner itself and a nation without a tie.
    bool HasTieFlag(const Nation* nation) const;
    // The tie's event amount grows by its share times the amount.
    void AddTieEvent(Nation* nation, float amount);
    // Scenario events naming a nation (surrounding white space ignored; an unknown name changes
    // nothing): a positive amount flags the owner's tie with it, a negative one clears it, 0 does
    // nothing; the other event adds the amount to the tie.
    void OnFlagEvent(const scriptrt::String* nationName, float amount);
    void OnAmountEvent(const scriptrt::String* nationName, float amount);

    // Each record in order, in a few bytes: its index as a gap, a byte of kinds and its share, then only
    // the event amount and parts the share and the session's tie settings do not give exactly (the
    // layout in the source). Reading fills the saved records; a count the bytes left cannot hold, an
    // index out of range or an unknown kind fails the reader.
    void WriteTies(BinaryWriter& writer) const;
    void ReadTies(BinaryReader& reader);
    // A snapshot's saved records become this module's, for the next set-up.
    void TakeSavedTies(NationTiesModule& from);
    void AddToStateHash(StateHash& hash) const;

private:
    NationTieRecord* AddRecord(Nation* nation);
    // A record for every nation in play (registry order) that has none.
    void AddMissingRecords(const WorldRegistry* registry);

    OrderedMap<Nation*, NationTieRecord*> ties;
    GameList<NationTieRecord*> savedTies;
    bool m_TiesToRestore = false; // savedTies came from a save: the next set-up takes them back
    bool m_TiesRestored = false;  // the set-up after that (the load's second) keeps them
    // The world's sizes as RecomputeTies read them, kept between calls so that no call allocates.
    GameList<std::pair<const Nation*, double>> m_TieSizes;
};
} // namespace Game
