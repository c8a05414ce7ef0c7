/*
 * Turns a mask's graphic into a stencil writer by swapping the material it draws with. The graphic
 * hands its base material to GetModifiedMaterial, which counts the masks above, takes a writing
 * and a restoring material from StencilMaterialCache and puts the second on the renderer as its
 * pop material. Both cached materials are held in fields and given back when they are replaced or
 * the mask is disabled. A change of state marks the graphic's material dirty, and switching the
 * mask on or off also tells the stencil-maskable components below to work out their depth again.
 */
#include "UILibrary/Masking/Mask.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/GraphicModifiers.h"
#include "UILibrary/Masking/MaskHelpers.h"
#include "UILibrary/Masking/StencilMaterialCache.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
RectTransform* Mask::get_rectTransform()
{
    // Looked up on first use and kept. While the lookup finds nothing the field stays null, so the
    // next call searches again.
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

Graphic* Mask::get_graphic()
{
    if (m_Graphic == nullptr)
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

// The material depends on this flag through its colour mask, so a real change dirties the material
// and lets GetModifiedMaterial choose again. Setting the same value costs nothing.
void Mask::set_showMaskGraphic(bool value)
{
    if (m_ShowMaskGraphic == value)
        return;
    m_ShowMaskGraphic = value;
    if (Graphic* graphic = get_graphic(); IsAlive(graphic))
        graphic->SetMaterialDirty();
}

bool Mask::MaskEnabled()
{
    // GetStencilDepth relies on this test before it dereferences get_graphic(), so it must keep
    // checking that the graphic is alive.
    return IsActive() && IsAlive(get_graphic());
}

bool Mask::AcceptsRaycastAt(Vector2 point, Camera* camera)
{
    // An inactive mask must not filter raycasts, so it accepts every point, including those
    // outside its rectangle.
    if (!get_isActiveAndEnabled())
        return true;
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), point, camera);
}

// Gives the stencil-writing material for the current depth. On the normal path it also replaces
// both held materials and the renderer's pop material; the two early returns hand back the base
// material and leave all of that as it was.
Material* Mask::GetModifiedMaterial(Material* baseMaterial)
{
    if (!MaskEnabled())
        return baseMaterial;
    // Counting stops at this canvas, so masks above a canvas that overrides sorting don't add to
    // the depth. The mask's own object isn't counted either, so an outermost mask has depth 0.
    Transform* root = MaskHelpers::FindRootSortOverrideCanvas(get_transform());
    const int32_t depth = MaskHelpers::GetStencilDepth(get_transform(), root);
    // Depths 0 to 7 use the bits 1 to 128 of an eight-bit stencil. Depth 8 would need 256, which
    // no longer fits.
    if (depth >= kMaskMaxDepth)
    {
        Debug::LogError(scriptrt::StringNew(kMaskTooDeep), get_gameObject());
        return baseMaterial;
    }
    const int32_t bit = 1 << depth;
    // Hiding the graphic only stops its colour writes; it is still drawn, because drawing is what
    // writes the stencil.
    const ColorWriteMask colorMask = m_ShowMaskGraphic ? ColorWriteMask::All : ColorWriteMask::None;
    CanvasRenderer* renderer = get_graphic()->get_canvasRenderer();
    Material* mask = nullptr;
    Material* unmask = nullptr;
    // The outermost mask has no levels above to test, so it writes 1 wherever it draws, whatever
    // the stencil held, and its pop material sets the same pixels back to zero.
    if (depth == 0)
    {
        mask =
            StencilMaterialCache::Add(baseMaterial, 1, StencilOperation::Replace, StencilComparison::Always, colorMask);
        unmask = StencilMaterialCache::Add(baseMaterial, 1, StencilOperation::Zero, StencilComparison::Always,
                                           ColorWriteMask::None);
    }
    else
    {
        // Writes this level's bit only where all the lower bits are set. At depth 2, bit is 4: the
        // reference is 7, the comparison looks at the bits in 3, and the write covers the bits in
        // 7. A pixel holding 3 therefore passes and becomes 7, while one holding 1 stays outside.
        mask = StencilMaterialCache::Add(baseMaterial, bit | (bit - 1), StencilOperation::Replace,
                                         StencilComparison::Equal, colorMask, bit - 1, bit | (bit - 1));
        renderer->set_hasPopInstruction(true);
        // The reverse step. At depth 2 the reference is 3, still compared on the bits in 3 but
        // written through 7, so a pixel holding 7 goes back to 3 and the parent mask's area is
        // intact for whatever draws next.
        unmask = StencilMaterialCache::Add(baseMaterial, bit - 1, StencilOperation::Replace, StencilComparison::Equal,
                                           ColorWriteMask::None, bit - 1, bit | (bit - 1));
    }
    // The new materials are taken before the old ones are given back, so a cached material that is
    // needed again keeps a holder throughout.
    StencilMaterialCache::Remove(m_MaskMaterial);
    m_MaskMaterial = mask;
    StencilMaterialCache::Remove(m_UnmaskMaterial);
    m_UnmaskMaterial = unmask;
    renderer->set_popMaterialCount(1);
    renderer->SetPopMaterial(m_UnmaskMaterial, 0);
    return m_MaskMaterial;
}

