#pragma once

// The operations of managed field kinds, one set per transfer kind, and the native values that the
// pointer-wrapper classes keep behind their managed objects.

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/Serialization/SerializedGUIStyle.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

struct TransferKindOperations;

// The built-in kinds by their low key byte (1, 2, 3, 5, 6, 7); null for others.
const TransferKindOperations* GetBuiltInTransferKindOperations(uint16_t kind);

// Managed wrapper objects (AnimationCurve, Gradient, RectOffset, GUIStyle) keep their native value's address in
// the first field after the header; null when the wrapper has none.
constexpr int32_t kManagedPointerWrapperOffset = 16;
template <typename Native> Native* GetWrappedNative(ScriptingObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    return *reinterpret_cast<Native**>(reinterpret_cast<uint8_t*>(wrapper) + kManagedPointerWrapperOffset);
}
