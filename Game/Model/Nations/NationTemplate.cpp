/*
 * Turns a live nation into a flat saved record and back again. For a save, Nation::SaveToTemplate
 * copies the scalars and borrows pointers to the nation's modules, host, set, definition and
 * provinces, and WriteTo then streams them. For a load, ReadFrom fills the default objects that
 * New made, and Nation::LoadFromTemplate later carries the values into the live nation. Modules
 * are looked up by kind number, whose position in kSavedKinds is its slot in modules[]. Plain
 * values are known in the stream by position alone, so WriteTo and ReadFrom must change together.
 */
#include "Game/Model/Nations/NationTemplate.h"

#include <algorithm>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/PriceModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/WarmongerModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
constexpr int32_t kTemplateNoIndex = -1;

// The slot is the kind's position in kSavedKinds, found by a linear search: kind 13 gives 3, kind
// 25 gives 14, and kind 19, which is not listed, gives -1. Callers must test for the negative
// result before indexing modules[].
int32_t TemplateSlotOf(int32_t kind)
{
    for (int32_t i = 0; i < NationTemplate::kSavedKindCount; ++i)
    {
        if (NationTemplate::kSavedKinds[i] == kind)
            return i;
    }
    return -1;
}

// The saved module of each position, written or read in place; a module whose stored kind is not its
// position's fails the reader (NationModule::ReadBinary).
void TemplateWriteModules(BinaryWriter& writer, const NationTemplate& snapshot, std::initializer_list<int32_t> kinds)
{
    // The order of the list is the order of the bytes. The call with {13, 14, 15, 22, 24, 16}
    // writes slots 3 to 8; a kind absent from kSavedKinds would hand Checked::Ref a null.
    for (int32_t kind : kinds)
        Checked::Ref(snapshot.GetModule(kind), "a saved module").WriteBinary(writer);
}

// A module's binary form, with its two display texts as stored: a value setter run by the read
// rewrites them, and a game saved again must write what it read.
void TemplateReadModule(BinaryReader& reader, NationModule& module)
{
    // Copied before the read moves on, so this second reader starts at the module's first byte.
    // The method relies on the copy keeping its own position: only the original reader decides
    // where the next module begins.
    BinaryReader texts = reader;
    module.ReadBinary(reader);
    // Steps over the eight values that stand before the two texts. The types and their order must
    // follow the head of the module's binary form; a field added there without a matching read
    // here would make the texts come from the wrong bytes.
    texts.ReadInt32();
    texts.ReadBool();
    texts.ReadFloat();
    texts.ReadBool();
    texts.ReadFloat();
    texts.ReadInt32();
    texts.ReadInt32();
    texts.ReadInt32();
    scriptrt::String* valueText = texts.ReadText();
    scriptrt::String* auxiliaryText = texts.ReadText();
    if (!texts.Failed())
    {
        // Set after ReadBinary so that the stored texts win over those the setters made. If the
        // second pass failed, the module keeps the texts it has.
        module.valueText = valueText;
        module.auxiliaryText = auxiliaryText;
    }
}

void TemplateReadModules(BinaryReader& reader, const NationTemplate& snapshot, std::initializer_list<int32_t> kinds)
{
    // Stops at the first failure, so the modules after it keep the values they had before the
    // read.
    for (int32_t kind : kinds)
    {
        if (reader.Failed())
            return;
        TemplateReadModule(reader, Checked::Ref(snapshot.GetModule(kind), "a saved module"));
    }
}

// Finds the object that really holds a kind in the live nation: 17 and 18 sit in the stock host, 6
// to 12, 23 and 26 in the state set, and the rest are asked of the nation itself. A missing host
// or set gives null, which SetModule and RestoreModule both accept as nothing to do.
NationModule* TemplateLiveModule(const Nation& nation, int32_t kind)
{
    NationModuleHost* host = nation.GetModuleHost();
    NationStateSet* set = nation.GetStateSet();
    switch (kind)
    {
    case 17:
        return host != nullptr ? host->GetMainState() : nullptr;
    case 18:
        return host != nullptr ? host->GetPriceModule() : nullptr;
    case 25:
        // The dedicated item module comes first; the general lookup serves only when the nation
        // has none.
        return nation.GetItemModule() != nullptr ? nation.GetItemModule() : nation.GetModuleOfKind(25);
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 23:
    case 26:
        return set != nullptr ? set->GetSlot(kind) : nullptr;
    default:
        return nation.GetModuleOfKind(kind);
    }
}

} // namespace

