#pragma once

// The saved state of the scene's campaigns: one state per campaign (its name finds the campaign again,
// its entries are the campaign's own entry objects while saving) and the set the war record writes
// and reads. States are made fresh for each save and dropped after a load has restored them. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class CampaignProvince;
class ProvinceCampaign;
class WorldRegistry;

class ProvinceCampaignState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceCampaignState)
public:
    static ProvinceCampaignState* New();

    GameList<CampaignProvince*> entries;
    scriptrt::String* name = nullptr;
    bool running = false;
    int32_t counterA = 0;
    int32_t counterB = 0;
    bool started = false;

    void WriteTo(BinaryWriter& writer) const;
    void ReadFrom(BinaryReader& reader);
};

class ProvinceCampaignSaveSet : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceCampaignSaveSet)
public:
    // The set of a list of campaigns (the session's), written from it.
    static ProvinceCampaignSaveSet* New(GameList<ProvinceCampaign*>* campaigns);

    GameList<ProvinceCampaignState*> states;
    GameList<ProvinceCampaign*>* campaigns = nullptr;

    // A count (0 without a list), then each campaign's fresh state.
    void WriteTo(BinaryWriter& writer) const;
    // Every saved state is read, whatever campaigns the session has: the bytes after them belong to
    // the values that follow.
    static ProvinceCampaignSaveSet* ReadFrom(BinaryReader& reader);
    // The read states' provinces found in the registry, then each state into the first campaign of its
    // name in the list; a state whose campaign no longer exists is skipped.
    void Restore(const GameList<ProvinceCampaign*>* into, const WorldRegistry* registry) const;
};
} // namespace Game
