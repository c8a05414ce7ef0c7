#pragma once

// The base of modules whose state is one integer, kept within 0..1,000,000,000 and the module's
// bounds (float bounds cut toward zero). Its display text follows every change of the value.
// also called IntValuedModule, NationIntModule

#include "Game/Modules/NationModule.h"

namespace Game
{
class IntValueModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(IntValueModule)
public:
    static constexpr int32_t kMaximumValue = 1000000000;

    static IntValueModule* New(int32_t kind, Nation* owner);
    // The module as one of this family; null for null and for a module of another class.
    // Inline: the rules ask it millions of times over a game's years.
    static IntValueModule* Of(NationModule* module) { return NationModule::As<IntValueModule>(module); }
    // Takes a cost from the module's value through its setter (so that what follows a change runs),
    // saturating at the int range; nothing for a module of another class.
    static void Pay(NationModule* module, int64_t cost);

    int32_t Value = 0;

    virtual int32_t GetValue() { return Value; }
    // Clamps, stores, rebuilds the display text when the value changed, then OnValueChanged (which
    // runs also when the same value is set again).
    virtual void SetValue(int32_t x);
    // The value as an action amount changes it: added (operation 0) or set (2) as the amount cut toward
    // zero (saturating); multiplied (1) by the amount itself and rounded half to even, so that x1.5
    // and x0.5 change the value; any other operation does nothing.
    void ApplyAction(int32_t operation, float amount);
    scriptrt::String* FormatText();

    // Action definitions change the members a module class adds by name (its scenario actions and
    // settings); every other name changes the value itself.
    void ApplyModifier(int32_t operation, const scriptrt::String* fieldName, scriptrt::String* text,
                       scriptrt::ManagedObject* object, float amount) override;
    MemberValue GetModifiedValue(const scriptrt::String* fieldName) override;
    void RestoreModifiedValue(const scriptrt::String* fieldName, double value) override;
    // The value in the generic readers' form. (also called GetBoxedValue)
    MemberValue GetValueObject() override { return MemberValue::Int(GetValue()); }
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

    static const ModuleMemberTable& MemberTable();

protected:
    // The name is a member of the module's class, not of this base (nor of NationModule).
    bool NamesOwnMember(const scriptrt::String* fieldName) const;
    void ConstructInt(int32_t moduleKind, Nation* moduleOwner);
};

// Operators over the module's value (read through GetValue), as rules combine and compare it.
int32_t operator+(IntValueModule& a, IntValueModule& b);
int32_t operator+(IntValueModule& a, int32_t number);
int32_t operator+(int32_t number, IntValueModule& a);
int32_t operator-(IntValueModule& a, IntValueModule& b);
int32_t operator-(IntValueModule& a, int32_t number);
int32_t operator-(int32_t number, IntValueModule& a);
bool operator<(IntValueModule& a, int32_t number);
bool operator<=(IntValueModule& a, int32_t number);
bool operator>=(IntValueModule& a, int32_t number);
bool operator<(int32_t number, IntValueModule& a);
bool operator<=(int32_t number, IntValueModule& a);
bool operator>(int32_t number, IntValueModule& a);
bool operator>=(int32_t number, IntValueModule& a);
} // namespace Game