// Every pointer that ReadFrom and WriteTo follow is filled here, apart from setupKey, which stays
// null and is written as an empty text. ReadFrom uses the host, set and definition without a null
// test, so a snapshot to be read into must come from here.
NationTemplate* NationTemplate::New()
{
    auto* snapshot = static_cast<NationTemplate*>(scriptrt::ObjectNew(StaticClass()));
    for (int32_t i = 0; i < kSavedKindCount; ++i)
        snapshot->modules[i] = NationModuleRegistry::CreateModule(kSavedKinds[i], nullptr, 0);
    snapshot->moduleHost = NationModuleHost::New();
    snapshot->stateSet = NationStateSet::New();
    snapshot->definition = NationDefinition::New();
    snapshot->flagName = scriptrt::StringNew("");
    return snapshot;
}

// Goes through bytes instead of swapping pointers, so the live module stays the same object and
// whatever refers to it remains valid. The kinds must agree because the reader rejects a stored
// kind that differs from the module's own.
void NationTemplate::RestoreModule(NationModule* live, NationModule* saved)
{
    if (live == nullptr || saved == nullptr || live->kind != saved->kind)
        return;
    BinaryWriter writer;
    saved->WriteBinary(writer);
    BinaryReader reader(writer.Bytes());
    TemplateReadModule(reader, *live);
}

NationModule* NationTemplate::GetModule(int32_t kind) const
{
    const int32_t slot = TemplateSlotOf(kind);
    return slot >= 0 ? modules[slot] : nullptr;
}

// A null module is ignored, not stored. That leaves the default from New in the slot, so a nation
// without a stock host, for example, still writes a module for kinds 17 and 18 and the stream
// keeps its shape.
void NationTemplate::SetModule(int32_t kind, NationModule* module)
{
    const int32_t slot = TemplateSlotOf(kind);
    if (slot >= 0 && module != nullptr)
        modules[slot] = module;
}

