#include "Runtime/Terrain/SplatDatabase.h"

#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

template <typename TransferFunction> void SplatPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize");
    transfer.Transfer(tileOffset, "tileOffset");
    transfer.Transfer(specularMetallic, "specularMetallic");
    transfer.Transfer(smoothness, "smoothness");
}

template <typename TransferFunction> void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(m_Splats, "m_Splats");
    transfer.TransferSTLStyleArray(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_MaterialRequiresMetallic, "m_MaterialRequiresMetallic");
    transfer.Transfer(m_MaterialRequiresSmoothness, "m_MaterialRequiresSmoothness");
    transfer.Align();
}

template void SplatDatabase::Transfer(StreamWriter&);
template void SplatDatabase::Transfer(StreamReader&);
template void SplatDatabase::Transfer(ReferenceRemapper&);
template void SplatDatabase::Transfer(SwappedStreamReader&);
template void SplatDatabase::Transfer(TypeTreeSafeReader&);
template void SplatDatabase::Transfer(TypeTreeGenerator&);
