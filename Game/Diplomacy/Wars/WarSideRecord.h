#pragma once

// What a war keeps per side between days: the side nation, the first day the side may act again, and
// the side's peace state with the provinces its terms cede or release. State 1: the opposing side
// gives provinces to this one; state 2: this side gives them; 0: no terms. Each of the two states has
// its own cession list, release list and war item list. The binary form (saved with the war) holds the
// state, then the two item lists by id and the four province lists by province key; a load reads it
// into a record of its own and the war's fresh record takes it once the world is found again. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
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

    int32_t GetState() const { return state; }
    // Any value but 1 and 2 means no terms.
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
    // Every list of both states emptied.
    void ClearTerms();
    // Whether the giver may hand the province to the receiver: the giver owns it and it is not the
    // giver's capital unless it is its only province; a cession also needs the receiver's claim on it
    // unless the war manager allows wars (and so cessions) without a cause.
    bool CanTarget(const Province* province, const Nation* giver, const Nation* receiver, bool release) const;
    // The province is in the other kind's list for this side's state, or in a term of another war of
    // either of this war's side nations.
    bool IsExcluded(const Province* province, bool release) const;
    // In any list of either state.
    bool HoldsInTerms(const Province* province) const;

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
    GameList<WarItemDefinition*> items[2];
    // Read from a save, waiting for TakeSaved: item ids per state, province keys per list.
    GameList<int32_t> savedItemIds[2];
    GameList<scriptrt::String*> savedKeys[4];
};
} // namespace Game
