#pragma once

// VantoEngine.UI.LayoutQuery: the sizes a rectangle's layout sources give it, as groups and fitters
// read them. Among the sources that count (a behaviour only while active and enabled) and have an
// opinion (a value not below zero), the highest priority wins; among equal priorities the largest
// value, the first of them on a tie. A winner replaces the fallback even when it is smaller. Axis 0 is
// horizontal, any other vertical. Every query of no rectangle gives 0. Main thread only.

#include <cstdint>

#include "ScriptingAPI/UI/RectTransform.h"

namespace VantoEngine::UI
{
class LayoutQuery final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LayoutQuery)
public:
    // One size of a layout source (ILayoutSource::CallMinWidth and the others).
    using Property = float (*)(scriptrt::ManagedObject* source);

    static float MinSize(RectTransform* rect, int32_t axis);
    static float PreferredSize(RectTransform* rect, int32_t axis);
    static float FlexibleSize(RectTransform* rect, int32_t axis);
    static float MinWidth(RectTransform* rect);
    // Never below the minimum width.
    static float PreferredWidth(RectTransform* rect);
    static float FlexibleWidth(RectTransform* rect);
    static float MinHeight(RectTransform* rect);
    // Never below the minimum height.
    static float PreferredHeight(RectTransform* rect);
    static float FlexibleHeight(RectTransform* rect);

    // The winning value, the fallback when no source has an opinion; `source` (when given) becomes the
    // winning source or none.
    static float Resolve(RectTransform* rect, Property property, float fallback);
    static float Resolve(RectTransform* rect, Property property, float fallback, scriptrt::ManagedObject** source);
};
} // namespace VantoEngine::UI
