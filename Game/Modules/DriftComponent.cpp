/*
 * Moves a nation's integer value step by step toward a target and leaves the meaning of both to
 * the derived classes. OnDay stores what the virtual ComputeTarget returns, Advance then brings
 * Value closer to it, and SetValue and PullToward change the value directly. Advance and SetValue
 * both finish with AfterValueSet, so a derived class reacts there to either path. The stage table
 * is fetched from the session on each use and may be null, so the code here has a fallback for its
 * absence.
 */
#include "Game/Modules/DriftComponent.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Raw values come from actions and may lie anywhere in the int range.
int32_t DriftComponentSum(int32_t value, int32_t step)
{
    // The sum is formed in 64 bits because signed 32-bit overflow is undefined; 2147483647 plus 1
    // stays at 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) + step, INT32_MIN, INT32_MAX));
}

MemberValue DriftSharedIntParameter(NationModule&)
{
    return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Int));
}

const ModuleMember kDriftComponentMembers[] = {
    {"PullToward", MemberType::Object, &DriftSharedIntParameter,
     [](NationModule& m, const MemberValue& v)
     {
         // A null or foreign object, or a parameter marked ignore, changes nothing. The cast is
         // unchecked and relies on this table being handed out by drift components.
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             static_cast<DriftComponent&>(m).PullToward(p->keyText, p->intAmount);
     },
     kMemberPlain},
};
const ModuleMemberTable kDriftComponentMemberTable{kDriftComponentMembers, &IntValueModule::MemberTable()};
} // namespace

NationStageTable* DriftComponent::GetSettings()
{
    return GetSessionStageTable();
}

void DriftComponent::ConstructComponent(int32_t moduleKind, Nation* moduleOwner)
{
    ConstructInt(moduleKind, moduleOwner);
    // Without an owner the limits below stay unset.
    if (moduleOwner == nullptr)
        return;
    hasMinimum = true;
    minimum = static_cast<float>(kMinimum);
    hasMaximum = true;
    maximum = static_cast<float>(kMaximum);
}

// Reading never alters the raw value: a raw 27 reads as 20 and a raw -4 as 0.
int32_t DriftComponent::GetCurrent() const
{
    return std::clamp(Value, kMinimum, kMaximum);
}

int32_t DriftComponent::GetTarget() const
{
    return std::clamp(target, kMinimum, kMaximum);
}

int32_t DriftComponent::GetStep() const
{
    const NationStageTable* settings = GetSettings();
    // A negative table entry becomes 0, because std::clamp is undefined when its lower bound
    // exceeds its upper one. With a maximum of 2, a current value of 9 and a target of 12, the gap
    // 3 gives a step of 2.
    const int32_t step = std::max(0, settings != nullptr ? settings->maximumStep : kDefaultMaximumStep);
    return std::clamp(GetGap(), -step, step);
}

// The step comes from clamped readings but is added to the raw value: raw 30 with target 10 and
// maximum step 1 gives 29.
int32_t DriftComponent::GetNextValue() const
{
    return DriftComponentSum(Value, GetStep());
}

void DriftComponent::Advance()
{
    const int32_t before = Value;
    // The qualified call bypasses this class's own SetValue, which would run AfterValueSet a
    // second time.
    IntValueModule::SetValue(GetNextValue());
    // The class's follow-up (the policy level's bounds, the relations) tracks every change of value.
    AfterValueSet(Value != before);
}

// The target is recomputed at once, while Value waits for the next advance.
void DriftComponent::SetFirstBase(int32_t value)
{
    firstBase = value;
    OnDay();
}

void DriftComponent::SetSecondBase(int32_t value)
{
    secondBase = value;
    OnDay();
}

// The text is rebuilt only on a real change, but the stats and the follow-up run even when x
// equals the old value. Value must be stored first, since both read it.
void DriftComponent::SetValue(int32_t x)
{
    const bool changed = x != Value;
    Value = x;
    if (changed)
        FormatText();
    OnValueChanged();
    AfterValueSet(changed);
}

void DriftComponent::OnDay()
{
    // The ComputeTarget overrides use owner without testing it, so this check has to stay ahead of
    // the call.
    if (owner == nullptr)
        return;
    target = ComputeTarget(GetSettings());
}

// Without an owner or a stage table the curve stats keep their previous numbers.
void DriftComponent::OnValueChanged()
{
    const NationStageTable* settings = GetSettings();
    if (owner != nullptr && settings != nullptr)
        UpdateCurveStats(*settings);
}

const ModuleMemberTable& DriftComponent::GetMemberTable() const
{
    return kDriftComponentMemberTable;
}

const ModuleMemberTable& DriftComponent::MemberTable()
{
    return kDriftComponentMemberTable;
}

void DriftComponent::PullToward(const scriptrt::String* nationName, int32_t amount)
{
    // The other nation is asked for a module of this one's kind, so a component affects its
    // counterpart and not a sibling.
    Nation* other = FindNationNamed(nationName);
    DriftComponent* same = other != nullptr ? Of(other->GetModuleOfKind(kind)) : nullptr;
    if (same == nullptr)
        return;
    // The magnitude only: a negative amount pulls as far as its positive counterpart.
    const int32_t reach = amount == INT32_MIN ? INT32_MAX : std::abs(amount);
    // With this nation at 15, the other at 10 and an amount of 3, the difference 5 is cut to 3 and
    // the other goes to 13. The virtual SetValue also runs the follow-up for that other nation.
    same->SetValue(DriftComponentSum(same->Value, std::clamp(GetCurrent() - same->GetCurrent(), -reach, reach)));
}

ModuleStat* DriftComponent::StatAt(int32_t index) const
{
    return stats != nullptr && index >= 0 && index < stats->Count() ? (*stats)[index] : nullptr;
}

float DriftComponent::CurveAtValue(const NationStageTable& settings, int32_t number) const
{
    return settings.HasCurve(number) ? settings.EvaluateCurve(number, Value) : 0.0f;
}

int32_t DriftComponent::TierTerm(int32_t addition0, int32_t addition1, int32_t addition2) const
{
    // The economic tier's record (kind 26) carries the category; until its class holds tier records
    // every nation is in category 0.
    constexpr int32_t category = 0;
    return category == 0 ? addition0 : category == 1 ? addition1 : addition2;
}

int32_t DriftComponent::WarTerm(int32_t addition) const
{
    return owner != nullptr && owner->IsAtWar() ? addition : 0;
}

void DriftComponent::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    writer.WriteInt32(target);
    writer.WriteInt32(firstBase);
}

void DriftComponent::ReadBinary(BinaryReader& reader)
{
    IntValueModule::ReadBinary(reader);
    target = reader.ReadInt32();
    firstBase = reader.ReadInt32();
    // This must come after firstBase is read, because the target is built from it. With an owner,
    // the recomputed target replaces the one just read.
    OnDay();
}

void DriftComponent::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddInt(target);
    hash.AddInt(firstBase);
    hash.AddInt(secondBase);
}

SCRIPTRT_CLASS(DriftComponent, "Game.dll", "Game", "DriftComponent", IntValueModule)
{
    c.Serializable();
    c.AddField("target", &DriftComponent::target);
    c.AddField("firstBase", &DriftComponent::firstBase);
}
} // namespace Game
