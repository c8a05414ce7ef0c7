/*
 * Keeps a camera's two filter lists in component order. Add first removes the filter from both
 * lists, then picks one by its afterOpaque flag and inserts by component position. Positions are
 * looked up anew at each insertion and not stored, so existing entries are not re-sorted when
 * components move.
 */
#include "Runtime/Graphics/ImageFilters.h"

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// Gives -1 for a filter whose behaviour is null, not a component or without a game object, which
// places it ahead of positions from 0 up.
int ImageFilterComponentPosition(const ImageFilter& filter)
{
    if (filter.behaviour == nullptr || !filter.behaviour->IsDerivedFrom(&TypeOf::Component))
        return -1;
    const auto* component = static_cast<const Vanto::Component*>(filter.behaviour);
    const GameObject* gameObject = component->GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

bool RemoveImageFilterFrom(dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    bool removed = false;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].behaviour == filter.behaviour && list[i].callback == filter.callback)
        {
            removed = true;
            continue;
        }
        // Kept entries slide down over removed ones, so order survives and the resize only cuts
        // the tail.
        list[kept++] = list[i];
    }
    list.resize_uninitialized(kept);
    return removed;
}
} // namespace

ImageFilterLists::ImageFilterLists() : m_AfterOpaque(kMemRenderer), m_AfterEverything(kMemRenderer) {}

void ImageFilterLists::Add(const ImageFilter& filter)
{
    Remove(filter);
    dynamic_array<ImageFilter>& list = filter.afterOpaque != 0 ? m_AfterOpaque : m_AfterEverything;
    const int position = ImageFilterComponentPosition(filter);
    // From the end: after the last entry whose position is not greater, at the front when there is none.
    size_t insertAt = 0;
    // With positions 0, 2, 2, 5 and a new 2, the scan stops after the second 2 and inserts at
    // index 3, so equals stay in order of adding.
    for (size_t i = list.size(); i > 0; --i)
    {
        if (ImageFilterComponentPosition(list[i - 1]) <= position)
        {
            insertAt = i;
            break;
        }
    }
    list.push_back(filter);
    for (size_t i = list.size() - 1; i > insertAt; --i)
        list[i] = list[i - 1];
    list[insertAt] = filter;
}

void ImageFilterLists::Remove(const ImageFilter& filter)
{
    RemoveImageFilterFrom(m_AfterOpaque, filter);
    RemoveImageFilterFrom(m_AfterEverything, filter);
}

bool ImageFilterLists::AnyAfterOpaqueTransformsToLDR() const
{
    for (const ImageFilter& filter : m_AfterOpaque)
        if (filter.transformsToLDR != 0)
            return true;
    return false;
}
