#pragma once

#include <cstdint>

#include "Runtime/Core/Interfaces/IAnimationBinding.h"

// Animates up to 16 named properties of a native class through read and write functions, found
// by the CRC-32 of the property name. Searches run in registration order; the first match wins.
class GenericPropertyBinding final : public IAnimationBinding
{
public:
    static constexpr uint32_t kCapacity = 16;
    using ReadFunction = float (*)(Object* target, const BoundCurve& curve);
    using WriteFunction = void (*)(Object* target, const BoundCurve& curve, float value);

    // `valueType` is a class-registry identifier (the kAnimated*ValueType values). More
    // than kCapacity registrations are a caller error.
    void RegisterProperty(const char* name, int32_t valueType, ReadFunction read, WriteFunction write);

    float ReadFloat(const BoundCurve& curve) const override;
    void WriteFloat(const BoundCurve& curve, float value) const override;
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;

    uint32_t GetPropertyCount() const { return m_Count; }

private:
    // Position of the first property with the hash, or -1.
    int32_t Find(uint32_t hash) const;

    uint32_t m_AttributeHashes[kCapacity] = {};
    ReadFunction m_Read[kCapacity] = {};
    WriteFunction m_Write[kCapacity] = {};
    int32_t m_ValueTypes[kCapacity] = {};
    uint32_t m_Count = 0;
};
