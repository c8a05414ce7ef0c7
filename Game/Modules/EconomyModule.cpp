/*
 * Keeps a nation's economic output as a total of its provinces and works out the rate at which
 * those provinces grow. OnDay is the main path: ComputeGrowth gathers the rate's terms into
 * computedGrowth, then ApplyMonthlyGrowth, once the clock reports a new month, scales the
 * provinces, sums them into Value, derives outputRatio and has the economic tier recalculated.
 * That tier feeds the next ComputeGrowth, so a tier change affects the rate from the following
 * computation on. The bloc share runs beside this path: it is cached in blocShare, refreshed by
 * its own calls and added to the rate when read.
 */
#include "Game/Modules/EconomyModule.h"

#include <algorithm>
#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
enum EconomyStat : int32_t
{
    kEconomyStatDrift = 0,
    kEconomyStatPolicy = 1,
    kEconomyStatGlobal = 3,
    kEconomyStatLevel = 4,
    kEconomyStatBloc = 5,
    kEconomyStatTier = 6,
};

// The cast is unchecked. It holds because the accessors below are reached through the table that
// EconomyModule itself returns from GetMemberTable.
EconomyModule& EconomyOf(NationModule& module)
{
    return static_cast<EconomyModule&>(module);
}

// The two modifiers are plain stores, but the share factor goes through SetBlocShareFactor so that
// the cached share is recomputed along with it. Writing the field directly would leave blocShare
// computed from the old factor.
const ModuleMember kEconomyMembers[] = {
    {"growthModifier", MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(EconomyOf(m).growthModifier); },
     [](NationModule& m, const MemberValue& v) { EconomyOf(m).growthModifier = v.floatValue; }, kMemberPlain},
    {"secondModifier", MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(EconomyOf(m).secondModifier); },
     [](NationModule& m, const MemberValue& v) { EconomyOf(m).secondModifier = v.floatValue; }, kMemberPlain},
    {Keys::kBlocShareFieldName, MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(EconomyOf(m).blocShareFactor); },
     [](NationModule& m, const MemberValue& v) { EconomyOf(m).SetBlocShareFactor(v.floatValue); }, kMemberPlain},
};
// Links to the base class's table, so the members of IntValueModule stay reachable beside the
// three above.
const ModuleMemberTable kEconomyMemberTable{kEconomyMembers, &IntValueModule::MemberTable()};

// Gives null when the module has no stat list or the list is shorter than the index. Only the
// upper bound is tested, so callers must pass an index of 0 or more.
ModuleStat* EconomyStat(const NationModule& module, int32_t index)
{
    return module.stats != nullptr && index < module.stats->Count() ? (*module.stats)[index] : nullptr;
}

// The kind-13 component's value on the stage table's first curve (a twentieth of the curve per point).
float EconomyDriftTerm(const Nation& nation)
{
    GameSession* session = GameSession::GetCurrent();
    const NationStageTable* table = session != nullptr ? session->GetStageTable() : nullptr;
    const IntValueModule* component = IntValueModule::Of(nation.GetKind13Module());
    // The order of the tests matters: HasCurve is called on the table only after IsAlive has
    // accepted it. When the table, its curve or the component is missing, the term is 0 and growth
    // is computed without drift.
    if (!VantoEngine::IsAlive(const_cast<NationStageTable*>(table)) || !table->HasCurve(1) || component == nullptr)
        return 0.0f;
    // The value is brought into the component's range first, so the curve is not asked for a point
    // outside it.
    return table->EvaluateCurve1(std::clamp(component->Value, Nation::ComponentMinimum, Nation::ComponentMaximum));
}
} // namespace

// The owner may be null, as for a module created only to be read from a stream; that is why the
// methods below test owner before using it.
EconomyModule* EconomyModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<EconomyModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

void EconomyModule::SetValue(int32_t x)
{
    // The comparison uses the clamped number, so setting 2,000,000,000 on a module already at the
    // maximum of 1,000,000,000 counts as no change.
    const int32_t stored = std::clamp(x, 0, kMaximumValue);
    const bool changed = stored != Value;
    Value = stored;
    if (changed)
        FormatText();
    // Runs even when the number is the same, and after Value is stored, so whatever reacts to it
    // reads the new number. Only the text is skipped for an unchanged value.
    OnValueChanged();
}