ScoreModule* NationTemplate::GetScoreModule() const
{
    // The number selects the slot and the class's Of only converts the result. Changing the number
    // in one of these getters silently turns it to another slot, where Of finds a different class.
    return ScoreModule::Of(GetModule(1));
}
PrimaryModule* NationTemplate::GetPrimaryModule() const
{
    return PrimaryModule::Of(GetModule(2));
}
ProvinceGrowthModule* NationTemplate::GetProvinceGrowth() const
{
    return ProvinceGrowthModule::Of(GetModule(3));
}
DriftComponent* NationTemplate::GetDriftComponentA() const
{
    return DriftComponent::Of(GetModule(13));
}
DriftComponent* NationTemplate::GetDriftComponentB() const
{
    return DriftComponent::Of(GetModule(14));
}
DriftComponent* NationTemplate::GetDriftComponentC() const
{
    return DriftComponent::Of(GetModule(15));
}
NationScriptModule* NationTemplate::GetScriptModule() const
{
    return NationScriptModule::Of(GetModule(22));
}
ArmyModule* NationTemplate::GetArmy() const
{
    return ArmyModule::Of(GetModule(24));
}
DriftTotalModule* NationTemplate::GetDriftTotal() const
{
    return DriftTotalModule::Of(GetModule(16));
}
WarmongerModule* NationTemplate::GetKind4Module() const
{
    return WarmongerModule::Of(GetModule(4));
}
PeaceDecayModule* NationTemplate::GetKind5Module() const
{
    return PeaceDecayModule::Of(GetModule(5));
}
ProvinceAggregateModule* NationTemplate::GetKind20Module() const
{
    return ProvinceAggregateModule::Of(GetModule(20));
}
// Looked up in modules[] like the others, not through moduleHost, although the live nation keeps
// kinds 17 and 18 in its host.
MainStateModule* NationTemplate::GetHostMainState() const
{
    return MainStateModule::Of(GetModule(17));
}
PriceModule* NationTemplate::GetHostPrice() const
{
    return PriceModule::Of(GetModule(18));
}
NationItemModule* NationTemplate::GetItemModule() const
{
    return NationItemModule::Of(GetModule(25));
}
// This getter and the other GetState ones also read modules[], not stateSet. In a loaded snapshot
// the two are filled by separate reads, so a value from the set's own block has to be fetched from
// stateSet.
TreasuryModule* NationTemplate::GetStateTreasury() const
{
    return TreasuryModule::Of(GetModule(6));
}
DebtModule* NationTemplate::GetStateDebt() const
{
    return DebtModule::Of(GetModule(7));
}
EconomyModule* NationTemplate::GetStateEconomy() const
{
    return EconomyModule::Of(GetModule(8));
}
BudgetModule* NationTemplate::GetStateBudget() const
{
    return BudgetModule::Of(GetModule(9));
}
NationRateModule* NationTemplate::GetStateKind10Module() const
{
    return NationRateModule::Of(GetModule(10));
}
PolicyRateModule* NationTemplate::GetStatePolicyRate() const
{
    return PolicyRateModule::Of(GetModule(11));
}
EconomicTierModule* NationTemplate::GetStateEconomicTier() const
{
    return EconomicTierModule::Of(GetModule(26));
}
CapabilityModule* NationTemplate::GetStateCapability() const
{
    return CapabilityModule::Of(GetModule(12));
}
BlocLeadership* NationTemplate::GetStateBlocLeadership() const
{
    return BlocLeadership::Of(GetModule(23));
}

// The module groups follow kSavedKinds, with scalars and the host, set and definition blocks set
// between them. Moving, adding or removing one write shifts everything after it, so ReadFrom needs
// the same change at the same place.
void NationTemplate::WriteTo(BinaryWriter& writer) const
{
    writer.WriteInt32(nationIndex);
    TemplateWriteModules(writer, *this, {1, 2, 3});
    writer.WriteInt32(tierIndex);
    writer.WriteInt32(blocReadyDay);
    TemplateWriteModules(writer, *this, {13, 14, 15, 22, 24, 16});
    writer.WriteInt32(tierPeriodEndMonth);
    TemplateWriteModules(writer, *this, {4, 5, 20});
    writer.WriteBool(setupFlag);
    writer.WriteBool(secondSetupFlag);
    Checked::Ref(moduleHost, "the saved stock host").WriteFull(writer);
    TemplateWriteModules(writer, *this, {17, 18});
    Checked::Ref(stateSet, "the saved state set").WriteTo(writer);
    writer.WriteFloat(economicRatio);
    writer.WriteInt32(rebellionCooldown);
    writer.WriteBool(isPlayer);
    writer.WriteBool(isRebel);
    writer.WriteBool(isSpawned);
    writer.WriteBool(tierPeriodStarted);
    writer.WriteBool(periodEventFired);
    writer.WriteFloat(storedRate);
    TemplateWriteModules(writer, *this, {25});
    writer.WriteInt32(tierRecordIndex);
    writer.WriteBool(isRemoved);
    writer.WriteInt32(selectionIndex);
    writer.WriteBool(gameOver);
    TemplateWriteModules(writer, *this, {6, 7, 8, 9});
    writer.WriteBool(stateAffordsCurrentEntry);
    writer.WriteBool(stateMeetsCurrentEntry);
    TemplateWriteModules(writer, *this, {10, 11});
    writer.WriteInt32(spareIntA);
    writer.WriteInt32(spareIntB);
    TemplateWriteModules(writer, *this, {26, 12, 23});
    writer.WriteFloat(stateShownValue);
    writer.WriteFloat(stateLastRatio);
    writer.WriteInt32(stateLevel);
    Checked::Ref(definition, "the saved definition").Write(writer);
    writer.WriteInt32(originNationIndex);
    writer.WriteInt32(formerOwnerIndex);
    writer.WriteText(flagName);
    // The count goes first and must equal the number of provinces written. SaveToTemplate drops
    // nulls while it builds the list, so no entry has to be skipped here.
    writer.WriteInt32(static_cast<int32_t>(provinces.size()));
    for (const Province* province : provinces)
        Checked::Ref(province, "a saved province").WriteBinary(writer);
    writer.WriteInt32(rebelNationIndex);
    writer.WriteBool(createdByOrigin);
    writer.WriteInt32(activeOptionIndex);
    // A null key is written as an empty text because the reader expects a text here in either
    // case; loading takes the empty text as not switched.
    writer.WriteText(setupKey != nullptr ? setupKey : scriptrt::StringNew(""));
}

