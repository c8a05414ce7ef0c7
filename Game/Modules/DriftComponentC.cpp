/*
 * Computes the target of kind 15, publishes three numbers derived from its value, and carries the
 * scenario actions and queries on unit types, stock and war forces. UpdateCurveStats fills the
 * published fields and StorePublished copies them into the stats; the fields are also saved, so a
 * load can restore the stats from them. The actions arrive through the member table, resolve text
 * keys through the owner's world index, and pass the work to the module host or the war sides. A
 * name or key that resolves to nothing makes an action do nothing.
 */
#include "Game/Modules/DriftComponentC.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Indices into the stats list. The first three mirror the published fields, and there is one base
// slot because the second base plays no part in this class.
enum DriftCStat : int32_t
{
    kDriftCStatFirstPublished = 0,
    kDriftCStatSecondPublished,
    kDriftCStatThirdPublished,
    kDriftCStatBase,
    kDriftCStatFlag1,
    kDriftCStatFlag2,
    kDriftCStatTable,
    kDriftCStatWar,
};

// Any missing link, from the owner to the index, or a null key gives null, so callers need a
// single test.
UnitType* DriftCFindUnitType(const Nation* owner, const scriptrt::String* key)
{
    const WorldRegistry* registry = owner != nullptr ? owner->GetWorldRegistry() : nullptr;
    const WorldIndex* world = registry != nullptr ? registry->GetWorldIndex() : nullptr;
    // The index's lookup only reads the key.
    return world != nullptr && key != nullptr ? world->Find(const_cast<scriptrt::String*>(key)) : nullptr;
}

// Units of the type taken one at a time from the owner's war sides that hold some, pass after pass,
// toward `toTake`; the count still to take from the stock.
int32_t DriftCTakeFromWarSides(Nation& owner, UnitType* type, int32_t toTake)
{
    // A further pass only while a side kept units after giving one, and the passes' budget lasts.
    for (int32_t budget = toTake; toTake > 0; --budget)
    {
        // Reset on each pass, so units seen in an earlier pass cannot keep the loop going. With
        // sides holding 3 and 1 units and 3 to take, the first pass takes one from each; the
        // second takes the last one from the first side and 0 is returned.
        bool sideKeepsUnits = false;
        for (War* war : owner.GetWars())
        {
            // Ends the pass as soon as the demand is met, so later wars lose nothing.
            if (toTake <= 0)
                break;
            // A war without a front, a side for this owner, forces or an entry of the type is
            // passed over.
            const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
            const FrontSide* side = front != nullptr ? front->GetSideOf(&owner) : nullptr;
            const SideForces* forces = side != nullptr ? side->GetForces() : nullptr;
            ForceEntry* entry = forces != nullptr ? forces->FindEntry(type) : nullptr;
            if (entry == nullptr || entry->count <= 0)
                continue;
            entry->Lose(1, true);
            --toTake;
            sideKeepsUnits = sideKeepsUnits || entry->count > 0;
        }
        if (!sideKeepsUnits || budget - 1 <= 1)
            break;
    }
    return toTake;
}

// The setters test the parameter and forward its fields. AddToBonusCount ignores the module it is
// called on and finds its nation by name, while the other three act on the module's own nation.
// Their casts rely on this table being reached through a DriftComponentC.
const ModuleMember kDriftComponentCMembers[] = {
    {"AddToBonusCount", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Int)); },
     [](NationModule&, const MemberValue& v)
     {
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             DriftComponentC::AddToBonusCount(p->keyText, p->intAmount);
     },
     kMemberPlain},
    {"ChangeItemCount", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::TextAndInt)); },
     [](NationModule& m, const MemberValue& v)
     {
         // The unit type key is taken from secondText here, not from keyText as in the two host
         // actions below.
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             static_cast<DriftComponentC&>(m).ChangeItemCount(p->secondText, p->intAmount);
     },
     kMemberPlain},
    {"AddToHostItem", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::TextAndInt)); },
     [](NationModule& m, const MemberValue& v)
     {
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             static_cast<DriftComponentC&>(m).AddToHostItem(p->keyText, p->secondText, p->intAmount);
     },
     kMemberPlain},
    {"AddHostBonus", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Int)); },
     [](NationModule& m, const MemberValue& v)
     {
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             static_cast<DriftComponentC&>(m).AddHostBonus(p->keyText, p->intAmount);
     },
     kMemberPlain},
};
const DriftComponentC& ComponentCOf(NationModule& module)
{
    return static_cast<const DriftComponentC&>(module);
}