// Each term is recorded in its stat as it is computed, so a call with a null breakdown still
// updates the stats. Missing sources (no cycle, owner, tier record or level entry) contribute 0
// instead of stopping the sum. The result is returned, not stored; OnDay puts it in
// computedGrowth.
float EconomyModule::ComputeGrowth(ValueBreakdown* breakdown)
{
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    const float base = cycle != nullptr ? cycle->baseGrowth : 0.0f;
    // The policy rate's level on the growth curve: 0 until the policy rate module has levels.
    const float policy = TrackFloat(EconomyStat(*this, kEconomyStatPolicy), 0.0f);
    const float global =
        TrackFloat(EconomyStat(*this, kEconomyStatGlobal), cycle != nullptr ? cycle->globalGrowth : 0.0f);
    const float drift =
        TrackFloat(EconomyStat(*this, kEconomyStatDrift), owner != nullptr ? EconomyDriftTerm(*owner) : 0.0f);
    // The leader's line shows its share and a nation outside any bloc 0; a member keeps what it showed.
    if (GetLedBloc() != nullptr)
        TrackFloat(EconomyStat(*this, kEconomyStatBloc), GetBlocShare());
    else if (owner != nullptr && owner->GetBloc() == nullptr)
        TrackFloat(EconomyStat(*this, kEconomyStatBloc), 0.0f);
    const EconomicTierModule* tier = owner != nullptr && owner->GetStateSet() != nullptr
                                         ? EconomicTierModule::Of(owner->GetStateSet()->GetEconomicTier())
                                         : nullptr;
    const EconomicTierRecord* record = tier != nullptr ? tier->GetTierRecord() : nullptr;
    const float tierTerm = TrackFloat(EconomyStat(*this, kEconomyStatTier), record != nullptr ? record->growth : 0.0f);
    float level = 0.0f;
    if (const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr)
    {
        if (const KeyedEntry* entry = set->GetRegistryEntry())
        {
            level = entry->growth;
            // The second growth is left out only when the nation both affords and meets the entry.
            // With growth 0.04 and second growth 0.05 the term is 0.09 if either test fails and
            // 0.04 if both hold.
            if (!(set->GetAffordsCurrentEntry() && set->GetMeetsCurrentEntry()))
                level += entry->secondGrowth;
        }
    }
    TrackFloat(EconomyStat(*this, kEconomyStatLevel), level);
    if (breakdown != nullptr)
    {
        const float lines[] = {base, policy, global, drift, GetBlocShare(), tierTerm, level};
        for (int32_t i = 0; i < 7; ++i)
            breakdown->SetLine(i, lines[i], false);
        breakdown->SetLine(8, secondModifier, false);
    }
    // The bloc share and the second modifier are absent because GetTotalGrowth and
    // ApplyMonthlyGrowth add them; including them here would count them twice. Float addition
    // depends on its order, and the result goes into the state hash, so reordering the terms can
    // change the hash.
    return 0.0f + base + policy + global + drift + tierTerm + level;
}

// The force flag skips only the calendar test; an owner is still required. The steps depend on
// each other: provinces grow first, Value is summed from them, the output ratio is taken from
// Value, and the tier is recalculated last because it reads that ratio.
void EconomyModule::ApplyMonthlyGrowth(bool force)
{
    const GameClock* clock = TimeGroup::GetClock();
    if (!force && (clock == nullptr || !clock->HasMonthChanged()))
        return;
    if (owner == nullptr)
        return;
    // These are the terms of GetTotalGrowth plus 1, so a total growth of 0.09 multiplies by 1.09.
    // A total below -1 makes the factor negative, and the province's own setter then decides the
    // lowest value that is kept.
    const float rate = computedGrowth + growthModifier + GetBlocShare() + secondModifier + 1.0f;
    // The total is clamped after each province, as the value setter would, and stored once.
    int64_t total = 0;
    for (Province* province : owner->GetProvinces())
    {
        if (province == nullptr)
            continue;
        province->SetEconomicValue(province->GetEconomicValue() * rate);
        // The value is read back from the province because its setter may have limited it. Only
        // whole parts are added: three provinces at 10.9 give 30, not 32. The sum is 64-bit
        // because a total near 1,000,000,000 plus one large province can exceed the 32-bit range
        // before the clamp.
        total = std::clamp<int64_t>(total + SaturatingTruncToInt32(province->GetEconomicValue()), 0, kMaximumValue);
    }
    SetValue(static_cast<int32_t>(total));
    // A nation without growth value (no provinces) has no output per unit of it: 0, not 0 / 0.
    const IntValueModule* growth = IntValueModule::Of(owner->GetKind3Module());
    const int32_t divisor = growth != nullptr ? growth->Value : 0;
    outputRatio = divisor != 0 ? static_cast<float>(Value) / static_cast<float>(divisor) : 0.0f;
    if (owner->GetStateSet() != nullptr)
    {
        if (EconomicTierModule* tier = EconomicTierModule::Of(owner->GetStateSet()->GetEconomicTier()))
            tier->RecalculateTier();
    }
}

