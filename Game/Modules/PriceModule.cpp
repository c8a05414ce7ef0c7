/*
 * Holds a nation's price adjustments per unit type and works out its periodic upkeep. The
 * adjustments sit in an ordered map keyed by unit type pointer, and in saves the type's text key
 * stands in for the pointer. Upkeep multiplies the inherited float value by the sum of two rates
 * and by a factor read from a curve at the owner's component value. That factor is also what the
 * module reports as its first statistic. New fills the map, CopyFromTemplate and ReadBinary
 * replace its contents.
 */
#include "Game/Modules/PriceModule.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Unchecked cast: the table below fits modules of this class alone.
PriceModule& PriceOf(NationModule& module)
{
    return static_cast<PriceModule&>(module);
}

// Both entries write through the setters, so a negative number given by member name is stored as
// 0, as with a direct call.
const ModuleMember kPriceMembers[] = {
    {"upkeepRate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(PriceOf(m).GetUpkeepRate()); },
     [](NationModule& m, const MemberValue& v) { PriceOf(m).SetUpkeepRate(v.floatValue); }, kMemberPlain},
    {"extraUpkeepRate", MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(PriceOf(m).GetExtraUpkeepRate()); },
     [](NationModule& m, const MemberValue& v) { PriceOf(m).SetExtraUpkeepRate(v.floatValue); }, kMemberPlain},
};
const ModuleMemberTable kPriceMemberTable{kPriceMembers, &FloatValueModule::MemberTable()};
} // namespace

PriceModule* PriceModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<PriceModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
    // A module without an owner starts with an empty map. The zero entries are of use later:
    // ReadBinary looks among them first, so saved keys can resolve even without the session's
    // index.
    if (moduleOwner != nullptr && database != nullptr && database->unitTypes != nullptr)
        for (int32_t i = 0; i < database->unitTypes->Count(); ++i)
            if (UnitType* type = (*database->unitTypes)[i])
                module->priceAdjustments.Set(type, 0);
    return module;
}

void PriceModule::SetUpkeepRate(float rate)
{
    upkeepRate = std::max(rate, 0.0f);
}

void PriceModule::SetExtraUpkeepRate(float rate)
{
    extraUpkeepRate = std::max(rate, 0.0f);
}

// A type with no entry counts as adjustment 0, so it sells at its base price.
int32_t PriceModule::GetAdjustment(UnitType* type) const
{
    const int32_t* adjustment = priceAdjustments.Find(type);
    return adjustment != nullptr ? *adjustment : 0;
}

int32_t PriceModule::GetPrice(const UnitType& type) const
{
    // The sum is made in 64 bits because two 32-bit numbers can overflow before the clamp sees
    // them. Base 2147483000 plus 1000 becomes 2147483647 instead of wrapping, and base 100 with
    // -150 becomes 0.
    const int64_t price = static_cast<int64_t>(type.basePrice) + GetAdjustment(const_cast<UnitType*>(&type));
    return static_cast<int32_t>(std::clamp<int64_t>(price, 0, INT32_MAX));
}

float PriceModule::GetFactor() const
{
    if (owner == nullptr)
        return 0.0f;
    GameSession* session = GameSession::GetCurrent();
    const NationStageTable* table = session != nullptr ? session->GetStageTable() : nullptr;
    IntValueModule* component = IntValueModule::Of(owner->GetKind15Module());
    if (table == nullptr || component == nullptr)
        return 1.0f;
    // The component value is brought into the nation's component range first, so the curve is not
    // read outside it.
    return table->EvaluateCurve7(std::clamp(component->GetValue(), Nation::ComponentMinimum, Nation::ComponentMaximum));
}

int32_t PriceModule::ComputeUpkeepCost() const
{
    // The owner's war commitments join the running upkeep once wars have fronts.
    const float upkeep = Value;
    // Flooring comes last, after all factors. Upkeep 101, rates 1 and 0.25 and factor 1.5 give
    // 189.375, so 189 is paid. Without an owner the factor 0 makes the cost 0.
    return VantoEngine::Mathf::FloorToInt(GetFactor() * (upkeep * (upkeepRate + extraUpkeepRate)));
}

void PriceModule::CopyFromTemplate(PriceModule& from, NationModuleHost& host)
{
    SetValue(from.GetValue());
    // The pairs are copied one by one, so later changes to either map leave the other alone. The
    // template must be a different module, since clearing comes before copying.
    priceAdjustments.Clear();
    for (const auto& [type, adjustment] : from.priceAdjustments)
        priceAdjustments.Set(type, adjustment);
    OnValueChanged();
    host.SetPriceModule(this);
}

void PriceModule::OnValueChanged()
{
    // The tracked number is the factor, not the value that changed. Without a statistics list, or
    // with an empty one, nothing is recorded.
    if (stats != nullptr && stats->Count() > 0)
        TrackFloat((*stats)[0], GetFactor());
}

std::span<const char* const> PriceModule::GetStatNamesType() const
{
    return Keys::kPriceStatNames;
}

void PriceModule::WriteBinary(BinaryWriter& writer)
{
    FloatValueModule::WriteBinary(writer);
    writer.WriteFloat(upkeepRate);
    // The count goes first because ReadBinary uses it both to bound its loop and to reject damaged
    // data.
    writer.WriteInt32(priceAdjustments.Count());
    for (const auto& [type, adjustment] : priceAdjustments)
    {
        writer.WriteText(type->key);
        writer.WriteInt32(adjustment);
    }
}

void PriceModule::ReadBinary(BinaryReader& reader)
{
    FloatValueModule::ReadBinary(reader);
    SetUpkeepRate(reader.ReadFloat());
    const int32_t count = reader.ReadInt32();
    // Each pair takes at least five bytes: a larger count cannot be real.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / 5)
    {
        // This happens before the map is touched, so the old adjustments survive a bad count,
        // while the base part and the rate have already been replaced.
        reader.MarkFailed();
        return;
    }
    // The unit types this module already knows resolve first; the session's index the others.
    Adjustments known = std::move(priceAdjustments);
    // A moved-from map has no promised contents, so a fresh one is assigned before pairs are
    // added.
    priceAdjustments = Adjustments();
    GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        scriptrt::String* key = reader.ReadText();
        // The number is read before the key is resolved, so an unknown key still uses up its whole
        // pair and the next one starts at the right place.
        const int32_t adjustment = reader.ReadInt32();
        if (reader.Failed())
            break;
        UnitType* type = nullptr;
        for (const auto& [knownType, unused] : known)
            if (scriptrt::StringEquals(knownType->key, key))
                type = knownType;
        if (type == nullptr && index != nullptr)
            type = index->Find(key);
        if (type != nullptr)
            priceAdjustments.Set(type, adjustment);
    }
}

void PriceModule::AddToStateHash(StateHash& hash) const
{
    FloatValueModule::AddToStateHash(hash);
    hash.AddFloat(upkeepRate);
    hash.AddFloat(extraUpkeepRate);
    hash.AddInt(priceAdjustments.Count());
    for (const auto& [type, adjustment] : priceAdjustments)
    {
        // The key text goes into the hash rather than the pointer, whose value can differ between
        // runs and machines.
        hash.AddText(type->key);
        hash.AddInt(adjustment);
    }
}

const ModuleMemberTable& PriceModule::GetMemberTable() const
{
    return kPriceMemberTable;
}

SCRIPTRT_CLASS(PriceModule, "Game.dll", "Game", "PriceModule", FloatValueModule)
{
    c.Serializable();
    c.AddField("upkeepRate", &PriceModule::upkeepRate);
}
} // namespace Game
