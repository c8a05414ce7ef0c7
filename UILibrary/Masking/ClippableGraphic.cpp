#include "UILibrary/Masking/ClippableGraphic.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Graphics/GraphicModifiers.h"
#include "UILibrary/Masking/CanvasRectCalculator.h"
#include "UILibrary/Masking/Mask.h"
#include "UILibrary/Masking/MaskHelpers.h"
#include "UILibrary/Masking/MaskingInterfaces.h"
#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/Masking/StencilMaterialCache.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void ClippableGraphic::Construct()
{
    m_OnCullStateChanged = CullStateChangedEvent::New();
    m_Corners = scriptrt::NewArray<Vector3>(4);
    Graphic::Construct();
}

void ClippableGraphic::set_maskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    m_ShouldRecalculateStencil = true;
    SetMaterialDirty();
}

bool ClippableGraphic::HasActiveMaskOnSelf()
{
    Mask* mask = GetComponent<Mask>();
    return IsAlive(mask) && mask->IsActive();
}

Material* ClippableGraphic::GetModifiedMaterial(Material* baseMaterial)
{
    if (m_ShouldRecalculateStencil)
    {
        Transform* root = MaskHelpers::FindRootSortOverrideCanvas(get_transform());
        m_StencilValue = m_Maskable ? MaskHelpers::GetStencilDepth(get_transform(), root) : 0;
        m_ShouldRecalculateStencil = false;
    }
    if (m_StencilValue <= 0 || HasActiveMaskOnSelf())
        return baseMaterial;
    const int32_t bits = (1 << m_StencilValue) - 1;
    Material* masked = StencilMaterialCache::Add(baseMaterial, bits, StencilOperation::Keep, StencilComparison::Equal,
                                                 ColorWriteMask::All, bits, 0);
    StencilMaterialCache::Remove(m_MaskMaterial);
    m_MaskMaterial = masked;
    return m_MaskMaterial;
}

void ClippableGraphic::Cull(Rect clipRect, bool validRect)
{
    if (!get_canvasRenderer()->get_hasMoved())
        return;
    // The overlap test accepts rectangles of negative size.
    UpdateCull(!validRect || !clipRect.Overlaps(get_rootCanvasRect(), true));
}

void ClippableGraphic::SetClipRect(Rect clipRect, bool validRect)
{
    if (validRect)
        get_canvasRenderer()->EnableRectClipping(clipRect);
    else
        get_canvasRenderer()->DisableRectClipping();
}

void ClippableGraphic::RecalculateClipping()
{
    UpdateClipParent();
}

void ClippableGraphic::RecalculateMasking()
{
    m_ShouldRecalculateStencil = true;
    SetMaterialDirty();
}

void ClippableGraphic::UpdateClipParent()
{
    RectMask2D* newParent = m_Maskable && IsActive() ? MaskHelpers::FindRectMaskForClipTarget(this) : nullptr;
    const bool newParentActive = newParent != nullptr && newParent->IsActive();
    if (m_ParentMask != nullptr && (newParent != m_ParentMask || !newParentActive))
    {
        m_ParentMask->RemoveClipTarget(this);
        UpdateCull(false);
    }
    if (newParentActive)
        newParent->AddClipTarget(this);
    m_ParentMask = newParent;
}

void ClippableGraphic::UpdateCull(bool cull)
{
    CanvasRenderer* renderer = get_canvasRenderer();
    const bool changed = renderer->get_cull() != cull;
    renderer->set_cull(cull);
    if (!changed)
        return;
    m_OnCullStateChanged->Invoke(cull);
    SetVerticesDirty();
}

Rect ClippableGraphic::get_rootCanvasRect()
{
    Canvas* canvas = get_canvas();
    Transform* space = IsAlive(canvas) ? canvas->get_rootCanvas()->get_transform() : nullptr;
    return CornersRect(get_rectTransform(), space, m_Corners);
}

void ClippableGraphic::NotifyIfMask()
{
    if (IsAlive(GetComponent<Mask>()))
        MaskHelpers::NotifyStencilStateChanged(this);
}

void ClippableGraphic::OnEnable()
{
    Graphic::OnEnable();
    m_ShouldRecalculateStencil = true;
    UpdateClipParent();
    SetMaterialDirty();
    NotifyIfMask();
}

void ClippableGraphic::OnDisable()
{
    Graphic::OnDisable();
    m_ShouldRecalculateStencil = true;
    SetMaterialDirty();
    UpdateClipParent();
    StencilMaterialCache::Remove(m_MaskMaterial);
    m_MaskMaterial = nullptr;
    NotifyIfMask();
}

void ClippableGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    if (!get_isActiveAndEnabled())
        return;
    m_ShouldRecalculateStencil = true;
    UpdateClipParent();
    SetMaterialDirty();
}

void ClippableGraphic::OnCanvasHierarchyChanged()
{
    Graphic::OnCanvasHierarchyChanged();
    if (!get_isActiveAndEnabled())
        return;
    m_ShouldRecalculateStencil = true;
    UpdateClipParent();
    SetMaterialDirty();
}

SCRIPTRT_CLASS(CullStateChangedEvent, kUIAssembly, "", "CullStateChangedEvent", CallbackEvent<bool>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(ClippableGraphic, kUIAssembly, kUINamespace, "ClippableGraphic", Graphic)
{
    using Self = ClippableGraphic;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.Nested(CullStateChangedEvent::StaticClass());
    c.Interface(IClipTarget::StaticClass());
    c.Interface(IStencilMaskable::StaticClass());
    c.Interface(IMaterialModifier::StaticClass());
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.AddField("recalculateStencil", &Self::m_ShouldRecalculateStencil, kState);
    c.AddField("stencilMaterial", &Self::m_MaskMaterial, kState);
    c.AddField("parentClipRegion", &Self::m_ParentMask, kState);
    MarkSerialized(c.AddField("maskable", &Self::m_Maskable, kFieldPrivate));
    MarkSerialized(c.AddField("onCullStateChanged", &Self::m_OnCullStateChanged, kFieldPrivate));
    c.AddField("stencilValue", &Self::m_StencilValue, kState);
    c.AddField("corners", &Self::m_Corners, kState);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_maskable>("get_maskable");
    c.AddMethod<&Self::set_maskable>("set_maskable");
    c.AddMethod<&Self::get_onCullStateChanged>("get_onCullStateChanged");
    c.AddMethod<&Self::set_onCullStateChanged>("set_onCullStateChanged");
    c.AddMethod<&Self::GetModifiedMaterial>("GetModifiedMaterial", kVirtual);
    c.AddMethod<&Self::Cull>("Cull", kVirtual);
    c.AddMethod<&Self::SetClipRect>("SetClipRect", kVirtual);
    c.AddMethod<&Self::RecalculateClipping>("RecalculateClipping", kVirtual);
    c.AddMethod<&Self::RecalculateMasking>("RecalculateMasking", kVirtual);
    c.AddMethod<&Self::UpdateClipParent>("UpdateClipParent");
    c.AddMethod<&Self::UpdateCull>("UpdateCull");
    c.AddMethod<&Self::get_rootCanvasRect>("get_rootCanvasRect");
}
} // namespace VantoEngine::UI
