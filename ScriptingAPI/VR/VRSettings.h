#pragma once

// VantoEngine.VR.VRSettings: whether the engine renders for a head-mounted display.

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::VR
{
class VRSettings final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(VRSettings)
public:
    static bool get_enabled();
};
} // namespace VantoEngine::VR