// The factor is a parameter, so GetResultingValue can preview a share without changing the module.
// A member of 100 growing by 0.1, under a leader of 200 with factor 0.5, adds 100 / 200 x 0.1 x
// 0.5 = 0.025.
float EconomyModule::ComputeBlocShare(float factor) const
{
    const Bloc* bloc = GetLedBloc();
    // A leader without economy would divide by 0: it has no share.
    if (bloc == nullptr || Value == 0)
        return 0.0f;
    const float own = static_cast<float>(Value);
    float sum = 0.0f;
    for (const Nation* member : bloc->GetMembers())
    {
        if (member == nullptr || member == owner || member->GetStateSet() == nullptr)
            continue;
        const EconomyModule* economy = Of(member->GetStateSet()->GetEconomyModule());
        if (economy == nullptr)
            continue;
        // GetTotalGrowth reads the member's cached figures and does not recompute them, so the
        // result reflects each member's last computed growth.
        const float term = static_cast<float>(economy->Value) / own * economy->GetTotalGrowth() * factor;
        // A shrinking member adds nothing; it does not reduce what the others give.
        if (term > 0.0f)
            sum += term;
    }
    return sum;
}

// Refreshes the cache under the unchanged factor. The share does not follow the members' economies
// by itself, so it keeps its old figure until this or SetBlocShareFactor is called.
void EconomyModule::RecalculateBlocShare()
{
    blocShare = ComputeBlocShare(blocShareFactor);
}

// The factor is a relative change: 0.55 turns 10 into floor(15.5) = 15, and -0.4 then turns 15
// into 9.
void EconomyModule::ScaleProvinceValues(float factor)
{
    if (owner == nullptr)
        return;
    for (Province* province : owner->GetProvinces())
        if (province != nullptr)
            province->SetEconomicValue(std::floor((factor + 1.0f) * province->GetEconomicValue()));
    // This is the ordinary unforced day step, so the growth rate is computed at once, while the
    // total is summed again here only if the clock reports a new month.
    OnDay();
}

float EconomyModule::GetScalePosition(VantoEngine::Color& colour, int32_t bottomIgnored, int32_t topIgnored) const
{
    using VantoEngine::Color;
    const WorldCycleManager* tiers = GetSessionTierSettings();
    const GameList<Nation*>* ranked = tiers != nullptr ? &tiers->GetRankedNations() : nullptr;
    const int32_t count = ranked != nullptr ? static_cast<int32_t>(ranked->size()) : 0;
    // Set before the early returns, so the caller's colour is filled on each path.
    colour = Color::get_green();
    if (count < 2)
        return 1.0f;
    const auto valueAt = [ranked](int32_t i)
    {
        const Nation* nation = (*ranked)[static_cast<size_t>(i)];
        const IntValueModule* economy = nation != nullptr && nation->GetStateSet() != nullptr
                                            ? IntValueModule::Of(nation->GetStateSet()->GetEconomyModule())
                                            : nullptr;
        return economy != nullptr ? static_cast<float>(economy->Value) : 0.0f;
    };
    const int32_t last = count - 1;
    const int32_t upper = std::clamp(topIgnored, 0, last);
    // The lower end cannot rise above the upper one, so ignoring more places than exist leaves a
    // band of one place, which returns 1 below.
    const int32_t lower = std::clamp(last - bottomIgnored, upper, last);
    const float top = valueAt(upper);
    const float bottom = valueAt(lower);
    if (upper == lower || top <= 0.0f || top == bottom)
        return 1.0f;
    const float mid = valueAt(upper + (lower - upper) / 2);
    const float own = static_cast<float>(Value);
    // A span of 0 leaves the nation at its end of the band.
    const auto share = [](float part, float span)
    { return span > 0.0f ? VantoEngine::Mathf::Clamp01(part / span) : (part >= 0.0f ? 1.0f : 0.0f); };
    // An economy equal to the middle takes the lower branch, where its share is 1: the result is
    // 0.5 and plain yellow, so the two halves join without a jump.
    if (mid < own)
    {
        const float t = share(own - mid, top - mid);
        colour = Color::Lerp(Color::get_yellow(), Color::get_green(), t);
        return 0.5f + t * 0.5f;
    }
    const float t = share(own - bottom, mid - bottom);
    colour = Color::Lerp(Color::get_red(), Color::get_yellow(), t);
    return t * 0.5f;
}

// Only passes the amount on to the owner; this method does not write Value itself.
void EconomyModule::AddEconomicValue(int32_t amount)
{
    if (owner != nullptr)
        owner->AddToEconomicTotal(amount);
}

