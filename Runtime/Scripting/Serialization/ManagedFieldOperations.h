#pragma once

// The operations of managed field kinds, one set per transfer kind, and the native values that the
// pointer-wrapper classes keep behind their managed objects.

#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

struct TransferKindOperations;

// The built-in kinds by their low key byte (1, 2, 3, 5, 6, 7); null for others.
const TransferKindOperations* GetBuiltInTransferKindOperations(uint16_t kind);

// Rectangle margins of the immediate-mode GUI, as stored ("RectOffset", four "int"). The managed
// RectOffset wraps one until the GUI module brings its own.
struct SerializedRectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};

// Managed wrapper objects (AnimationCurve, Gradient, RectOffset) keep their native value's address in
// the first field after the header; null when the wrapper has none.
constexpr int32_t kManagedPointerWrapperOffset = 16;
template <typename Native> Native* GetWrappedNative(ScriptingObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    return *reinterpret_cast<Native**>(reinterpret_cast<uint8_t*>(wrapper) + kManagedPointerWrapperOffset);
}
