#pragma once

// A kit widget: a rectangle of the given size, drawn by the UI image of its object when it has one,
// with a border (left, bottom, right, top, in pixels) that sized content adds around itself. Each of its
// four edges may be anchored to another rectangle; the kit's update keeps anchored edges in place.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace WidgetKit
{
// One edge's anchor: with a target rectangle, the edge lies `relative` across it (0 its left or bottom, 1
// its right or top) and `absolute` pixels further; without one the edge is left where it is.
class KitAnchor : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(KitAnchor)
public:
    static KitAnchor* New();

    VantoEngine::Transform* target = nullptr;
    float relative = 0.0f;
    int32_t absolute = 0;

    void Set(VantoEngine::Transform* to, float relativeTo, int32_t absoluteTo);
};

class KitWidget : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitWidget)
public:
    // Scene data: x left, y bottom, z right, w top.
    VantoEngine::Vector4 border{};
    // Scene data, made empty when not given.
    KitAnchor* leftAnchor = nullptr;
    KitAnchor* rightAnchor = nullptr;
    KitAnchor* bottomAnchor = nullptr;
    KitAnchor* topAnchor = nullptr;

    void Construct();
    // Engine message: the anchored edges.
    void Update();
    // Moves each anchored edge to its place in the parent's rectangle; the others stay.
    void ApplyAnchors();

    VantoEngine::Vector4 get_border() const { return border; }
    // The size of the object's rectangle.
    VantoEngine::Vector2 get_size();
    void set_size(VantoEngine::Vector2 value);
};
} // namespace WidgetKit
