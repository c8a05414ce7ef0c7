/*
 * Keeps a float value plus a list of records for other nations, each holding a flag. Lookups scan
 * the list and treat a missing record as a clear flag; a record is created only when
 * GetOrAddRecord finds none. Null and the owner are turned away both when finding and when adding.
 */
#include "Game/Modules/KindTwentyOneModule.h"

#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationFactorRecord.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
KindTwentyOneModule* KindTwentyOneModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<KindTwentyOneModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    return module;
}

bool KindTwentyOneModule::HasFlagFor(const Nation* nation) const
{
    const NationFactorRecord* record = FindRecord(nation);
    return record != nullptr && record->GetFlag();
}

void KindTwentyOneModule::SetFlagFor(Nation* nation, bool flag)
{
    // Clearing only looks up: an absent record already reads as clear, so none is made for it.
    NationFactorRecord* record = flag ? GetOrAddRecord(nation) : FindRecord(nation);
    if (record != nullptr)
        record->SetFlag(flag);
}

NationFactorRecord* KindTwentyOneModule::FindRecord(const Nation* nation) const
{
    if (nation == nullptr || nation == owner)
        return nullptr;
    for (NationFactorRecord* record : records)
        if (record->GetNation() == nation)
            return record;
    return nullptr;
}

NationFactorRecord* KindTwentyOneModule::GetOrAddRecord(Nation* nation)
{
    // Repeated here because a null from FindRecord doesn't tell an excluded nation from a missing
    // record; without this test the owner would be given one and a null nation dereferenced.
    if (nation == nullptr || nation == owner)
        return nullptr;
    if (NationFactorRecord* record = FindRecord(nation))
        return record;
    NationFactorRecord* record = NationFactorRecord::New(nation, nation->GetIndex());
    // Reached only after the search failed, which keeps the list to one record per nation.
    records.push_back(record);
    return record;
}

void KindTwentyOneModule::AddToStateHash(StateHash& hash) const
{
    FloatValueModule::AddToStateHash(hash);
    if (!hash.IncludesUnsavedState())
        return;
    // The count goes in before the records, which follow in list order.
    hash.AddInt(static_cast<int64_t>(records.size()));
    for (const NationFactorRecord* record : records)
        record->AddToStateHash(hash);
}

SCRIPTRT_CLASS(KindTwentyOneModule, "Game.dll", "Game", "KindTwentyOneModule", FloatValueModule)
{
    c.Serializable();
}
} // namespace Game