// Mirrors WriteTo step by step. Plain reads run on after a failure and rely on the reader staying
// failed, while module and block reads are skipped. The method returns nothing, so the caller has
// to ask the reader whether it failed before using the snapshot.
void NationTemplate::ReadFrom(BinaryReader& reader, const WorldIndex* index)
{
    nationIndex = reader.ReadInt32();
    TemplateReadModules(reader, *this, {1, 2, 3});
    tierIndex = reader.ReadInt32();
    blocReadyDay = reader.ReadInt32();
    TemplateReadModules(reader, *this, {13, 14, 15, 22, 24, 16});
    tierPeriodEndMonth = reader.ReadInt32();
    TemplateReadModules(reader, *this, {4, 5, 20});
    setupFlag = reader.ReadBool();
    secondSetupFlag = reader.ReadBool();
    if (!reader.Failed())
        moduleHost->ReadFull(reader, index);
    TemplateReadModules(reader, *this, {17, 18});
    if (!reader.Failed())
        stateSet->ReadFrom(reader);
    economicRatio = reader.ReadFloat();
    rebellionCooldown = reader.ReadInt32();
    isPlayer = reader.ReadBool();
    isRebel = reader.ReadBool();
    isSpawned = reader.ReadBool();
    tierPeriodStarted = reader.ReadBool();
    periodEventFired = reader.ReadBool();
    storedRate = reader.ReadFloat();
    TemplateReadModules(reader, *this, {25});
    tierRecordIndex = reader.ReadInt32();
    isRemoved = reader.ReadBool();
    selectionIndex = reader.ReadInt32();
    gameOver = reader.ReadBool();
    TemplateReadModules(reader, *this, {6, 7, 8, 9});
    stateAffordsCurrentEntry = reader.ReadBool();
    stateMeetsCurrentEntry = reader.ReadBool();
    TemplateReadModules(reader, *this, {10, 11});
    spareIntA = reader.ReadInt32();
    spareIntB = reader.ReadInt32();
    TemplateReadModules(reader, *this, {26, 12, 23});
    stateShownValue = reader.ReadFloat();
    stateLastRatio = reader.ReadFloat();
    stateLevel = reader.ReadInt32();
    if (!reader.Failed())
        definition->Read(reader);
    originNationIndex = reader.ReadInt32();
    formerOwnerIndex = reader.ReadInt32();
    flagName = reader.ReadText();
    // A province takes far more than 16 bytes; the bound only keeps a forged count from sizing lists.
    const int32_t provinceCount = reader.ReadCount(16);
    provinces.clear();
    for (int32_t i = 0; i < provinceCount && !reader.Failed(); ++i)
    {
        // Each saved province is a new object belonging to the snapshot. The live one is matched
        // to it by info key in LoadFromTemplate.
        Province* province = Province::New();
        province->ReadBinary(reader);
        provinces.push_back(province);
    }
    rebelNationIndex = reader.ReadInt32();
    // The last flag came later than the rest: a stream that ends before it still loads.
    if (!reader.Failed() && reader.Remaining() == 0)
    {
        GameLog::Error("NationTemplate: the saved nation " + std::to_string(nationIndex) +
                       " ends before its last flag; it is taken as false");
        // The flag and the option get their defaults here, and setupKey keeps the null it has from
        // New, so the nation loads with no chosen option and no switched set-up.
        createdByOrigin = false;
        activeOptionIndex = -1;
        return;
    }
    // Only a stream that ends exactly before this flag is excused. One that ends between the flag
    // and the two values after it fails in the reader like any other short stream.
    createdByOrigin = reader.ReadBool();
    activeOptionIndex = reader.ReadInt32();
    setupKey = reader.ReadText();
}

