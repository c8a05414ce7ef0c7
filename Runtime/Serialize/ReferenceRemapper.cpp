/*
 * Passes each reference a transfer visits to the functor, which must be set first, and stores the
 * answer only when writing back. Meta flags nest on a stack, so the functor sees a field's flags
 * or-ed with those of its enclosing fields.
 */
#include "Runtime/Serialize/ReferenceRemapper.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Serialize/PPtr.h"

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    // The search lands on the first source not below the identifier: with sources 4 and 10, asking
    // for 7 finds 10, so equality must still be tested. An unsorted table would miss entries.
    const TempRemapEntry* found =
        std::lower_bound(m_Table->begin(), m_Table->end(), instanceID,
                         [](const TempRemapEntry& entry, int32_t source) { return entry.source < source; });
    if (found != m_Table->end() && found->source == instanceID)
        return found->replacement;
    return instanceID;
}

Object* GenerateIDFunctor::ObjectOfAnswer(int32_t answer)
{
    return ResolvePPtr(answer);
}

ReferenceRemapper::ReferenceRemapper(uint32_t flags, bool writeBack)
    : TransferBase(flags), m_MetaFlags(kMemSerialization), m_WriteBack(writeBack)
{
    m_MetaFlags.reserve(4);
    // This bottom entry must stay, as PopMetaFlag reads the top after removing one.
    m_MetaFlags.push_back(0);
}

void ReferenceRemapper::PushMetaFlag(uint32_t flags)
{
    m_CurrentMetaFlags |= flags;
    m_MetaFlags.push_back(m_CurrentMetaFlags);
}

void ReferenceRemapper::PopMetaFlag()
{
    VANTO_ASSERT(m_MetaFlags.size() > 1);
    m_MetaFlags.pop_back();
    m_CurrentMetaFlags = m_MetaFlags.back();
}

void ReferenceRemapper::TransferPPtr(int32_t& instanceID, uint32_t metaFlags)
{
    VANTO_ASSERT(m_Functor != nullptr);
    if (metaFlags != 0)
        PushMetaFlag(metaFlags);
    const int32_t answer = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = answer;
    if (metaFlags != 0)
        PopMetaFlag();
}

Object* ReferenceRemapper::ResolveWrittenBack(int32_t instanceID, const TypeRecord* type, const char* fieldName)
{
    VANTO_ASSERT(m_Functor != nullptr);
    return CheckReadReferenceType(m_Functor->ObjectOfAnswer(instanceID), instanceID, type, fieldName);
}
