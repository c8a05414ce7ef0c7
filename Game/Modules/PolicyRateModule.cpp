/*
 * Keeps a level between two bounds and turns it into a whole-number yield. The bounds are worked
 * out on demand from the owner's drift component plus two stored offsets, so they can move while
 * the level stays put until a setter or ClampLevel runs again. The yield is also computed on each
 * request, from the session's settings, the level and the owner's economy module. Saving, loading
 * and script-style member access go through the same fields, with the level routed through its
 * setter.
 */
#include "Game/Modules/PolicyRateModule.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DriftComponentA.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The cast is unchecked, so the member table below must be used only with modules of this class.
PolicyRateModule& PolicyOf(NationModule& module)
{
    return static_cast<PolicyRateModule&>(module);
}

// The level is set through its operations; the other numbers are plain.
const ModuleMember kPolicyRateMembers[] = {
    {"level", MemberType::Float, [](NationModule& m) { return MemberValue::Float(PolicyOf(m).level); },
     [](NationModule& m, const MemberValue& v) { PolicyOf(m).SetLevel(v.floatValue); }, kMemberPlain},
    {"rate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(PolicyOf(m).rate); },
     [](NationModule& m, const MemberValue& v) { PolicyOf(m).rate = v.floatValue; }, kMemberPlain},
    {"bonus", MemberType::Float, [](NationModule& m) { return MemberValue::Float(PolicyOf(m).bonus); },
     [](NationModule& m, const MemberValue& v) { PolicyOf(m).bonus = v.floatValue; }, kMemberPlain},
    {"minOffset", MemberType::Float, [](NationModule& m) { return MemberValue::Float(PolicyOf(m).minOffset); },
     [](NationModule& m, const MemberValue& v) { PolicyOf(m).minOffset = v.floatValue; }, kMemberPlain},
    {"maxOffset", MemberType::Float, [](NationModule& m) { return MemberValue::Float(PolicyOf(m).maxOffset); },
     [](NationModule& m, const MemberValue& v) { PolicyOf(m).maxOffset = v.floatValue; }, kMemberPlain},
};
const ModuleMemberTable kPolicyRateMemberTable{kPolicyRateMembers, &NationModule::MemberTable()};

// A null result is a normal case: GetMinimum and GetMaximum then count the component's bound as 0.
const DriftComponentA* PolicyComponentOf(const Nation* owner)
{
    return owner != nullptr ? DriftComponentA::Of(owner->GetKind13Module()) : nullptr;
}
} // namespace

PolicyRateModule* PolicyRateModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<PolicyRateModule*>(scriptrt::ObjectNew(StaticClass()));
    module->rate = 1.0f;
    module->bonus = 1.0f;
    module->Construct(moduleKind, moduleOwner);
    return module;
}

void PolicyRateModule::SetLevel(float x)
{
    level = x;
    // An ownerless module keeps the raw level. Its bounds would be the bare offsets, 0 and 0 by
    // default, and clamping to them would turn a level of 3 into 0.
    if (owner != nullptr)
        ClampLevel();
}

void PolicyRateModule::SetLevelClamped(float x)
{
    level = VantoEngine::Mathf::Clamp(x, GetMinimum(), GetMaximum());
}

void PolicyRateModule::ClampLevel()
{
    // Fits the present level to the present bounds. Writing minOffset or maxOffset does not do
    // this, so call it after changing them if the level must follow at once.
    SetLevelClamped(level);
}

float PolicyRateModule::GetMinimum() const
{
    const DriftComponentA* component = PolicyComponentOf(owner);
    return minOffset + (component != nullptr ? component->GetLowerPolicyBound() : 0.0f);
}

float PolicyRateModule::GetMaximum() const
{
    const DriftComponentA* component = PolicyComponentOf(owner);
    return maxOffset + (component != nullptr ? component->GetUpperPolicyBound() : 0.0f);
}

int32_t PolicyRateModule::GetYield() const
{
    // The settings come from the running session on every use, so a module read from a save never
    // yields without them.
    const WorldCycleManager* tierSettings = GetSessionTierSettings();
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    NationModule* economy = set != nullptr ? set->GetEconomyModule() : nullptr;
    // A missing link anywhere in the chain from owner to state set to economy module, or settings
    // without their curve, makes the yield 0 before anything is dereferenced.
    if (tierSettings == nullptr || economy == nullptr || tierSettings->curve1 == nullptr)
        return 0;
    const float economicValue = static_cast<float>(Nation::GetEconomicValue(economy));
    // The two rates add up before multiplying, so the defaults 1 and 1 double the result. A curve
    // value of 0.25, an economic value of 301 and the default rates give 150.5, floored to 150.
    return VantoEngine::Mathf::FloorToInt(tierSettings->EvaluateCurve1(level) * economicValue * (rate + bonus));
}

std::span<const char* const> PolicyRateModule::GetStatNamesType() const
{
    return Keys::kPolicyRateStatNames;
}

// The order of the fields is the save format: ReadBinary takes the same four floats in the same
// order after the base part, so both must change together.
void PolicyRateModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteFloat(level);
    writer.WriteFloat(rate);
    writer.WriteFloat(minOffset);
    writer.WriteFloat(maxOffset);
}

void PolicyRateModule::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    const float savedLevel = reader.ReadFloat();
    rate = reader.ReadFloat();
    minOffset = reader.ReadFloat();
    maxOffset = reader.ReadFloat();
    // After the offsets, so that a nation's module is clamped to the bounds it restores.
    SetLevel(savedLevel);
}

void PolicyRateModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    for (float number : {level, rate, bonus, minOffset, maxOffset})
        hash.AddFloat(number);
}

const ModuleMemberTable& PolicyRateModule::GetMemberTable() const
{
    return kPolicyRateMemberTable;
}

SCRIPTRT_CLASS(PolicyRateModule, "Game.dll", "Game", "PolicyRateModule", NationModule)
{
    c.Serializable();
    c.AddField("level", &PolicyRateModule::level);
    c.AddField("rate", &PolicyRateModule::rate);
    c.AddField("minOffset", &PolicyRateModule::minOffset);
    c.AddField("maxOffset", &PolicyRateModule::maxOffset);
}
} // namespace Game
