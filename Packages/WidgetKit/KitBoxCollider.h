#pragma once

// The box a kit panel blocks the pointer with: its size only. The kit's hits come from the canvas's
// graphic raycaster, so nothing reads the box for hits; windows size it to their panel.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace WidgetKit
{
class KitBoxCollider : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitBoxCollider)
public:
    VantoEngine::Vector3 size{1.0f, 1.0f, 1.0f};

    VantoEngine::Vector3 get_size() const { return size; }
    void set_size(VantoEngine::Vector3 value) { size = value; }
};
} // namespace WidgetKit
