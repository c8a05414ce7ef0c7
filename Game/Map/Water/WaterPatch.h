#pragma once

// One tile of a water surface (a child of the water object, with its own renderer): when a camera is about to draw
// it, tells the mirror renderer and then the material controller found on its parent (on itself without one).
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class WaterMaterialController;
class WaterMirrorRenderer;

class WaterPatch : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WaterPatch)
public:
    // Found at start; a lookup that finds nothing leaves the field unset for good.
    WaterMirrorRenderer* mirror = nullptr;
    WaterMaterialController* controller = nullptr;

    void Start();
    void FindWaterHelpers();
    void OnWillRenderObject();
};
} // namespace Game
