#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"

class ParticleSystem;
class IParticleSystemModulePropertyBindings;

inline constexpr int32_t kParticleBoolValueType = 100001;
inline constexpr int32_t kParticleFloatValueType = 100002;
// The binding kind the particle system registers with the animation module for class 198.
inline constexpr int32_t kParticleSystemBindingKind = 27;

// One animatable name: the CRC-32 of the full name, the module bindings that answer for it, the
// value's type and its index within those bindings.
struct PropertyBindingEntry
{
    uint32_t nameHash;
    IParticleSystemModulePropertyBindings* bindings;
    int32_t valueType;
    int32_t index;
};

void AddPropertyBinding(dynamic_array<PropertyBindingEntry>& list, uint32_t nameHash,
                        IParticleSystemModulePropertyBindings* bindings, int32_t valueType, int32_t index);

// The animatable values of one module class, read and written on the module of the particle system
// passed in; the bindings keep no state of their own.
class IParticleSystemModulePropertyBindings
{
public:
    virtual ~IParticleSystemModulePropertyBindings() = default;
    virtual void AddBindings(dynamic_array<PropertyBindingEntry>& list) = 0;
    // 0 for an index the module does not have; booleans read 0 or 1.
    virtual float GetFloatValue(ParticleSystem& system, int32_t index) = 0;
    // Waits for the particle jobs first (except where a value needs not); an unknown index changes
    // nothing. Values are stored as given, never clamped.
    virtual void SetFloatValue(ParticleSystem& system, int32_t index, float value) = 0;
};

// How a bound value is stored.
enum ParticleBoundValueKind : int32_t
{
    kParticleBoundFloat,
    kParticleBoundScalar, // a MinMaxCurve's scalar: a write prepares the curve again
    kParticleBoundBool,
    kParticleBoundInt,          // written rounding toward zero
    kParticleBoundColorChannel, // one byte of a colour: written toward zero, its low 8 bits kept
    kParticleBoundFlag,         // a bool animated as a float value: read 1 or 0, written as not 0
};

// One row of a module's binding table.
struct ParticleBoundValue
{
    const char* name;
    ParticleBoundValueKind kind;
    void* (*address)(ParticleSystem& system);
    bool writeWaitsForJobs = true;
};

// A module's bindings as a table of rows, indexed in row order.
class ParticleModuleBindingTable final : public IParticleSystemModulePropertyBindings
{
public:
    ParticleModuleBindingTable(const ParticleBoundValue* rows, size_t count) : m_Rows(rows), m_Count(count) {}
    template <size_t N>
    explicit ParticleModuleBindingTable(const ParticleBoundValue (&rows)[N]) : ParticleModuleBindingTable(rows, N)
    {
    }

    void AddBindings(dynamic_array<PropertyBindingEntry>& list) override;
    float GetFloatValue(ParticleSystem& system, int32_t index) override;
    void SetFloatValue(ParticleSystem& system, int32_t index, float value) override;

private:
    const ParticleBoundValue* m_Rows;
    size_t m_Count;
};

// What the animation module reaches particle systems through: every module's bound names, sorted by
// name hash and found by binary search on the CRC-32 of an animated attribute's name.
class ParticleSystemPropertyBinding final : public IAnimationBinding
{
public:
    ParticleSystemPropertyBinding();

    // The entry of a name hash, or null.
    const PropertyBindingEntry* Find(uint32_t nameHash) const;
    const dynamic_array<PropertyBindingEntry>& GetEntries() const { return m_Entries; }

    float ReadFloat(const BoundCurve& curve) const override;
    void WriteFloat(const BoundCurve& curve, float value) const override;
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;

private:
    // The entry a bound curve names; null for a curve that never bound (it reads 0 and writes nothing).
    const PropertyBindingEntry* BoundEntry(const BoundCurve& curve) const;

    dynamic_array<PropertyBindingEntry> m_Entries;
};