void Mask::OnEnable()
{
    WidgetBehaviour::OnEnable();
    if (Graphic* graphic = get_graphic(); IsAlive(graphic))
    {
        // The pop instruction makes the renderer draw again after its children, which is when the
        // stencil is restored. The pop material itself arrives later, when the dirtied material is
        // rebuilt through GetModifiedMaterial.
        graphic->get_canvasRenderer()->set_hasPopInstruction(true);
        graphic->SetMaterialDirty();
    }
    MaskHelpers::NotifyStencilStateChanged(this);
}

void Mask::OnDisable()
{
    WidgetBehaviour::OnDisable();
    if (Graphic* graphic = get_graphic(); IsAlive(graphic))
    {
        graphic->SetMaterialDirty();
        CanvasRenderer* renderer = graphic->get_canvasRenderer();
        // Without this the renderer would go on drawing a pop step for a mask that no longer
        // writes the stencil.
        renderer->set_hasPopInstruction(false);
        renderer->set_popMaterialCount(0);
    }
    StencilMaterialCache::Remove(m_MaskMaterial);
    // Cleared after the release so that a later GetModifiedMaterial or OnDisable doesn't give the
    // same material back twice.
    m_MaskMaterial = nullptr;
    StencilMaterialCache::Remove(m_UnmaskMaterial);
    m_UnmaskMaterial = nullptr;
    MaskHelpers::NotifyStencilStateChanged(this);
}

// Describes the class to the script runtime. Only showMaskGraphic is saved with a scene; the
// cached components and materials are registered as not serialized because they are found or built
// again at run time.
SCRIPTRT_CLASS(Mask, kUIAssembly, kUINamespace, "Mask", WidgetBehaviour)
{
    using Self = Mask;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Sealed();
    c.Interface(IRaycastFilter::StaticClass());
    c.Interface(IMaterialModifier::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Mask"), 13); });
    c.Attribute(RequiredComponents::StaticClass(),
                []() -> scriptrt::ManagedObject* { return RequiredComponents::New(SystemTypeOf<RectTransform>()); });
    c.Attribute(DisallowMultipleInclusion::StaticClass());
    c.Attribute(EditorScript::StaticClass());
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.AddField("rectTransformCache", &Self::m_RectTransform, kState);
    // The attributes go onto the field just added: AddField is evaluated before the arguments of
    // insert, so fields.back() is already showMaskGraphic and the iterator belongs to the same
    // container. The former name lets data saved as m_ShowGraphic still load.
    c.AddField("showMaskGraphic", &Self::m_ShowMaskGraphic, kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return FormerlySerializedAsAttribute::New(scriptrt::StringNew("m_ShowGraphic"));
                             }}});
    c.AddField("graphicCache", &Self::m_Graphic, kState);
    c.AddField("maskMaterial", &Self::m_MaskMaterial, kState);
    c.AddField("unmaskMaterial", &Self::m_UnmaskMaterial, kState);
    c.AddMethod<&Self::get_rectTransform>("get_rectTransform");
    c.AddMethod<&Self::get_graphic>("get_graphic");
    c.AddMethod<&Self::get_showMaskGraphic>("get_showMaskGraphic");
    c.AddMethod<&Self::set_showMaskGraphic>("set_showMaskGraphic");
    c.AddMethod<&Self::MaskEnabled>("MaskEnabled", kVirtual);
    c.AddMethod<&Self::AcceptsRaycastAt>(kRaycastFilterMember, kVirtual);
    c.AddMethod<&Self::GetModifiedMaterial>("GetModifiedMaterial", kVirtual);
}
} // namespace VantoEngine::UI