// The first query passes the text on and resolves it inside. The second resolves it beforehand,
// and an unknown key becomes a null type, which IsItemUnlocked answers with false.
const ModuleQuery kDriftComponentCQueries[] = {
    {"IsItemAvailable", QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return MemberValue::Bool(ComponentCOf(m).IsItemAvailable(a.ArgumentText())); }},
    {"IsItemUnlocked", QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     {
         const UnitType* type = DriftCFindUnitType(m.GetNation(), a.ArgumentText());
         return MemberValue::Bool(ComponentCOf(m).IsItemUnlocked(type));
     }},
};
// Linked to the base class's table, which holds PullToward, and through it to the integer
// module's.
const ModuleMemberTable kDriftComponentCMemberTable{kDriftComponentCMembers, &DriftComponent::MemberTable(),
                                                    kDriftComponentCQueries};
} // namespace

DriftComponentC* DriftComponentC::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<DriftComponentC*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructComponent(moduleKind, moduleOwner);
    return module;
}

int32_t DriftComponentC::ComputeTarget(const NationStageTable* settings)
{
    // Only firstBase counts; SetSecondBase still triggers a recomputation, but the result does not
    // depend on it.
    const int32_t base = TrackInt(StatAt(kDriftCStatBase), firstBase);
    if (settings == nullptr)
        return base;
    const int32_t flag1 = TrackInt(StatAt(kDriftCStatFlag1), owner->GetSetupFlag() ? settings->flagAdditionC1 : 0);
    const int32_t flag2 =
        TrackInt(StatAt(kDriftCStatFlag2), owner->GetSecondSetupFlag() ? settings->flagAdditionC2 : 0);
    // Without a growth module the second table is looked up at 0, so its term need not be 0.
    const ProvinceGrowthModule* growth = ProvinceGrowthModule::Of(owner->GetKind3Module());
    const int32_t table = TrackInt(StatAt(kDriftCStatTable),
                                   settings->LookupSecondThreshold(growth != nullptr ? growth->GetTotalRate() : 0.0f));
    const int32_t war = TrackInt(StatAt(kDriftCStatWar), WarTerm(settings->warAdditionC));
    return base + flag1 + flag2 + table + war;
}

void DriftComponentC::UpdateCurveStats(const NationStageTable& settings)
{
    // The numbering is crossed: the first field takes curve 8 and the second curve 7.
    firstPublished = CurveAtValue(settings, 8);
    secondPublished = CurveAtValue(settings, 7);
    // The relations term: the relations manager's high-level amount while the raw value is above its
    // level threshold; 0 without a manager.
    const NationRelations* relations = GetSessionRelations();
    // The threshold is exclusive and met by the raw value: with a threshold of 15, a value of 15
    // gives 0 and 16 gives the amount.
    thirdPublished = relations != nullptr && relations->levelThreshold < Value ? relations->highLevelAmount : 0.0f;
    StorePublished();
}

// Unlike the kind 13 component, this one acts only on a real change. Value is already stored when
// this runs, so the recomputation sees the new number.
void DriftComponentC::AfterValueSet(bool changed)
{
    // The high-level term of the owner's relations reads this component.
    if (NationRelations* relations = GetSessionRelations(); changed && owner != nullptr && relations != nullptr)
        relations->RecomputeHighLevelFor(owner);
}

// Shared by the curve update and the load, so that saved numbers reach the stats without the
// curves being evaluated again.
void DriftComponentC::StorePublished()
{
    TrackFloat(StatAt(kDriftCStatFirstPublished), firstPublished);
    TrackFloat(StatAt(kDriftCStatSecondPublished), secondPublished);
    TrackFloat(StatAt(kDriftCStatThirdPublished), thirdPublished);
}

const ModuleMemberTable& DriftComponentC::GetMemberTable() const
{
    return kDriftComponentCMemberTable;
}

// Static, so it works on the named nation's component whichever module received the action. The
// sum is taken in 64 bits and held at the int limits instead of wrapping.
void DriftComponentC::AddToBonusCount(const scriptrt::String* nationName, int32_t amount)
{
    Nation* nation = FindNationNamed(nationName);
    if (DriftComponentC* component = nation != nullptr ? Of(nation->GetKind15Module()) : nullptr)
        component->bonusCount = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(component->bonusCount) + amount, INT32_MIN, INT32_MAX));
}

