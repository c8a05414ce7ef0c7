/*
 * Resolves animated property names to read and write functions through parallel arrays searched by
 * CRC-32. MatchAttribute stores a name's hash in the binding, BindCurve turns that hash into an
 * array position and value type, and ReadFloat and WriteFloat call the function at the curve's
 * position. Properties must be registered before any of this.
 */
#include "Runtime/Animation/GenericPropertyBinding.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Utilities/CRC32.h"

void GenericPropertyBinding::RegisterProperty(const char* name, int32_t valueType, ReadFunction read,
                                              WriteFunction write)
{
    VANTO_ASSERT(m_Count < kCapacity);
    // Where the assert doesn't stop execution, a 17th property is dropped instead of written past
    // the arrays.
    if (m_Count >= kCapacity)
        return;
    m_AttributeHashes[m_Count] = CRC32OfText(name);
    m_Read[m_Count] = read;
    m_Write[m_Count] = write;
    m_ValueTypes[m_Count] = valueType;
    ++m_Count;
}

int32_t GenericPropertyBinding::Find(uint32_t hash) const
{
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (m_AttributeHashes[i] == hash)
            return static_cast<int32_t>(i);
    }
    return -1;
}

float GenericPropertyBinding::ReadFloat(const BoundCurve& curve) const
{
    // The index isn't checked here, so it must be below m_Count.
    return m_Read[curve.customBindIndex](curve.targetObject, curve);
}

void GenericPropertyBinding::WriteFloat(const BoundCurve& curve, float value) const
{
    m_Write[curve.customBindIndex](curve.targetObject, curve, value);
}

bool GenericPropertyBinding::MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const
{
    const uint32_t hash = CRC32OfText(attribute);
    if (isPPtrCurve || Find(hash) < 0)
        return false;
    binding.attribute = hash;
    return true;
}

int32_t GenericPropertyBinding::BindCurve(Object*, const GenericBinding& binding, int32_t& propertyIndex) const
{
    const int32_t index = Find(binding.attribute);
    if (index < 0 || binding.isPPtrCurve)
        return -1;
    propertyIndex = index;
    return m_ValueTypes[index];
}
