/*
 * Answers the questions masks ask of the hierarchy: who must be told of a change, how deep a
 * stencil mask lies, and which rect masks cut a target. Searches upwards collect components from
 * parents, nearest first, and then drop the inactive ones. A canvas that overrides sorting acts as
 * a border: stencil depth is counted only up to it, and a rect mask above it doesn't clip what
 * lies below it. Notifications go the other way, through the children, and reach them by interface
 * calls. No state is kept between calls apart from the pooled lists.
 */
#include "UILibrary/Masking/MaskHelpers.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Core/ManagedReference.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Masking/Mask.h"
#include "UILibrary/Masking/MaskingInterfaces.h"
#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// A pooled list that goes back when the scope ends, errors included.
template <class T> class MaskHelperList
{
public:
    MaskHelperList() : m_List(ListRecycler<T>::Acquire()) {}
    ~MaskHelperList() { ListRecycler<T>::Recycle(m_List); }
    // A copy would recycle the same list a second time, and two later users could then be handed
    // one list.
    MaskHelperList(const MaskHelperList&) = delete;
    MaskHelperList& operator=(const MaskHelperList&) = delete;
    scriptrt::List<T>* operator->() const { return m_List; }
    scriptrt::List<T>* Get() const { return m_List; }
    T operator[](int32_t i) const { return (*m_List)[i]; }
    int32_t Count() const { return m_List->Count(); }

private:
    scriptrt::List<T>* m_List;
};

// The enabled canvases at or above the transform, nearest first.
void CollectEnabledCanvases(Transform* t, scriptrt::List<Canvas*>* canvases)
{
    t->GetComponentsInParent<Canvas>(false, canvases);
    // Enabled canvases are moved to the front in place, keeping their order, and the tail is cut
    // off afterwards. With A enabled, B disabled and C enabled the list becomes A, C, C and then
    // A, C. Cutting from the end shifts no elements.
    int32_t kept = 0;
    for (int32_t i = 0; i < canvases->Count(); ++i)
        if ((*canvases)[i]->get_isActiveAndEnabled())
            (*canvases)[kept++] = (*canvases)[i];
    while (canvases->Count() > kept)
        canvases->RemoveAt(canvases->Count() - 1);
}

// Whether a canvas overriding sorting (examined root-most first) lies between the mask and the child.
bool SortOverrideBetween(RectMask2D* mask, const MaskHelperList<Canvas*>& canvases)
{
    for (int32_t i = canvases.Count() - 1; i >= 0; --i)
    {
        Canvas* canvas = canvases[i];
        // Skips canvases on the mask's own object or above it, since those hold the mask and the
        // child alike. Only a canvas strictly below the mask can part them.
        if (!MaskHelpers::IsDescendantOrSelf(canvas->get_transform(), mask->get_transform()) &&
            canvas->get_overrideSorting())
            return true;
    }
    return false;
}

// Calls one interface method on each component below the mask that implements I. The components
// are gathered into a list first, so a call that changes the hierarchy doesn't disturb the walk.
template <class I, void (*Call)(scriptrt::ManagedObject*)> void NotifyBelow(Component* mask)
{
    MaskHelperList<Component*> components;
    mask->GetComponentsInChildren<Component>(false, components.Get());
    GameObject* own = mask->get_gameObject();
    for (int32_t i = 0; i < components.Count(); ++i)
    {
        Component* component = components[i];
        // An earlier call in this loop may have destroyed a component already in the list, hence
        // the check for each one. The final true makes the class test count implemented interfaces
        // as well as base classes.
        if (!IsAlive(component) || component->get_gameObject() == own ||
            !scriptrt::ClassIsSubclassOf(component->GetClass(), I::StaticClass(), true))
            continue;
        Call(component);
    }
}
} // namespace

void MaskHelpers::NotifyStencilStateChanged(Component* mask)
{
    NotifyBelow<IStencilMaskable, &IStencilMaskable::CallRecalculateMasking>(mask);
}

void MaskHelpers::NotifyClipStateChanged(Component* mask)
{
    NotifyBelow<IClipTarget, &IClipTarget::CallRecalculateClipping>(mask);
}

// Walks outwards and remembers the last canvas seen. It stops early at one that overrides sorting;
// otherwise the loop runs out and leaves the root-most canvas in found.
Transform* MaskHelpers::FindRootSortOverrideCanvas(Transform* t)
{
    MaskHelperList<Canvas*> canvases;
    CollectEnabledCanvases(t, canvases.Get());
    Canvas* found = nullptr;
    for (int32_t i = 0; i < canvases.Count(); ++i)
    {
        found = canvases[i];
        if (found->get_overrideSorting())
            break;
    }
    return found != nullptr ? found->get_transform() : nullptr;
}

