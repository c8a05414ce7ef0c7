/*
 * Reads and writes lens flare assets through transfer functions: the asset passes on its base
 * data, texture reference, layout and element array, and the array's elements pass on their own
 * fields.
 */
#include "Runtime/Camera/Flare.h"

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

// The names and the order of these calls describe the stored form, so changing either affects data
// already saved.
template <class TransferFunction> void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
    transfer.Align();
}

const TypeRecord* Flare::GetType() const
{
    return &TypeOf::Flare;
}

Texture* Flare::GetTexture() const
{
    return m_FlareTexture.Resolve();
}

template <class TransferFunction> void Flare::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture");
    transfer.Transfer(m_TextureLayout, "m_TextureLayout");
    transfer.TransferSTLStyleArray(m_Elements, "m_Elements");
    transfer.Transfer(m_UseFog, "m_UseFog");
    // Pads after the single flag, so that data following the asset starts aligned.
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Flare);

VANTO_REGISTER_CLASS(Flare, Flare);