float EconomyModule::GetDebtChargeRatio() const
{
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    const DebtModule* debt = set != nullptr ? DebtModule::Of(set->GetDebt()) : nullptr;
    // Tested before the division because the quotient is an integer one, where a divisor of 0 is
    // undefined behaviour and would not give infinity.
    if (Value == 0 || debt == nullptr)
        return 0.0f;
    return static_cast<float>(debt->GetMonthlyCharge() / Value);
}

bool EconomyModule::IsAbove(const scriptrt::String* nationName) const
{
    const Nation* other = FindNationNamed(nationName);
    const EconomyModule* economy =
        other != nullptr && other->GetStateSet() != nullptr ? Of(other->GetStateSet()->GetEconomyModule()) : nullptr;
    // The comparison is strict, so two equal economies are not above each other. A named nation
    // without a state set or economy module counts as below, like an unknown name.
    return economy == nullptr || economy->Value < Value;
}

bool EconomyModule::IsAvailable(const NationActionDefinition* definition)
{
    // Turns down definitions that name the bloc share field and accepts the others.
    return !NamesField(definition, Keys::kBlocShareFieldName);
}

// Stores the factor and the share it yields together. With a factor of 0 GetBlocShare returns 0
// whatever the cache holds.
void EconomyModule::SetBlocShareFactor(float factor)
{
    blocShareFactor = factor;
    blocShare = ComputeBlocShare(factor);
}

float EconomyModule::GetTotalGrowth() const
{
    return computedGrowth + growthModifier + GetBlocShare() + secondModifier;
}

void EconomyModule::OnDay()
{
    if (owner == nullptr)
        return;
    // The rate has to be fresh before the monthly step, which reads computedGrowth and does not
    // compute it.
    computedGrowth = ComputeGrowth(nullptr);
    ApplyMonthlyGrowth(false);
}

// Only the bloc share factor needs its own preview, since its effect depends on the bloc's
// members; other fields go to the base class.
float EconomyModule::GetResultingValue(const scriptrt::String* fieldName, float amount)
{
    if (scriptrt::StringToUTF8(fieldName) == Keys::kBlocShareFieldName)
        return ComputeBlocShare(amount);
    return NationModule::GetResultingValue(fieldName, amount);
}

std::span<const char* const> EconomyModule::GetStatNamesType() const
{
    return Keys::kEconomyStatNames;
}

// The order and types must match ReadBinary. The share is written through GetBlocShare, so a
// leftover share under a factor of 0 is saved as 0. The second modifier and the output ratio are
// not in the stream; the ratio is put back through SetOutputRatio.
void EconomyModule::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    writer.WriteFloat(computedGrowth);
    writer.WriteFloat(growthModifier);
    writer.WriteFloat(blocShareFactor);
    writer.WriteFloat(GetBlocShare());
    writer.WriteFloat(storedFloat);
}

void EconomyModule::ReadBinary(BinaryReader& reader)
{
    IntValueModule::ReadBinary(reader);
    computedGrowth = reader.ReadFloat();
    growthModifier = reader.ReadFloat();
    // The stored share replaces what the factor would compute: a load takes no bloc figures afresh.
    blocShareFactor = reader.ReadFloat();
    blocShare = reader.ReadFloat();
    storedFloat = reader.ReadFloat();
}

// Covers more than the saved form: the second modifier and the output ratio are hashed as well,
// since the first enters the monthly rate and the second decides the tier.
void EconomyModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddFloat(computedGrowth);
    hash.AddFloat(growthModifier);
    hash.AddFloat(secondModifier);
    hash.AddFloat(blocShareFactor);
    hash.AddFloat(blocShare);
    hash.AddFloat(outputRatio);
    hash.AddFloat(storedFloat);
}

const ModuleMemberTable& EconomyModule::GetMemberTable() const
{
    return kEconomyMemberTable;
}

// Lists each instance field this class declares, including those WriteBinary leaves out. The base
// class is named in the last argument, so its own fields are not repeated here.
SCRIPTRT_CLASS(EconomyModule, "Game.dll", "Game", "EconomyModule", IntValueModule)
{
    c.Serializable();
    c.AddField("computedGrowth", &EconomyModule::computedGrowth);
    c.AddField("growthModifier", &EconomyModule::growthModifier);
    c.AddField("secondModifier", &EconomyModule::secondModifier);
    c.AddField("blocShareFactor", &EconomyModule::blocShareFactor);
    c.AddField("blocShare", &EconomyModule::blocShare);
    c.AddField("outputRatio", &EconomyModule::outputRatio);
    c.AddField("storedFloat", &EconomyModule::storedFloat);
}
} // namespace Game
