#include "Runtime/Loading/PreloadData.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* PreloadData::GetType() const
{
    return &TypeOf::PreloadData;
}

template <class TransferFunction> void PreloadData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.TransferSTLStyleArray(m_Assets, "m_Assets");
}

VANTO_IMPLEMENT_TRANSFERS(PreloadData);

VANTO_REGISTER_CLASS(PreloadData, PreloadData);