int32_t MaskHelpers::GetStencilDepth(Transform* t, Transform* stopAfter)
{
    // Needed because the walk starts at the parent: with t itself as the end, it would never meet
    // stopAfter and would count masks up to the scene root.
    if (t == stopAfter)
        return 0;
    int32_t depth = 0;
    MaskHelperList<Mask*> masks;
    for (Transform* p = t->get_parent(); IsAlive(p); p = p->get_parent())
    {
        p->GetComponents<Mask>(masks.Get());
        for (int32_t i = 0; i < masks.Count(); ++i)
        {
            Mask* mask = masks[i];
            // The order matters: MaskEnabled has to confirm a living graphic before get_graphic()
            // is dereferenced. A mask whose graphic is inactive draws nothing into the stencil, so
            // it adds no level.
            if (mask != nullptr && mask->MaskEnabled() && mask->get_graphic()->IsActive())
            {
                ++depth;
                // One transform adds at most one level, however many masks it carries.
                break;
            }
        }
        // Tested after counting, so a mask on the stopAfter object itself is included. With a null
        // stopAfter the walk goes on to the top of the hierarchy.
        if (p == stopAfter)
            break;
    }
    return depth;
}

// Climbs from child until it meets father. The same transform for both gives true; a null or
// destroyed one on either side gives false.
bool MaskHelpers::IsDescendantOrSelf(Transform* father, Transform* child)
{
    if (!IsAlive(father) || !IsAlive(child))
        return false;
    for (Transform* t = child; IsAlive(t); t = t->get_parent())
        if (t == father)
            return true;
    return false;
}

RectMask2D* MaskHelpers::FindRectMaskForClipTarget(scriptrt::ManagedObject* clipTarget)
{
    RectTransform* rect = IClipTarget::CallRectTransform(clipTarget);
    GameObject* own = IClipTarget::CallGameObject(clipTarget);
    MaskHelperList<RectMask2D*> masks;
    rect->GetComponentsInParent<RectMask2D>(false, masks.Get());
    RectMask2D* found = nullptr;
    // The parent search begins at the target's own object, so a mask there has to be passed over:
    // it doesn't clip its own graphic.
    for (int32_t i = 0; i < masks.Count() && found == nullptr; ++i)
        if (masks[i]->get_gameObject() != own && masks[i]->IsActive())
            found = masks[i];
    if (found == nullptr)
        return nullptr;
    MaskHelperList<Canvas*> canvases;
    CollectEnabledCanvases(rect, canvases.Get());
    // There is no point in trying a mask farther up when a sorting canvas is in the way, because
    // that canvas lies below the farther mask too.
    return SortOverrideBetween(found, canvases) ? nullptr : found;
}

// Fills masks, which the caller owns, after emptying it, so an early return leaves it empty rather
// than stale. The clipper itself is part of the result while it is active.
void MaskHelpers::CollectRectMasksForClip(RectMask2D* clipper, scriptrt::List<RectMask2D*>* masks)
{
    masks->Clear();
    MaskHelperList<RectMask2D*> found;
    clipper->get_transform()->GetComponentsInParent<RectMask2D>(false, found.Get());
    if (found.Count() == 0)
        return;
    MaskHelperList<Canvas*> canvases;
    CollectEnabledCanvases(clipper->get_transform(), canvases.Get());
    // The search returns the nearest mask first; going backwards gives the root-most first order.
    for (int32_t i = found.Count() - 1; i >= 0; --i)
    {
        RectMask2D* mask = found[i];
        if (!mask->IsActive())
            continue;
        if (!SortOverrideBetween(mask, canvases))
            masks->Add(mask);
    }
}

SCRIPTRT_CLASS(MaskHelpers, kUIAssembly, kUINamespace, "MaskHelpers", scriptrt::ManagedObject)
{
    using Self = MaskHelpers;
    // Abstract and sealed together is how .NET metadata marks a static class.
    c.Abstract().Sealed();
    c.AddMethod<&Self::NotifyStencilStateChanged>("NotifyStencilStateChanged");
    c.AddMethod<&Self::FindRootSortOverrideCanvas>("FindRootSortOverrideCanvas");
    c.AddMethod<&Self::GetStencilDepth>("GetStencilDepth");
    c.AddMethod<&Self::IsDescendantOrSelf>("IsDescendantOrSelf");
    c.AddMethod<&Self::NotifyClipStateChanged>("NotifyClipStateChanged");
    c.AddMethod<&Self::FindRectMaskForClipTarget>("FindRectMaskForClipTarget");
    c.AddMethod<&Self::CollectRectMasksForClip>("CollectRectMasksForClip");
    // FindRectMaskForClipTarget takes its target as a plain managed object in C++, so the
    // interface it stands for has to be named separately here.
    ReferenceParametersAs(c, IClipTarget::StaticClass());
}
} // namespace VantoEngine::UI
