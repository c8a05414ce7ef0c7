/*
 * Stores an asset's name and moves it through the engine's transfer functions under the field name
 * m_Name.
 */
#include "Runtime/Objects/NamedObject.h"

#include <cstring>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

const TypeRecord* NamedObject::GetType() const
{
    return &TypeOf::NamedObject;
}

void NamedObject::SetName(const char* name)
{
    // Compares text, so name must not be null; an equal name keeps the stored buffer and pointers
    // to it.
    if (std::strcmp(m_Name.c_str(), name) != 0)
        m_Name.Assign(name, GetMemoryLabel());
}

template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    EngineString name(m_Name.c_str());
    transfer.TransferString(name, "m_Name", 1);
    // Pads to four bytes: "Crate" takes 4 + 5 bytes, then 3 of padding.
    transfer.Align();
    // A checked read of data without "m_Name" keeps the current name.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (DidReadLastField(transfer))
            m_Name.Assign(name.c_str(), kMemString);
    }
}

VANTO_IMPLEMENT_TRANSFERS(NamedObject);

VANTO_REGISTER_ABSTRACT_CLASS(NamedObject, NamedObject);
