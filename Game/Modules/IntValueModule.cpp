/*
 * Keeps one integer per module and passes payments, actions, restored modifiers and loading
 * through the virtual SetValue, where the limits are applied. Arithmetic before that point
 * saturates or rounds, while the plain + and - operators return a wrapped int32 and leave the
 * module untouched. Modifier calls arrive with a member name: NamesOwnMember decides whether
 * NationModule handles a member added by a derived class or the value itself is changed, read or
 * restored.
 */
#include "Game/Modules/IntValueModule.h"

#include <algorithm>
#include <limits>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/ModuleKind.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
MemberValue IntValueModuleGetValue(NationModule& module)
{
    return MemberValue::Int(static_cast<IntValueModule&>(module).GetValue());
}
void IntValueModuleSetValue(NationModule& module, const MemberValue& value)
{
    static_cast<IntValueModule&>(module).SetValue(value.intValue);
}

const ModuleMember kIntValueModuleMembers[] = {
    {"Value", MemberType::Int, &IntValueModuleGetValue, &IntValueModuleSetValue, kMemberPlain},
};
const ModuleMemberTable kIntValueModuleMemberTable{kIntValueModuleMembers, &NationModule::MemberTable()};

// Wrapping like the saved integers.
int32_t IntValueModuleWrap(int64_t value)
{
    // Keeps the low 32 bits: 2147483647 + 1, summed in 64 bits, comes back as -2147483648 with no
    // signed overflow on the way.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// An action's result saturates: a wrapped sum past the limit would turn a full value into 0. The
// product of an int32 value and amount always fits in 64 bits.
int32_t IntValueModuleSaturate(int64_t value)
{
    // 1,000,000,000 + 2,000,000,000 becomes 2,147,483,647, which SetValue then cuts to
    // kMaximumValue; wrapped, it would be -1,294,967,296 and clamp to 0.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
} // namespace

IntValueModule* IntValueModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<IntValueModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

void IntValueModule::Pay(NationModule* module, int64_t cost)
{
    // Null is skipped too. A cost above the value is not refused or reported: 100 less 250 gives
    // -150, which this class's SetValue raises to 0.
    if (IntValueModule* value = Of(module))
        value->SetValue(AddSaturated(value->GetValue(), -cost));
}

void IntValueModule::ConstructInt(int32_t moduleKind, Nation* moduleOwner)
{
    Construct(moduleKind, moduleOwner);
    valueType = kModuleValueInt;
}

void IntValueModule::SetValue(int32_t x)
{
    // The fixed range applies first, then the module's bounds, cut to whole numbers: a maximum of
    // 2.9 limits the value to 2. The maximum comes last and wins when the bounds cross.
    int32_t stored = std::clamp(x, 0, kMaximumValue);
    if (hasMinimum && stored < SaturatingTruncToInt32(minimum))
        stored = SaturatingTruncToInt32(minimum);
    if (hasMaximum && stored > SaturatingTruncToInt32(maximum))
        stored = SaturatingTruncToInt32(maximum);
    // A bound narrowed since the last store can change the value even when x is the one stored.
    const bool changed = x != Value || stored != Value;
    // Must follow the comparison, which needs the old Value: with 80 held and the maximum lowered
    // to 50, setting 80 again counts as a change only because stored is 50.
    Value = stored;
    // After storing, so that the text shows the value now held.
    if (changed)
        FormatText();
    OnValueChanged();
}

void IntValueModule::ApplyAction(int32_t operation, float amount)
{
    // Adding or setting 0.9 therefore counts as 0, and -1.7 as -1. Multiplying takes the uncut
    // amount, in double, which holds every int32 exactly: 5 x 0.5 = 2.5 rounds to 2, and 7 x 0.5 =
    // 3.5 to 4.
    const int64_t whole = SaturatingTruncToInt32(amount);
    if (operation == kModifierAdd)
        SetValue(IntValueModuleSaturate(static_cast<int64_t>(GetValue()) + whole));
    else if (operation == kModifierMultiply)
        SetValue(RoundHalfEvenToInt32(static_cast<double>(GetValue()) * amount));
    else if (operation == kModifierSet)
        SetValue(static_cast<int32_t>(whole));
}

scriptrt::String* IntValueModule::FormatText()
{
    valueText = FormatValueText(displayMode, decimals, Value);
    return valueText;
}

// Compares the table of the object's actual class with this class's own. "Value" is in both, so it
// gives false and means the value itself; in a plain IntValueModule the two tables are one, and
// every name gives false.
bool IntValueModule::NamesOwnMember(const scriptrt::String* fieldName) const
{
    return fieldName != nullptr && GetMemberTable().Find(fieldName) != nullptr &&
           MemberTable().Find(fieldName) == nullptr;
}

void IntValueModule::ApplyModifier(int32_t operation, const scriptrt::String* fieldName, scriptrt::String* text,
                                   scriptrt::ManagedObject* object, float amount)
{
    // Only a derived class's member needs text and object; the value branch drops them.
    if (NamesOwnMember(fieldName))
        NationModule::ApplyModifier(operation, fieldName, text, object, amount);
    else
        ApplyAction(operation, amount);
}

// Shares its test with RestoreModifiedValue, so a name read here as the value is also restored as
// the value. The two must keep choosing alike.
MemberValue IntValueModule::GetModifiedValue(const scriptrt::String* fieldName)
{
    if (NamesOwnMember(fieldName))
        return NationModule::GetModifiedValue(fieldName);
    return MemberValue::Int(GetValue());
}

// The value branch rounds the double back to an integer and clamps it to the bounds held now,
// which may differ from those in force when it was read.
void IntValueModule::RestoreModifiedValue(const scriptrt::String* fieldName, double value)
{
    if (NamesOwnMember(fieldName))
        NationModule::RestoreModifiedValue(fieldName, value);
    else
        SetValue(RoundHalfEvenToInt32(value));
}

void IntValueModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteInt32(GetValue());
}

