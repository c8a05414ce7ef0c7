#pragma once

// VantoEngine.Gizmos: debug shapes in the scene, drawn by the engine. No state on this side.

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Gizmos final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Gizmos)
public:
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawIcon(Vector3 center, scriptrt::String* name);
    static void DrawIcon(Vector3 center, scriptrt::String* name, bool allowScaling);
    static void set_color(Color value);
};
} // namespace VantoEngine
