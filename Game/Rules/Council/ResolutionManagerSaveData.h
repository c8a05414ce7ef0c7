#pragma once

// The council's part of a saved game (body record 5): the term and proposal countdowns, the members,
// the resolutions in force, the open votes, the cooldowns and the lobbying cooldown. Nations are stored
// as keys (the index, plus 10000 for a rebel nation, -1 for none), since a loaded game has new nations.

#include <cstdint>
#include <utility>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Resolution;

// One resolution record as read: the kind's key, the vote and force state, nation keys and the kind's
// lobby bonuses. Turned into a working resolution of the kind when the manager loads it.
class SavedResolution : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SavedResolution)
public:
    static SavedResolution* New();
    // Writes a live resolution in the record's layout.
    static void Write(const Resolution& resolution, BinaryWriter& writer);
    // Null with the reader failed when the record is malformed.
    static SavedResolution* Read(BinaryReader& reader);

    scriptrt::String* key = nullptr;
    int32_t proposerKey = -1;
    bool isRepealVote = false;
    bool hasSponsor = false;
    int32_t sponsorKey = -1;
    int32_t voteDaysLeft = 0;
    int32_t daysLeft = 0;
    GameList<int32_t> candidateKeys;
    GameList<int32_t> affectedKeys;
    GameList<int32_t> yesKeys;
    GameList<std::pair<int32_t, float>> lobbyBonuses;
};

class ResolutionManagerSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ResolutionManagerSaveData)
public:
    static ResolutionManagerSaveData* New();
    // The record read whole; null when it is malformed (the reader then tells Failed()).
    static ResolutionManagerSaveData* FromReader(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    int32_t savedTermDaysLeft = 0;
    int32_t savedProposalCountdown = -1;
    GameList<int32_t> memberKeys;
    // Saving: the live resolutions; loading: the records read.
    GameList<Resolution*> inForce;
    GameList<Resolution*> openVotes;
    GameList<SavedResolution*> loadedInForce;
    GameList<SavedResolution*> loadedOpenVotes;
    GameList<std::pair<int32_t, int32_t>> cooldowns; // nation key, days left
    int32_t savedLobbyCooldown = 0;
};
} // namespace Game
