/*
 * Serializes PreloadData through one template shared by reading and the other transfer kinds;
 * asset pointers go through directly, dependency names through a temporary list of StringElement.
 */
#include "Runtime/Loading/PreloadData.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

const TypeRecord* PreloadData::GetType() const
{
    return &TypeOf::PreloadData;
}

template <class TransferFunction> void PreloadData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.TransferSTLStyleArray(m_Assets, "m_Assets");

    StringElements dependencies;
    // A reader starts with an empty temporary list, so data without the field yields no names. The
    // other kinds copy the names in first and leave m_Dependencies unchanged.
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const EngineString& name : m_Dependencies)
            dependencies.push_back(StringElement{name});
    }
    transfer.TransferSTLStyleArray(dependencies, "m_Dependencies");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // Older layouts have no dependencies: the list is then empty.
        m_Dependencies.clear();
        for (StringElement& element : dependencies)
            m_Dependencies.push_back(std::move(element.text));
    }
}

VANTO_IMPLEMENT_TRANSFERS(PreloadData);

VANTO_REGISTER_CLASS(PreloadData, PreloadData);