void IntValueModule::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    // A loaded number gets the same limits as a set one: with no bounds on the module, -5 in the
    // stream becomes 0.
    SetValue(reader.ReadInt32());
}

void IntValueModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    // Hashes the field itself, since GetValue is not const and can't be called from here.
    hash.AddInt(Value);
}

const ModuleMemberTable& IntValueModule::GetMemberTable() const
{
    return kIntValueModuleMemberTable;
}

// Static, so NamesOwnMember can reach this class's table even when the object's virtual
// GetMemberTable returns a derived one.
const ModuleMemberTable& IntValueModule::MemberTable()
{
    return kIntValueModuleMemberTable;
}

// Widening one operand makes the whole sum 64-bit; adding two int32 values directly could
// overflow, which is undefined for signed integers.
int32_t operator+(IntValueModule& a, IntValueModule& b)
{
    return IntValueModuleWrap(static_cast<int64_t>(a.GetValue()) + b.GetValue());
}
int32_t operator+(IntValueModule& a, int32_t number)
{
    return IntValueModuleWrap(static_cast<int64_t>(a.GetValue()) + number);
}
int32_t operator+(int32_t number, IntValueModule& a)
{
    return a + number;
}
int32_t operator-(IntValueModule& a, IntValueModule& b)
{
    return IntValueModuleWrap(static_cast<int64_t>(a.GetValue()) - b.GetValue());
}
int32_t operator-(IntValueModule& a, int32_t number)
{
    return IntValueModuleWrap(static_cast<int64_t>(a.GetValue()) - number);
}
int32_t operator-(int32_t number, IntValueModule& a)
{
    return IntValueModuleWrap(static_cast<int64_t>(number) - a.GetValue());
}
bool operator<(IntValueModule& a, int32_t number)
{
    return a.GetValue() < number;
}
bool operator<=(IntValueModule& a, int32_t number)
{
    return a.GetValue() <= number;
}
bool operator>=(IntValueModule& a, int32_t number)
{
    return a.GetValue() >= number;
}
bool operator<(int32_t number, IntValueModule& a)
{
    return number < a.GetValue();
}
bool operator<=(int32_t number, IntValueModule& a)
{
    return number <= a.GetValue();
}
bool operator>(int32_t number, IntValueModule& a)
{
    return number > a.GetValue();
}
bool operator>=(int32_t number, IntValueModule& a)
{
    return number >= a.GetValue();
}

SCRIPTRT_CLASS(IntValueModule, "Game.dll", "Game", "IntValueModule", NationModule)
{
    c.Serializable();
    c.AddField("Value", &IntValueModule::Value);
}
} // namespace Game
