/*
 * Clips registered targets to the rectangle shared by a chain of masks. Targets come and go
 * through AddClipTarget and RemoveClipTarget, while enabling and hierarchy events do little more
 * than raise m_RecalculateClipRegions. The work waits for ApplyClipping, which refreshes the chain
 * if asked to, computes the rectangle, hands it to the targets and then culls them.
 * ClipRegionRegistry holds the object from OnEnable to OnDisable. Construct has to run first,
 * because the three objects it makes are used without a null check.
 */
#include "UILibrary/Masking/RectMask2D.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ClipRegionRegistry.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Core/ManagedReference.h"
#include "UILibrary/Masking/ClipMath.h"
#include "UILibrary/Masking/MaskHelpers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void RectMask2D::Construct()
{
    m_CornerCalculator = CanvasRectCalculator::New();
    m_ClipTargets = IndexedSet<IClipTarget>::New();
    m_ClipRegions = scriptrt::List<RectMask2D*>::New();
}

Rect RectMask2D::get_canvasRect()
{
    scriptrt::List<Canvas*>* canvases = ListRecycler<Canvas*>::Acquire();
    // The false leaves out inactive objects, but a disabled Canvas on an active object can still
    // be listed, so the loop tests that itself.
    get_gameObject()->GetComponentsInParent<Canvas>(false, canvases);
    Canvas* root = nullptr;
    // The list runs from the nearest parent upwards, so searching from the end finds the root-most
    // usable canvas. With three canvases of which the last is disabled, index 2 is passed over and
    // index 1 becomes the root.
    for (int32_t i = canvases->Count() - 1; i >= 0 && root == nullptr; --i)
        if ((*canvases)[i]->get_isActiveAndEnabled())
            root = (*canvases)[i];
    ListRecycler<Canvas*>::Recycle(canvases);
    return m_CornerCalculator->GetCanvasRect(get_rectTransform(), root);
}

RectTransform* RectMask2D::get_rectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

bool RectMask2D::AcceptsRaycastAt(Vector2 point, Camera* camera)
{
    // An inactive mask does not clip, so it must not block hits outside its rectangle either.
    if (!get_isActiveAndEnabled())
        return true;
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), point, camera);
}

void RectMask2D::ApplyClipping()
{
    // Collecting the masks is put off until a change has been flagged; otherwise the kept list is
    // used again. The clip rectangle itself is computed on every call.
    if (m_RecalculateClipRegions)
    {
        MaskHelpers::CollectRectMasksForClip(this, m_ClipRegions);
        m_RecalculateClipRegions = false;
    }
    bool valid = false;
    const Rect clipRect = ClipMath::FindCullAndClipRect(m_ClipRegions, &valid);
    // This is a reference to the member and not a copy, so the comparison must come before
    // m_LastClipRect is assigned below.
    const Rect& last = m_LastClipRect;
    const bool changed = clipRect.m_XMin != last.m_XMin || clipRect.m_YMin != last.m_YMin ||
                         clipRect.m_Width != last.m_Width || clipRect.m_Height != last.m_Height;
    // Only the hand-over depends on this test. Culling runs on every call, since a target can move
    // while the rectangle stays the same.
    if (changed || m_ForceClip)
    {
        m_ClipTargets->VisitEach([&](scriptrt::ManagedObject* target)
                                 { IClipTarget::CallSetClipRect(target, clipRect, valid); });
        m_LastClipRect = clipRect;
        m_LastValidity = valid;
    }
    // A target's cull event may switch its graphic off, which takes it out of the set.
    m_ClipTargets->VisitEach([this](scriptrt::ManagedObject* target)
                             { IClipTarget::CallCull(target, m_LastClipRect, m_LastValidity); });
}

void RectMask2D::AddClipTarget(scriptrt::ManagedObject* clipTarget)
{
    if (clipTarget == nullptr)
        return;
    m_RecalculateClipRegions = true;
    m_ClipTargets->AddUnique(clipTarget);
    // A new target has not been given the rectangle yet. The flag makes the next ApplyClipping
    // send it even if its four values are unchanged.
    m_ForceClip = true;
}

void RectMask2D::RemoveClipTarget(scriptrt::ManagedObject* clipTarget)
{
    if (clipTarget == nullptr)
        return;
    m_RecalculateClipRegions = true;
    // This must happen while the target is being let go: ApplyClipping visits just the members of
    // the set, so a removed target would otherwise keep its last rectangle.
    IClipTarget::CallSetClipRect(clipTarget, Rect{}, false);
    m_ClipTargets->Remove(clipTarget);
    m_ForceClip = true;
}

void RectMask2D::OnEnable()
{
    WidgetBehaviour::OnEnable();
    // OnDisable emptied the list of regions, so without this flag a mask that is enabled again
    // would clip with an empty list.
    m_RecalculateClipRegions = true;
    ClipRegionRegistry::Register(this);
    MaskHelpers::NotifyClipStateChanged(this);
}

void RectMask2D::OnDisable()
{
    WidgetBehaviour::OnDisable();
    // The targets, the regions and the registration are all gone before the notice goes out, so
    // code reacting to it no longer finds this mask at work.
    m_ClipTargets->Clear();
    m_ClipRegions->Clear();
    ClipRegionRegistry::Unregister(this);
    MaskHelpers::NotifyClipStateChanged(this);
}

void RectMask2D::OnTransformParentChanged()
{
    WidgetBehaviour::OnTransformParentChanged();
    // A new parent can put other masks above this one, which makes the collected chain stale.
    m_RecalculateClipRegions = true;
}

void RectMask2D::OnCanvasHierarchyChanged()
{
    WidgetBehaviour::OnCanvasHierarchyChanged();
    m_RecalculateClipRegions = true;
}

SCRIPTRT_CLASS(RectMask2D, kUIAssembly, kUINamespace, "RectMask2D", WidgetBehaviour)
{
    using Self = RectMask2D;
    c.Sealed();
    c.Interface(IClipRegion::StaticClass());
    c.Interface(IRaycastFilter::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Rect Mask 2D"), 13); });
    c.Attribute(RequiredComponents::StaticClass(),
                []() -> scriptrt::ManagedObject* { return RequiredComponents::New(SystemTypeOf<RectTransform>()); });
    c.Attribute(DisallowMultipleInclusion::StaticClass());
    c.Attribute(EditorScript::StaticClass());
    // None of this state is saved: Construct makes the objects, the transform is looked up on
    // first use, and the remainder is worked out again while clipping.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.AddField("cornerCalculator", &Self::m_CornerCalculator, kState);
    c.AddField("rectTransformCache", &Self::m_RectTransform, kState);
    c.AddField("clipTargets", &Self::m_ClipTargets, kState);
    c.AddField("recalculateClipRegions", &Self::m_RecalculateClipRegions, kState);
    c.AddField("clipRegions", &Self::m_ClipRegions, kState);
    c.AddField("lastClipRect", &Self::m_LastClipRect, kState);
    c.AddField("lastValidity", &Self::m_LastValidity, kState);
    c.AddField("forceClip", &Self::m_ForceClip, kState);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_canvasRect>("get_canvasRect");
    c.AddMethod<&Self::get_rectTransform>("get_rectTransform");
    c.AddMethod<&Self::AcceptsRaycastAt>(kRaycastFilterMember, scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::ApplyClipping>("ApplyClipping", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::AddClipTarget>("AddClipTarget");
    c.AddMethod<&Self::RemoveClipTarget>("RemoveClipTarget");
    ReferenceParametersAs(c, IClipTarget::StaticClass());
}
} // namespace VantoEngine::UI
