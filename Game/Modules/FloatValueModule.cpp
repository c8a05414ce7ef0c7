/*
 * Keeps one float per module and sends member writes, actions and loading through the virtual
 * SetValue, so clamping, hooks and text run in a single place. Reading splits in two: the member
 * table, FormatText and the state hash take the stored Value, while the operators and WriteBinary
 * ask the virtual GetValue. The member table, the stream and the hash each build on NationModule's
 * part.
 */
#include "Game/Modules/FloatValueModule.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/ModuleKind.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Returns the stored field, not GetValue, so a class that shows another number still exposes here
// what was stored.
MemberValue FloatValueModuleGetValue(NationModule& module)
{
    return MemberValue::Float(static_cast<FloatValueModule&>(module).Value);
}
void FloatValueModuleSetValue(NationModule& module, const MemberValue& value)
{
    static_cast<FloatValueModule&>(module).SetValue(value.floatValue);
}

const ModuleMember kFloatValueModuleMembers[] = {
    {"Value", MemberType::Float, &FloatValueModuleGetValue, &FloatValueModuleSetValue, kMemberPlain},
};
const ModuleMemberTable kFloatValueModuleMemberTable{kFloatValueModuleMembers, &NationModule::MemberTable()};
} // namespace

FloatValueModule* FloatValueModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<FloatValueModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    return module;
}

// Kept apart from New so that a derived class can allocate its own type and still get this setup,
// as KindTwentyOneModule does.
void FloatValueModule::ConstructFloat(int32_t moduleKind, Nation* moduleOwner)
{
    Construct(moduleKind, moduleOwner);
    valueType = kModuleValueFloat;
}

void FloatValueModule::SetValue(float x)
{
    Value = x;
    // The maximum is tested last and wins if the bounds cross: with minimum 5 and maximum 3, a 4
    // is raised to 5, then cut to 3.
    if (hasMinimum && Value < minimum)
        Value = minimum;
    if (hasMaximum && Value > maximum)
        Value = maximum;
    // The hook runs with the clamped value in place and before the text is built, so a change it
    // makes to Value still shows in the text.
    OnValueChanged();
    FormatText();
    OnTextChanged();
}

void FloatValueModule::ApplyAction(int32_t operation, float amount)
{
    // Other operations must not reach SetValue, which would run the hooks even with the value
    // unchanged.
    if (operation == kModifierAdd || operation == kModifierMultiply || operation == kModifierSet)
        SetValue(CombineFloat(Value, operation, amount));
}

scriptrt::String* FloatValueModule::FormatText()
{
    valueText = FormatValueText(displayMode, decimals, Value);
    return valueText;
}

void FloatValueModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteFloat(GetValue());
}

void FloatValueModule::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    // Follows the base part, in the order written. SetValue clamps to the bounds held at that
    // moment and rebuilds the text.
    SetValue(reader.ReadFloat());
}

void FloatValueModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    hash.AddFloat(Value);
}

const ModuleMemberTable& FloatValueModule::GetMemberTable() const
{
    return kFloatValueModuleMemberTable;
}

const ModuleMemberTable& FloatValueModule::MemberTable()
{
    return kFloatValueModuleMemberTable;
}

float operator+(FloatValueModule& a, FloatValueModule& b)
{
    return a.GetValue() + b.GetValue();
}
float operator+(FloatValueModule& a, float number)
{
    return a.GetValue() + number;
}
float operator+(float number, FloatValueModule& a)
{
    return number + a.GetValue();
}
float operator-(FloatValueModule& a, FloatValueModule& b)
{
    return a.GetValue() - b.GetValue();
}
float operator-(FloatValueModule& a, float number)
{
    return a.GetValue() - number;
}
float operator-(float number, FloatValueModule& a)
{
    return number - a.GetValue();
}
bool operator<(FloatValueModule& a, float number)
{
    return a.GetValue() < number;
}
bool operator>(FloatValueModule& a, float number)
{
    return a.GetValue() > number;
}
bool operator<=(FloatValueModule& a, float number)
{
    return a.GetValue() <= number;
}
bool operator>=(FloatValueModule& a, float number)
{
    return a.GetValue() >= number;
}

SCRIPTRT_CLASS(FloatValueModule, "Game.dll", "Game", "FloatValueModule", NationModule)
{
    c.Serializable();
    c.AddField("Value", &FloatValueModule::Value);
}
} // namespace Game