// A positive amount goes straight to the stock. A negative one is first raised to at least
// -INT32_MAX, because negating INT32_MIN would overflow.
void DriftComponentC::ChangeItemCount(scriptrt::String* unitTypeKey, int32_t amount)
{
    UnitType* type = DriftCFindUnitType(owner, unitTypeKey);
    NationModuleHost* host = owner != nullptr ? owner->GetModuleHost() : nullptr;
    if (type == nullptr || host == nullptr)
        return;
    // Units the nation's war sides hold go first; the rest leave the stock.
    if (amount < 0)
        amount = -DriftCTakeFromWarSides(*owner, type, -static_cast<int32_t>(std::max(amount, -INT32_MAX)));
    // After the war sides have given their part, amount is what the stock still owes: for -5 with
    // 3 units taken from the sides, -2 is left. At 0 the stock is not touched.
    if (amount != 0)
        host->AddStock(type, amount, true);
}

// Both keys are resolved through the same unit type index, so a component is itself a UnitType.
void DriftComponentC::AddToHostItem(scriptrt::String* unitTypeKey, scriptrt::String* componentKey, int32_t amount)
{
    UnitType* type = DriftCFindUnitType(owner, unitTypeKey);
    UnitType* component = DriftCFindUnitType(owner, componentKey);
    NationModuleHost* host = owner != nullptr ? owner->GetModuleHost() : nullptr;
    if (type == nullptr || component == nullptr || host == nullptr)
        return;
    // A type the host has no record of is skipped; no record is created for it here.
    if (StockRecord* record = host->FindItem(type))
        record->AddComponentCount(component, amount);
}

// The lookup serves only to reject unknown keys; the host is given the key text, not the type
// found.
void DriftComponentC::AddHostBonus(scriptrt::String* unitTypeKey, int32_t amount)
{
    NationModuleHost* host = owner != nullptr ? owner->GetModuleHost() : nullptr;
    if (DriftCFindUnitType(owner, unitTypeKey) != nullptr && host != nullptr)
        host->AddBonus(unitTypeKey, amount);
}

// The wider of the two item tests. A type that needs no item passes at once; otherwise a completed
// item, one with status one, or the session registry's consent is enough. An unknown key is never
// available.
bool DriftComponentC::IsItemAvailable(const scriptrt::String* unitTypeKey) const
{
    const UnitType* type = DriftCFindUnitType(owner, unitTypeKey);
    if (type == nullptr)
        return false;
    if (!type->itemNeeded)
        return true;
    const NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    if (items != nullptr && (items->IsCompleted(type->itemKey) || items->IsStatusOne(type->itemKey)))
        return true;
    // Reached also when the nation has no item module, so the registry alone can still make the
    // item available.
    const ItemRegistry* registry = GetSessionItemRegistry();
    return registry != nullptr && registry->IsAvailableFor(type->itemKey, owner);
}

// The stricter test: where an item is needed, only completion counts, and without an item module
// the answer is false.
bool DriftComponentC::IsItemUnlocked(const UnitType* type) const
{
    if (type == nullptr)
        return false;
    if (!type->itemNeeded)
        return true;
    const NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    return items != nullptr && items->IsCompleted(type->itemKey);
}

// The bonus count is written between the second and third published numbers. ReadBinary must take
// the fields in exactly this order, or each later value is read from the wrong bytes.
void DriftComponentC::WriteBinary(BinaryWriter& writer)
{
    DriftComponent::WriteBinary(writer);
    writer.WriteFloat(firstPublished);
    writer.WriteFloat(secondPublished);
    writer.WriteInt32(bonusCount);
    writer.WriteFloat(thirdPublished);
}

void DriftComponentC::ReadBinary(BinaryReader& reader)
{
    // The base class reads its part first and recomputes the target at its end, which is possible
    // this early because ComputeTarget uses none of the fields read below.
    DriftComponent::ReadBinary(reader);
    firstPublished = reader.ReadFloat();
    secondPublished = reader.ReadFloat();
    bonusCount = reader.ReadInt32();
    thirdPublished = reader.ReadFloat();
    // Must follow all the reads, since it copies the three published fields into the stats.
    StorePublished();
}

// The fields are added in the order in which they are saved, after the base class's own.
void DriftComponentC::AddToStateHash(StateHash& hash) const
{
    DriftComponent::AddToStateHash(hash);
    hash.AddFloat(firstPublished);
    hash.AddFloat(secondPublished);
    hash.AddInt(bonusCount);
    hash.AddFloat(thirdPublished);
}

std::span<const char* const> DriftComponentC::GetStatNamesType() const
{
    return Keys::kDriftComponentCStatNames;
}

SCRIPTRT_CLASS(DriftComponentC, "Game.dll", "Game", "DriftComponentC", DriftComponent)
{
    c.Serializable();
    c.AddField("firstPublished", &DriftComponentC::firstPublished);
    c.AddField("secondPublished", &DriftComponentC::secondPublished);
    c.AddField("bonusCount", &DriftComponentC::bonusCount);
    c.AddField("thirdPublished", &DriftComponentC::thirdPublished);
}
} // namespace Game
