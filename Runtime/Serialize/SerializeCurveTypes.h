/*
 * Defines how keyframes, animation curves and gradients hand their fields to a transfer object,
 * with one template body serving reading and the other transfer kinds. The order of the calls is
 * the order of the fields in the stream, so moving one changes the stored layout. After a read the
 * curve drops its cache and the gradient checks its key counts.
 */
#pragma once

#include <cstdint>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Keyframe.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

// One time and three values of T: 4 floats for a float key, 10 for a vector key and 13 for a
// quaternion key, hence the 16, 40 and 52 bytes asserted below.
template <typename T> template <typename TransferFunction> void KeyframeTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(time, "time");
    transfer.Transfer(value, "value");
    transfer.Transfer(inSlope, "inSlope");
    transfer.Transfer(outSlope, "outSlope");
}

// Keys are 4-byte floats back to back in memory as in the stream.
static_assert(sizeof(Keyframe) == 16 && sizeof(KeyframeVector3f) == 40 && sizeof(KeyframeQuaternionf) == 52);

template <typename T>
template <typename TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.TransferSTLStyleArray(m_Curve, "m_Curve", 1);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1);
    transfer.Transfer(m_RotationOrder, "m_RotationOrder", 1);
    // Anything cached from the earlier keys would no longer match the ones just read.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        InvalidateCache();
}

// Read key counts are brought back into 2..8, since evaluation relies on them; a count beyond the
// eight slots is cut to 8 with one warning.
template <typename TransferFunction> void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    // All eight slots are transferred whatever the counts say, so the layout does not depend on
    // how many keys are in use.
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], 1);
    // The mode goes through a 32-bit local, which fixes its stored width whatever type m_Mode has.
    int32_t mode = m_Mode;
    transfer.Transfer(mode, "m_Mode", 1);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", 1);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", 1);
    transfer.Align();
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        m_Mode = mode;
        // Must come before the two validations: they bring the counts into range and would hide
        // the excess.
        if (HasStoredCountAboveSlots())
            WarningString("Gradient key count above 8 in stored data; using 8 keys");
        ValidateColorKeys();
        ValidateAlphaKeys();
    }
}
