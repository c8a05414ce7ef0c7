#pragma once

// A kit widget: a rectangle of the given size, drawn by the UI image of its object when it has one,
// with a border (left, bottom, right, top, in pixels) that sized content adds around itself.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace WidgetKit
{
class KitWidget : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitWidget)
public:
    // Scene data: x left, y bottom, z right, w top.
    VantoEngine::Vector4 border{};

    VantoEngine::Vector4 get_border() const { return border; }
    // The size of the object's rectangle.
    VantoEngine::Vector2 get_size();
    void set_size(VantoEngine::Vector2 value);
};
} // namespace WidgetKit