// Scalars are copied, but modules, host, set, definition and provinces are the nation's own
// objects. The snapshot must therefore be written before the nation changes again, or old scalars
// would be saved beside newer module values.
void Nation::SaveToTemplate(NationTemplate* snapshot)
{
    NationTemplate& into = Checked::Ref(snapshot, "the nation snapshot");
    for (int32_t kind : NationTemplate::kSavedKinds)
        into.SetModule(kind, TemplateLiveModule(*this, kind));
    // An absent host, definition or set leaves the snapshot's own default in place, which WriteTo
    // needs since it writes all three blocks unconditionally.
    if (moduleHost != nullptr)
        into.moduleHost = moduleHost;
    if (definition != nullptr)
        into.definition = definition;
    into.nationIndex = index;
    into.tierIndex = tierIndex;
    into.blocReadyDay = blocReadyDay;
    into.tierPeriodEndMonth = tierPeriodEndMonth;
    into.setupFlag = setupFlag;
    into.secondSetupFlag = secondSetupFlag;
    into.rebellionCooldown = rebellionCooldown;
    into.isPlayer = isPlayer;
    into.isRebel = isRebel;
    into.isSpawned = isSpawned;
    into.tierPeriodStarted = tierPeriodStarted;
    into.periodEventFired = periodEventFired;
    into.storedRate = storedRate;
    into.tierRecordIndex = tierIndex;
    into.isRemoved = isRemoved;
    into.selectionIndex = kTemplateNoIndex;
    into.gameOver = gameOver;
    into.economicRatio = economicRatio;
    if (stateSet != nullptr)
    {
        into.stateSet = stateSet;
        // This method sets none of the snapshot's state fields, such as stateLevel or
        // stateShownValue, itself; without a set they stay as they were in the snapshot.
        stateSet->CopyToTemplate(into);
    }
    into.originNationIndex = originNationIndex;
    into.formerOwnerIndex = formerOwnerIndex;
    into.flagName = flagName != nullptr ? flagName : scriptrt::StringNew("");
    into.provinces.clear();
    // Drops nulls and repeats but keeps the order: {A, null, A, B} is saved as {A, B}. A null
    // would trip the check in WriteTo, and a repeat would be written twice.
    for (Province* province : provinces)
    {
        if (province != nullptr &&
            std::find(into.provinces.begin(), into.provinces.end(), province) == into.provinces.end())
            into.provinces.push_back(province);
    }
    // The rising as it stands, without touching the nation: a save changes nothing of the game.
    into.rebelNationIndex = IsAlive(rebelNation) ? rebelNation->GetIndex() : kTemplateNoIndex;
    into.createdByOrigin = createdByOrigin;
    into.activeOptionIndex = GetActiveOptionIndex();
    into.setupKey = setupKey;
}

