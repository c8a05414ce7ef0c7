/*
 * Defines how the math types, colours, hashes and GUIDs hand their components to a transfer
 * object. Each body names its components in stored order, and types built from others, such as the
 * bounding box, reach the nested bodies through the transfer object. MarkMathVector is the shared
 * step that flags a node as a vector before its components follow. ColorRGBA32 is the one type
 * whose layout depends on the transfer kind and that needs extra work after a read.
 */
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferKindTraits.h"

// Meta flag the vectors, the quaternion and the float colour put on their own node.
inline constexpr uint32_t kMetaFlagMathVector = 0x200000;

namespace SerializeMathDetail
{
// Compiles to nothing for a transfer kind that has no AddMetaFlag, so one Transfer body fits the
// kinds with and without meta flags.
template <typename TransferFunction> void MarkMathVector(TransferFunction& transfer)
{
    if constexpr (requires { transfer.AddMetaFlag(kMetaFlagMathVector); })
        transfer.AddMetaFlag(kMetaFlagMathVector);
}
} // namespace SerializeMathDetail

template <typename TransferFunction> void Vector2f::Transfer(TransferFunction& transfer)
{
    SerializeMathDetail::MarkMathVector(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

template <typename TransferFunction> void Vector3f::Transfer(TransferFunction& transfer)
{
    SerializeMathDetail::MarkMathVector(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
}

template <typename TransferFunction> void Vector4f::Transfer(TransferFunction& transfer)
{
    SerializeMathDetail::MarkMathVector(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(w, "w");
}

template <typename TransferFunction> void Quaternionf::Transfer(TransferFunction& transfer)
{
    SerializeMathDetail::MarkMathVector(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(w, "w");
}

template <typename TransferFunction> void Rectf::Transfer(TransferFunction& transfer)
{
    // The fields are a position and a size, not two corners, and the rectangle does not carry the
    // math vector flag.
    transfer.SetVersion(2);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
}

template <typename TransferFunction> void ColorRGBAf::Transfer(TransferFunction& transfer)
{
    SerializeMathDetail::MarkMathVector(transfer);
    transfer.Transfer(r, "r", 1);
    transfer.Transfer(g, "g", 1);
    transfer.Transfer(b, "b", 1);
    transfer.Transfer(a, "a", 1);
}

// JSON spells out the four bytes; every other kind stores them as one 32-bit value with r in the low
// byte, and a byte-swapping reader swaps that value back so the bytes keep their order in either file.
template <typename TransferFunction> void ColorRGBA32::Transfer(TransferFunction& transfer)
{
    if constexpr (kIsJSONTransfer<TransferFunction>)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
    else
    {
        transfer.SetVersion(2);
        // With r, g, b, a = 0x11, 0x22, 0x33, 0x44 the value is 0x44332211.
        uint32_t rgba = GetUInt32();
        transfer.Transfer(rgba, "rgba", 1);
        if constexpr (kIsReadingTransfer<TransferFunction>)
        {
            // If the field was not in the stored data, rgba still holds the old colour; going on
            // would let a swapping reader reverse the channels of a value it never read.
            if (!DidReadLastField(transfer))
                return;
            // A swapping reader turns the file bytes 11 22 33 44 into 0x11223344; swapping once
            // more gives 0x44332211, so r is 0x11 again.
            if (IsSwappedTransfer(transfer))
                rgba = SwapBytes(rgba);
            *this = FromUInt32(rgba);
        }
    }
}

// Two nested vectors, so the stream holds six floats: the centre first, then the extent.
template <typename TransferFunction> void AABB::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Extent, "m_Extent");
}

// Named row by row over the column-major storage: "eRC" is row R, column C.
template <typename TransferFunction> void Matrix4x4f::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                           "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    // Row 2, column 1 takes name 9, "e21". Going through Get keeps the stream in row order, which
    // a plain copy of the column-major memory would not.
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }
}

template <typename TransferFunction> void Hash128::Transfer(TransferFunction& transfer)
{
    // The hash goes byte by byte under sixteen names, so a byte-swapping reader has no multi-byte
    // value to reverse.
    static constexpr const char* kNames[16] = {
        "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
        "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(bytes[i], kNames[i]);
}

template <typename TransferFunction> void SphericalHarmonicsL2::Transfer(TransferFunction& transfer)
{
    // The blank in the names below 10 is part of the name: a lookup of "sh[0]" would not match
    // "sh[ 0]".
    static const char* const kNames[kFloatCount] = {
        "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
        "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
        "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
    for (int i = 0; i < kFloatCount; ++i)
        transfer.Transfer(m_Coefficients[i], kNames[i]);
}

// Four separate elements, so a byte-swapping reader treats each on its own and their order stays
// the same.
template <typename TransferFunction> void GUID::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(data[0], "data[0]");
    transfer.Transfer(data[1], "data[1]");
    transfer.Transfer(data[2], "data[2]");
    transfer.Transfer(data[3], "data[3]");
}
