#pragma once

// The base of modules whose state is one float, clamped to the module's bounds only. Its display
// text follows every change of the value.
// also called FloatValuedModule, NationFloatModule

#include "Game/Modules/NationModule.h"

namespace Game
{
class FloatValueModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(FloatValueModule)
public:
    static FloatValueModule* New(int32_t kind, Nation* owner);
    // The module as one of this family; null for null and for a module of another class.
    static FloatValueModule* Of(NationModule* module) { return NationModule::As<FloatValueModule>(module); }

    float Value = 0.0f;

    // The value as shown; a module may show something other than what it stores. The "Value" member and
    // ApplyAction work on the stored value.
    virtual float GetValue() { return Value; }
    // Stores, clamps to the bounds, OnValueChanged, rebuilds the text, OnTextChanged.
    virtual void SetValue(float x);
    // Stores without clamping, text or notification.
    void SetRawValue(float x) { Value = x; }
    // Adds to (operation 0), multiplies (1) or sets (2) the stored value through SetValue; any other
    // operation does nothing.
    void ApplyAction(int32_t operation, float amount);
    scriptrt::String* FormatText();

    // The value in the generic readers' form. (also called GetBoxedValue)
    MemberValue GetValueObject() override { return MemberValue::Float(GetValue()); }
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

    static const ModuleMemberTable& MemberTable();

    explicit operator float() { return GetValue(); }

protected:
    void ConstructFloat(int32_t moduleKind, Nation* moduleOwner);
};

float operator+(FloatValueModule& a, FloatValueModule& b);
float operator+(FloatValueModule& a, float number);
float operator+(float number, FloatValueModule& a);
float operator-(FloatValueModule& a, FloatValueModule& b);
float operator-(FloatValueModule& a, float number);
float operator-(float number, FloatValueModule& a);
bool operator<(FloatValueModule& a, float number);
bool operator>(FloatValueModule& a, float number);
bool operator<=(FloatValueModule& a, float number);
bool operator>=(FloatValueModule& a, float number);
} // namespace Game
