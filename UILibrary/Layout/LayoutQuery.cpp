/*
 * Answers how large a rectangle wants to be by asking the layout sources on it. The named queries
 * choose a size to read, by axis or directly, and end in the four-argument Resolve, which scans
 * the sources and picks one offer. Preferred sizes take that path twice, once for the minimum. No
 * result is kept between calls, so each query sees the sources as they are now.
 */
#include "UILibrary/Layout/LayoutQuery.h"

#include <algorithm>
#include <climits>

#include "UILibrary/Layout/LayoutComponents.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// A preferred size is never below the minimum.
float LayoutQueryPreferred(RectTransform* rect, LayoutQuery::Property minimum, LayoutQuery::Property preferred)
{
    // The two sizes are resolved separately and may come from different sources: a minimum of 40
    // from one and a preferred 20 from another give 40. With a fallback of 0 on both, the result
    // is never negative.
    return std::max(LayoutQuery::Resolve(rect, minimum, 0.0f), LayoutQuery::Resolve(rect, preferred, 0.0f));
}
} // namespace

float LayoutQuery::MinSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? MinWidth(rect) : MinHeight(rect);
}

float LayoutQuery::PreferredSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? PreferredWidth(rect) : PreferredHeight(rect);
}

float LayoutQuery::FlexibleSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? FlexibleWidth(rect) : FlexibleHeight(rect);
}

float LayoutQuery::MinWidth(RectTransform* rect)
{
    return Resolve(rect, &ILayoutSource::CallMinWidth, 0.0f);
}

float LayoutQuery::PreferredWidth(RectTransform* rect)
{
    return LayoutQueryPreferred(rect, &ILayoutSource::CallMinWidth, &ILayoutSource::CallPreferredWidth);
}

float LayoutQuery::FlexibleWidth(RectTransform* rect)
{
    return Resolve(rect, &ILayoutSource::CallFlexibleWidth, 0.0f);
}

float LayoutQuery::MinHeight(RectTransform* rect)
{
    return Resolve(rect, &ILayoutSource::CallMinHeight, 0.0f);
}

float LayoutQuery::PreferredHeight(RectTransform* rect)
{
    return LayoutQueryPreferred(rect, &ILayoutSource::CallMinHeight, &ILayoutSource::CallPreferredHeight);
}

float LayoutQuery::FlexibleHeight(RectTransform* rect)
{
    return Resolve(rect, &ILayoutSource::CallFlexibleHeight, 0.0f);
}

float LayoutQuery::Resolve(RectTransform* rect, Property property, float fallback)
{
    return Resolve(rect, property, fallback, nullptr);
}

float LayoutQuery::Resolve(RectTransform* rect, Property property, float fallback, scriptrt::ManagedObject** source)
{
    // Cleared before the early return, so a caller's old winner does not survive a query of a dead
    // rectangle.
    if (source != nullptr)
        *source = nullptr;
    if (!IsAlive(rect))
        return 0.0f;
    const LayoutComponents sources = LayoutComponents::Of<ILayoutSource>(rect);
    // The first opinion with a priority above INT_MIN wins on priority alone, so 10 replaces a
    // fallback of 100.
    int32_t bestPriority = INT_MIN;
    float value = fallback;
    for (int32_t i = 0; i < sources.Count(); ++i)
    {
        Component* candidate = sources[i];
        if (IsDisabledLayoutBehaviour(candidate))
            continue;
        const int32_t priority = ILayoutSource::CallPriority(candidate);
        if (priority < bestPriority)
            continue;
        const float offered = property(candidate);
        // Tested before bestPriority is raised: a source of priority 3 offering -1 must not shut
        // out one of priority 2 offering 10.
        if (offered < 0.0f)
            continue;
        // The strict comparison keeps the earlier source when priority and value are both equal.
        if (priority > bestPriority || offered > value)
        {
            value = offered;
            bestPriority = priority;
            if (source != nullptr)
                *source = candidate;
        }
    }
    return value;
}

SCRIPTRT_CLASS(LayoutQuery, kUIAssembly, kUINamespace, "LayoutQuery", scriptrt::ManagedObject)
{
    using Self = LayoutQuery;
    // Sealed and abstract together make a class that is neither instantiated nor derived from,
    // fitting its static members. Resolve, which takes a native function pointer, is not
    // registered.
    c.Sealed().Abstract();
    c.AddMethod<&Self::MinSize>("MinSize");
    c.AddMethod<&Self::PreferredSize>("PreferredSize");
    c.AddMethod<&Self::FlexibleSize>("FlexibleSize");
    c.AddMethod<&Self::MinWidth>("MinWidth");
    c.AddMethod<&Self::PreferredWidth>("PreferredWidth");
    c.AddMethod<&Self::FlexibleWidth>("FlexibleWidth");
    c.AddMethod<&Self::MinHeight>("MinHeight");
    c.AddMethod<&Self::PreferredHeight>("PreferredHeight");
    c.AddMethod<&Self::FlexibleHeight>("FlexibleHeight");
}
} // namespace VantoEngine::UI