// The order matters. Scalars come first because later steps test them, then modules and set, then
// the item module's second pass and the army's check, which build on those values. The definition
// is replaced before the set-up reference is written into it, and provinces follow. Links to other
// nations come last and are looked up in the registry, so those nations must already be registered
// there.
void Nation::LoadFromTemplate(const NationTemplate* snapshot)
{
    const NationTemplate& from = Checked::Ref(snapshot, "the nation snapshot");
    // 1.-2.
    index = from.nationIndex;
    storedRate = from.storedRate;
    // Goes before GetIndexedRecord, which looks the record up by this index; in the other order
    // tierRecord would belong to the stage held before the load.
    SetTierIndex(from.tierIndex);
    // Yesterday's stage as the save knew it: the next day compares against it.
    tierRecord = GetIndexedRecord();
    blocReadyDay = from.blocReadyDay;
    periodEventFired = from.periodEventFired;
    tierPeriodStarted = from.tierPeriodStarted;
    setupFlag = from.setupFlag;
    secondSetupFlag = from.secondSetupFlag;
    isPlayer = from.isPlayer;
    isSpawned = from.isSpawned;
    rebellionCooldown = from.rebellionCooldown;
    // Must be set before the province loop below, which decides on ownership by it.
    isRebel = from.isRebel;
    isRemoved = from.isRemoved;
    tierPeriodEndMonth = from.tierPeriodEndMonth;
    // 3.-8. Every carried module, then the stock host's records.
    // The item module restores its orders and items from the read copy instead of taking its bytes: the
    // effects they applied are already in the other modules' values and must be filed, not applied again.
    NationItemModule* liveItems = NationItemModule::Of(TemplateLiveModule(*this, 25));
    NationItemModule* savedItems = from.GetItemModule();
    for (int32_t kind : NationTemplate::kSavedKinds)
    {
        // Kind 25 takes its own path. Kinds with a filled slot in the set are passed over, since
        // CopyFromTemplate restores them after the loop. Should the set or slot be missing,
        // TemplateLiveModule gives null as well and RestoreModule does nothing.
        if (kind == 25 && liveItems != nullptr && savedItems != nullptr)
            liveItems->ApplyTemplate(*savedItems);
        else if (stateSet == nullptr || stateSet->GetSlot(kind) == nullptr)
            NationTemplate::RestoreModule(TemplateLiveModule(*this, kind), from.GetModule(kind));
    }
    // Stands between the two item passes, so the second pass finds the set's modules already
    // holding their saved values.
    if (stateSet != nullptr)
        stateSet->CopyFromTemplate(from);
    if (liveItems != nullptr && savedItems != nullptr)
        liveItems->ApplyTemplateSecondPass(*savedItems);
    // The force follows the restored items: a prerequisite lost since disbands it.
    if (ArmyModule* army = ArmyModule::Of(module24))
        army->RefreshPrerequisites();
    if (moduleHost != nullptr && from.moduleHost != nullptr && from.moduleHost != moduleHost)
    {
        // The same round trip through bytes as in RestoreModule, so the live host stays the same
        // object. It is skipped when the snapshot borrowed this very host, as after SaveToTemplate
        // on this nation, because there is nothing to carry over.
        BinaryWriter writer;
        from.moduleHost->WriteFull(writer);
        BinaryReader reader(writer.Bytes());
        const WorldIndex* world = worldRegistry != nullptr ? worldRegistry->GetWorldIndex() : nullptr;
        moduleHost->ReadFull(reader, world);
    }
    gameOver = from.gameOver;
    economicRatio = from.economicRatio;
    // The unit counts and the economy's output ratio travel in the set's own saved block.
    if (stateSet != nullptr && from.stateSet != nullptr && from.stateSet != stateSet)
    {
        stateSet->SetUpkeepUnits(from.stateSet->GetUpkeepUnits());
        stateSet->SetSecondaryUnits(from.stateSet->GetSecondaryUnits());
        // Taken from the saved set, not from GetStateEconomy(): the ratio is part of the block
        // that stateSet->ReadFrom read, and the module in modules[] is read separately.
        const EconomyModule* saved = EconomyModule::Of(from.stateSet->GetEconomyModule());
        if (EconomyModule* economy = EconomyModule::Of(stateSet->GetEconomyModule());
            economy != nullptr && saved != nullptr)
            economy->SetOutputRatio(saved->GetOutputRatio());
    }
    if (module3 != nullptr)
        module3->Refresh();
    // 9. The saved definition (claims, accepted cultures, colour and name as they were saved), over a
    // copy of the live one: that is the scenario's, which every later game of the process starts from.
    if (definition != nullptr && from.definition != nullptr && from.definition != definition)
    {
        NationDefinition* own = definition->NewCopy();
        own->CopyFrom(*from.definition, this);
        // The registry is told first, while definition still points to the old object it has to
        // find; the nation's own pointer moves on after that.
        if (worldRegistry != nullptr)
            worldRegistry->ReplaceDefinition(definition, own);
        definition = own;
    }
    // 10.
    originNationIndex = from.originNationIndex;
    formerOwnerIndex = from.formerOwnerIndex;
    // 12.
    // A nation without a flag name saves the empty text: loading it gives none again.
    flagName = from.flagName != nullptr && from.flagName->Length() > 0 ? from.flagName : nullptr;
    // 13.
    for (Province* saved : from.provinces)
    {
        // The loop adds and updates provinces and removes none. A saved province is first sought
        // among those the nation holds, then in the world by the same key.
        if (saved == nullptr)
            continue;
        Province* live = FindProvince(saved->GetInfoKey());
        if (live == nullptr)
        {
            WorldIndex* world = worldRegistry != nullptr ? worldRegistry->GetWorldIndex() : nullptr;
            ProvinceInfo* info = world != nullptr ? world->FindByKey(saved->GetInfoKey()) : nullptr;
            // A key the world does not know, or one without a live province, is passed over; the
            // rest of the nation still loads.
            if (info == nullptr || info->province == nullptr)
                continue;
            live = info->province;
            // A rising holds its province beside its owner, who keeps owning it (the rising never took
            // it over): only a province nobody owns becomes the rebels'.
            if (!isRebel || !IsAlive(live->GetOwner()))
                live->SetOwner(this);
            // Reached for a rebel as well: when the old owner is alive the province joins the
            // rebels' list while its owner stays the same, and an ordinary nation has already
            // become the owner by now.
            AddProvince(live);
        }
        // Comes last so that the saved values stand over whatever SetOwner and AddProvince changed
        // on the province.
        live->CopyFrom(*saved);
    }
    // 14.
    rebelNationIndex = from.rebelNationIndex;
    // For the rising only the index was restored above; this method does not set the rebelNation
    // pointer, unlike the origin and former owner, which are resolved at the end.
    createdByOrigin = from.createdByOrigin;
    // The choice as it was saved, applied as choosing it applies it (the file was checked against the
    // session's options before anything was applied).
    const int32_t option = from.activeOptionIndex;
    // An index outside the list chooses nothing: with three options, 2 selects the last, while 3
    // and -1 both pass null. Passing null still calls SetActiveOption, so a choice made before the
    // load does not survive it.
    SetActiveOption(option >= 0 && options != nullptr && option < options->Count() ? (*options)[option] : nullptr);
    // The switched set-up: its key as saved, the definition's reference found again in the scenario.
    const bool switched = from.setupKey != nullptr && !scriptrt::StringToUTF8(from.setupKey).empty();
    setupKey = switched ? from.setupKey : nullptr;
    // Needs the definition put in place in step 9. Run earlier, it would write the reference into
    // the scenario's shared definition and the copy would then replace it.
    if (switched && definition != nullptr)
        if (const GameSession* session = GameSession::GetCurrent(); session != nullptr)
            if (const ScenarioDefinition* scenario = session->GetCurrentScenario())
                definition->setupReference = scenario->FindKeyedValue(setupKey);
    // 15.-16.
    if (worldRegistry != nullptr)
    {
        // A negative index means no such nation and skips the lookup. If the registry finds none,
        // the setter is not called and the saved index stays as it was assigned.
        if (Nation* origin = originNationIndex >= 0 ? worldRegistry->GetNationByIndex(originNationIndex) : nullptr)
            SetOriginNation(origin);
        if (Nation* former = formerOwnerIndex >= 0 ? worldRegistry->GetNationByIndex(formerOwnerIndex) : nullptr)
            SetFormerOwner(former);
    }
}

SCRIPTRT_CLASS(NationTemplate, "Game.dll", "Game", "NationTemplate", scriptrt::ManagedObject) {}
} // namespace Game
