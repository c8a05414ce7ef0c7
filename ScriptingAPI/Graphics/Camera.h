#pragma once

// VantoEngine.Camera: the handle of a native camera. Only the screen conversions the UI code uses are
// declared here; the rest comes with the camera API.

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class Camera final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Camera)
public:
    Vector3 WorldToScreenPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);
};
} // namespace VantoEngine
