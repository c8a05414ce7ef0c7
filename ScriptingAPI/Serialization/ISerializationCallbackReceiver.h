#pragma once

// VantoEngine.ISerializationCallbackReceiver: a serialisable class that implements it hears from the
// engine's field serialiser right before its fields are stored (OnBeforeSerialize) and right after they
// were loaded (OnAfterDeserialize). Implementing classes register both methods under those names.

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct ISerializationCallbackReceiver
{
    SCRIPTRT_MANAGED_CLASS(ISerializationCallbackReceiver)
};
} // namespace VantoEngine
