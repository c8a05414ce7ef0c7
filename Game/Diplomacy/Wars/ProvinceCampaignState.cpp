/*
 * Turns the live campaigns into saved bytes and back. Saving walks the campaign list, has each
 * campaign fill a new state and writes that state at once. Loading works in two steps: ReadFrom
 * builds the states from the stream alone, and a later Restore turns their province keys into
 * provinces and hands each state to a campaign.
 */
#include "Game/Diplomacy/Wars/ProvinceCampaignState.h"

#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Model/Base/BinaryStream.h"

namespace Game
{
ProvinceCampaignState* ProvinceCampaignState::New()
{
    return static_cast<ProvinceCampaignState*>(scriptrt::ObjectNew(StaticClass()));
}

void ProvinceCampaignState::WriteTo(BinaryWriter& writer) const
{
    // Fields are told apart by position only, so this order and the one in ReadFrom must change
    // together.
    writer.WriteText(name);
    writer.WriteBool(running);
    writer.WriteInt32(counterA);
    writer.WriteInt32(counterB);
    writer.WriteBool(started);
    writer.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const CampaignProvince* entry : entries)
        entry->WriteTo(writer);
}

void ProvinceCampaignState::ReadFrom(BinaryReader& reader)
{
    name = reader.ReadText();
    running = reader.ReadBool();
    counterA = reader.ReadInt32();
    counterB = reader.ReadInt32();
    started = reader.ReadBool();
    // An entry holds two texts (a byte at least each), a float and two flags.
    for (int32_t i = 0, count = reader.ReadCount(8); i < count && !reader.Failed(); ++i)
    {
        // The minimum of 8 per entry is 1 + 1 for the texts, 4 for the float and 1 + 1 for the
        // flags; a field added to an entry changes it.
        CampaignProvince* entry = CampaignProvince::New();
        entry->ReadFrom(reader);
        entries.push_back(entry);
    }
}

ProvinceCampaignSaveSet* ProvinceCampaignSaveSet::New(GameList<ProvinceCampaign*>* campaigns)
{
    auto* set = static_cast<ProvinceCampaignSaveSet*>(scriptrt::ObjectNew(StaticClass()));
    // The list is kept by pointer, so WriteTo sees the campaigns it holds at that moment.
    set->campaigns = campaigns;
    return set;
}

void ProvinceCampaignSaveSet::WriteTo(BinaryWriter& writer) const
{
    writer.WriteInt32(campaigns != nullptr ? static_cast<int32_t>(campaigns->size()) : 0);
    for (size_t i = 0; campaigns != nullptr && i < campaigns->size(); ++i)
    {
        ProvinceCampaignState* state = ProvinceCampaignState::New();
        (*campaigns)[i]->SaveTo(*state);
        state->WriteTo(writer);
    }
}

ProvinceCampaignSaveSet* ProvinceCampaignSaveSet::ReadFrom(BinaryReader& reader)
{
    ProvinceCampaignSaveSet* set = New(nullptr);
    // A state holds a text (a byte at least), two flags, two counters and its entry count.
    for (int32_t i = 0, count = reader.ReadCount(15); i < count && !reader.Failed(); ++i)
    {
        // The minimum of 15 is 1 for the name, 2 for the flags, 8 for the counters and 4 for the
        // entry count.
        ProvinceCampaignState* state = ProvinceCampaignState::New();
        state->ReadFrom(reader);
        set->states.push_back(state);
    }
    return set;
}

void ProvinceCampaignSaveSet::Restore(const GameList<ProvinceCampaign*>* into, const WorldRegistry* registry) const
{
    for (ProvinceCampaignState* state : states)
    {
        // Relinking comes first because RestoreFrom leaves out entries that have no province.
        for (CampaignProvince* entry : state->entries)
            entry->Relink(registry);
        for (size_t i = 0; into != nullptr && i < into->size(); ++i)
            if (ProvinceCampaign* campaign = (*into)[i];
                VantoEngine::IsAlive(campaign) && scriptrt::StringEquals(campaign->key, state->name))
            {
                campaign->RestoreFrom(*state);
                // Stopping here keeps two campaigns with the same key from sharing one state's
                // entry objects.
                break;
            }
    }
}

SCRIPTRT_CLASS(ProvinceCampaignState, "Game.dll", "Game", "ProvinceCampaignState", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ProvinceCampaignSaveSet, "Game.dll", "Game", "ProvinceCampaignSaveSet", scriptrt::ManagedObject) {}
} // namespace Game
