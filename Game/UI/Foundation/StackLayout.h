#pragma once

// Lines up the kit widgets directly under its object in one row (left to right) or one column (top to
// bottom), each child's edge `spacing` pixels past its predecessor's, then sizes its container to enclose
// them, never below the minimums. Inactive and excluded children take no place; a child that stacks its
// own children is laid out first, so its size is current when it is read. It runs on start, when its
// orientation changes, when asked, and once in a frame whose transform changed. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace WidgetKit
{
class KitWidget;
} // namespace WidgetKit

namespace Game
{
// The relative positions of an anchor point along a rectangle: 0 the low edge, 1 the high edge.
struct AnchorRelative
{
    static constexpr float Bottom = 0.0f;
    static constexpr float Top = 1.0f;
    static constexpr float Left = 0.0f;
    static constexpr float Right = 1.0f;
    static constexpr float Center = 0.5f;
};

class StackLayout : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StackLayout)
public:
    // Scene data.
    VantoEngine::Object* extraReference = nullptr;
    bool horizontal = false;
    WidgetKit::KitWidget* container = nullptr; // none: the widget of the layout's own object
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t spacing = 0;
    scriptrt::List<VantoEngine::Transform*>* excluded = nullptr; // made empty on awake when the scene gave none

    void Awake();
    void Start() { Relayout(); }
    void Update();

    void Relayout();
    void SetHorizontal(bool value);
    bool GetHorizontal() const { return horizontal; }
    VantoEngine::Object* GetExtraReference() const { return extraReference; }
    void SetExtraReference(VantoEngine::Object* value) { extraReference = value; }
    WidgetKit::KitWidget* GetContainer() const { return container; }
    void SetContainer(WidgetKit::KitWidget* value) { container = value; }
    int32_t GetMinWidth() const { return minWidth; }
    void SetMinWidth(int32_t value) { minWidth = value; }
    int32_t GetMinHeight() const { return minHeight; }
    void SetMinHeight(int32_t value) { minHeight = value; }
    int32_t GetSpacing() const { return spacing; }
    void SetSpacing(int32_t value) { spacing = value; }
    scriptrt::List<VantoEngine::Transform*>* GetExcluded() const { return excluded; }
    void SetExcluded(scriptrt::List<VantoEngine::Transform*>* value) { excluded = value; }

private:
    bool IsExcluded(VantoEngine::Transform* child) const;
    // The child's top-left corner at `offset` from the own object's top-left corner (y down), its size
    // kept.
    void Place(WidgetKit::KitWidget* child, VantoEngine::Vector2 offset, VantoEngine::Vector2 size);
};
} // namespace Game
