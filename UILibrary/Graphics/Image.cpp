/*
 * Draws a sprite as a UI graphic and describes the class to the script runtime. The setters store
 * a value and, if it changed, mark the graphic dirty; the drawing itself waits for the rebuild,
 * which calls UpdateMaterial and OnPopulateMesh. Material, texture, mesh and preferred size all
 * start from the active sprite, the override if there is one and the image's own otherwise, and
 * each has a fallback for having none. Loaded data bypasses the setters, so OnAfterDeserialize
 * brings the fill values back into range. The registration at the end ties the C++ members to the
 * names by which scripts and saved data know them.
 */
#include "UILibrary/Graphics/Image.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Graphics/GraphicModifiers.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/Layout/LayoutSourceMembers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
// One material shared by all images, fetched on first use by get_defaultAlphaSplitMaterial; use
// that getter, since this stays null until then.
Material* Image::s_AlphaSplitMaterial = nullptr;

// Registered below as the constructor. The base runs first, so the mesh path chosen here is the
// one that stays.
void Image::Construct()
{
    ClippableGraphic::Construct();
    set_usesLegacyMeshPath(false);
}

// Everything is dirtied, not just the vertices, because texture, material and preferred size
// depend on the sprite too. This happens even while an override hides the new sprite.
void Image::set_sprite(Sprite* value)
{
    if (PropertySetter::SetReferenceIfChanged(m_Sprite, value))
        SetAllDirty();
}

// Passing null takes the override away and brings m_Sprite back into view.
void Image::set_overrideSprite(Sprite* value)
{
    if (PropertySetter::SetReferenceIfChanged(m_OverrideSprite, value))
        SetAllDirty();
}

// May return null when neither sprite is set, so callers test the result with IsAlive before using
// it.
Sprite* Image::get_activeSprite()
{
    return Object::op_Inequality(m_OverrideSprite, nullptr) ? m_OverrideSprite : m_Sprite;
}

void Image::set_type(ImageType value)
{
    if (PropertySetter::SetValueIfChanged(m_Type, value))
        SetVerticesDirty();
}

void Image::set_preserveAspect(bool value)
{
    if (PropertySetter::SetValueIfChanged(m_PreserveAspect, value))
        SetVerticesDirty();
}

void Image::set_fillCenter(bool value)
{
    if (PropertySetter::SetValueIfChanged(m_FillCenter, value))
        SetVerticesDirty();
}

// The origin is reset because its meaning and range depend on the method: 3 is valid for a radial
// fill but not for a horizontal one. A caller that wants another origin must set it after the
// method. Setting the same method again leaves the origin alone.
void Image::set_fillMethod(FillMethod value)
{
    if (!PropertySetter::SetValueIfChanged(m_FillMethod, value))
        return;
    SetVerticesDirty();
    // Written directly, as the vertices have just been marked dirty and the setter would only mark
    // them again.
    m_FillOrigin = 0;
}

// Clamping comes before the comparison: 1.5 on an image already at 1 compares 1 with 1 and queues
// nothing.
void Image::set_fillAmount(float value)
{
    if (PropertySetter::SetValueIfChanged(m_FillAmount, Mathf::Clamp01(value)))
        SetVerticesDirty();
}

void Image::set_fillClockwise(bool value)
{
    if (PropertySetter::SetValueIfChanged(m_FillClockwise, value))
        SetVerticesDirty();
}

void Image::set_fillOrigin(int32_t value)
{
    if (PropertySetter::SetValueIfChanged(m_FillOrigin, value))
        SetVerticesDirty();
}

bool Image::get_hasBorder()
{
    Sprite* sprite = get_activeSprite();
    if (!IsAlive(sprite))
        return false;
    const Vector4 b = sprite->get_border();
    // The sum of squares is above zero as soon as one side has a border: (0, 0, 3, 0) gives 9.
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0.0f;
}

// Sprite pixels per canvas unit. A sprite at 200 on a canvas at 100 gives 2, so 400 pixels cover
// 200 units. Each side falls back to 100, so with neither sprite nor canvas the result is 1.
float Image::get_pixelsPerUnit()
{
    Sprite* sprite = get_activeSprite();
    const float spritePixelsPerUnit = IsAlive(sprite) ? sprite->get_pixelsPerUnit() : 100.0f;
    Canvas* canvas = get_canvas();
    const float referencePixelsPerUnit = IsAlive(canvas) ? canvas->get_referencePixelsPerUnit() : 100.0f;
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

Material* Image::get_defaultAlphaSplitMaterial()
{
    // Tests for a live object, not just for a first call, so a material that has been destroyed in
    // the meantime is fetched again.
    if (!IsAlive(s_AlphaSplitMaterial))
        s_AlphaSplitMaterial = Canvas::GetETC1SupportedCanvasMaterial();
    return s_AlphaSplitMaterial;
}

// A material set on the image wins, even for a sprite with split alpha. Without one, a sprite
// whose alpha lies in a second texture gets the material for that, and anything else the default.
Material* Image::get_material()
{
    if (IsAlive(m_Material))
        return m_Material;
    Sprite* sprite = get_activeSprite();
    if (IsAlive(sprite) && IsAlive(sprite->get_associatedAlphaSplitTexture()))
        return get_defaultAlphaSplitMaterial();
    return get_defaultMaterial();
}

// The sprite's texture comes first, then the one in the material, then plain white, so an image
// without a sprite still shows its colour.
Texture* Image::get_mainTexture()
{
    Sprite* sprite = get_activeSprite();
    if (IsAlive(sprite))
        return sprite->get_texture();
    Material* material = get_material();
    if (IsAlive(material) && IsAlive(material->get_mainTexture()))
        return material->get_mainTexture();
    return s_WhiteTexture;
}

// The base hands over material and main texture; the separate alpha texture is added afterwards.
void Image::UpdateMaterial()
{
    Graphic::UpdateMaterial();
    Sprite* sprite = get_activeSprite();
    if (!IsAlive(sprite))
    {
        // Clears the slot so that the alpha of an earlier sprite is not applied to an image that
        // no longer has one.
        get_canvasRenderer()->SetAlphaTexture(nullptr);
        return;
    }
    if (Texture2D* alphaTexture = sprite->get_associatedAlphaSplitTexture(); IsAlive(alphaTexture))
        get_canvasRenderer()->SetAlphaTexture(alphaTexture);
}

void Image::SnapToNativeSize()
{
    Sprite* sprite = get_activeSprite();
    if (!IsAlive(sprite))
        return;
    const Rect spriteRect = sprite->get_rect();
    const float ppu = get_pixelsPerUnit();
    RectTransform* rect = get_rectTransform();
    // sizeDelta is measured relative to the anchors. Bringing them together first makes it the
    // actual size; with stretched anchors it would be added to the parent's extent.
    rect->set_anchorMax(rect->get_anchorMin());
    // A sprite of 200 by 100 pixels at 2 pixels per unit becomes 100 by 50.
    rect->set_sizeDelta(Vector2{spriteRect.m_Width / ppu, spriteRect.m_Height / ppu});
    SetAllDirty();
}

void Image::OnPopulateMesh(VertexHelper* helper)
{
    // Without a sprite the type does not matter: the image is the base's plain quad.
    if (!IsAlive(get_activeSprite()))
    {
        Graphic::OnPopulateMesh(helper);
        return;
    }
    // There is no default branch, so a value outside the four types adds no geometry. The aspect
    // flag goes to the simple and filled builders alone.
    switch (m_Type)
    {
    case ImageType::Simple:
        BuildSimpleMesh(helper, m_PreserveAspect);
        break;
    case ImageType::Sliced:
        BuildSlicedMesh(helper);
        break;
    case ImageType::Tiled:
        BuildTiledMesh(helper);
        break;
    case ImageType::Filled:
        BuildFilledMesh(helper, m_PreserveAspect);
        break;
    }
}

// Sliced and tiled images ask for the sprite's minimum size, as their middle can stretch or
// repeat; the others ask for the full sprite. A simple sprite 64 pixels wide at 2 pixels per unit
// prefers 32. Without a sprite the answer is 0.
float Image::get_preferredWidth()
{
    Sprite* sprite = get_activeSprite();
    if (!IsAlive(sprite))
        return 0.0f;
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite).x / get_pixelsPerUnit();
    return sprite->get_rect().m_Width / get_pixelsPerUnit();
}

// Follows the same choice as the width, so a new type with its own rule has to be added to both.
float Image::get_preferredHeight()
{
    Sprite* sprite = get_activeSprite();
    if (!IsAlive(sprite))
        return 0.0f;
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite).y / get_pixelsPerUnit();
    return sprite->get_rect().m_Height / get_pixelsPerUnit();
}

// Loading writes the fields directly, so limits are applied here without dirtying anything.
void Image::OnAfterDeserialize()
{
    const bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
    // Linear fills have origins 0 and 1, radial ones 0 to 3. A loaded 2 becomes 0 for a horizontal
    // fill and stays 2 for Radial360.
    if (m_FillOrigin < 0 || (linear && m_FillOrigin > 1) || m_FillOrigin > 3)
        m_FillOrigin = 0;
    m_FillAmount = Mathf::Clamp01(m_FillAmount);
}

SCRIPTRT_CLASS(Image, kUIAssembly, kUINamespace, "Image", ClippableGraphic)
{
    using Self = Image;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Nested(scriptrt::ClassFor<ImageType>());
    c.Nested(scriptrt::ClassFor<FillMethod>());
    c.Interface(ISerializationCallbackReceiver::StaticClass());
    c.Interface(IRaycastFilter::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Image"), 11); });

    // The AddField call is sequenced before the arguments of insert, so fields.back() is the field
    // just added and both iterators belong to one list. The second attribute lets data saved under
    // the name m_Frame load into m_Sprite, so that string must not change.
    c.AddField("m_Sprite", &Self::m_Sprite, kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return FormerlySerializedAsAttribute::New(scriptrt::StringNew("m_Frame"));
                             }}});
    // Not serialized: an override lasts for the running session, and a saved image comes back with
    // m_Sprite.
    c.AddField("m_OverrideSprite", &Self::m_OverrideSprite, scriptrt::kFieldPrivateNotSerialized);
    // A generic lambda, because the fields differ in type; it keeps the private flag and the
    // serialized mark together for each of them.
    const auto serialized = [&c](const char* name, auto member)
    { MarkSerialized(c.AddField(name, member, kFieldPrivate)); };
    serialized("m_Type", &Self::m_Type);
    serialized("m_PreserveAspect", &Self::m_PreserveAspect);
    serialized("m_FillCenter", &Self::m_FillCenter);
    serialized("m_FillMethod", &Self::m_FillMethod);
    serialized("m_FillAmount", &Self::m_FillAmount);
    serialized("m_FillClockwise", &Self::m_FillClockwise);
    serialized("m_FillOrigin", &Self::m_FillOrigin);
    c.AddField("m_AlphaHitTestMinimumThreshold", &Self::m_AlphaHitTestMinimumThreshold,
               scriptrt::kFieldPrivateNotSerialized);
    c.AddStaticField("s_AlphaSplitMaterial", &Self::s_AlphaSplitMaterial, kFieldPrivate);
    c.AddStaticField("s_VertexEdges", &Self::s_VertexEdges, kFieldPrivate);
    c.AddStaticField("s_UvEdges", &Self::s_UvEdges, kFieldPrivate);
    c.AddStaticField("s_QuadPositions", &Self::s_QuadPositions, kFieldPrivate);
    c.AddStaticField("s_QuadUvs", &Self::s_QuadUvs, kFieldPrivate);

    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_sprite>("get_sprite");
    c.AddMethod<&Self::set_sprite>("set_sprite");
    c.AddMethod<&Self::get_overrideSprite>("get_overrideSprite");
    c.AddMethod<&Self::set_overrideSprite>("set_overrideSprite");
    c.AddMethod<&Self::get_activeSprite>("get_activeSprite");
    c.AddMethod<&Self::get_type>("get_type");
    c.AddMethod<&Self::set_type>("set_type");
    c.AddMethod<&Self::get_preserveAspect>("get_preserveAspect");
    c.AddMethod<&Self::set_preserveAspect>("set_preserveAspect");
    c.AddMethod<&Self::get_fillCenter>("get_fillCenter");
    c.AddMethod<&Self::set_fillCenter>("set_fillCenter");
    c.AddMethod<&Self::get_fillMethod>("get_fillMethod");
    c.AddMethod<&Self::set_fillMethod>("set_fillMethod");
    c.AddMethod<&Self::get_fillAmount>("get_fillAmount");
    c.AddMethod<&Self::set_fillAmount>("set_fillAmount");
    c.AddMethod<&Self::get_fillClockwise>("get_fillClockwise");
    c.AddMethod<&Self::set_fillClockwise>("set_fillClockwise");
    c.AddMethod<&Self::get_fillOrigin>("get_fillOrigin");
    c.AddMethod<&Self::set_fillOrigin>("set_fillOrigin");
    c.AddMethod<&Self::get_alphaHitTestMinimumThreshold>("get_alphaHitTestMinimumThreshold");
    c.AddMethod<&Self::set_alphaHitTestMinimumThreshold>("set_alphaHitTestMinimumThreshold");
    // Getter and setter share this factory, so both carry the same message.
    const auto obsolete = []() -> scriptrt::ManagedObject*
    { return scriptrt::ObsoleteAttribute::New(kImageEventAlphaThresholdObsolete); };
    c.AddMethod<&Self::get_eventAlphaThreshold>("get_eventAlphaThreshold")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), obsolete});
    c.AddMethod<&Self::set_eventAlphaThreshold>("set_eventAlphaThreshold")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), obsolete});
    c.AddMethod<&Self::get_hasBorder>("get_hasBorder");
    c.AddMethod<&Self::get_pixelsPerUnit>("get_pixelsPerUnit");
    c.AddMethod<&Self::get_defaultAlphaSplitMaterial>("get_defaultAlphaSplitMaterial");
    c.AddMethod<&Self::get_material>("get_material", kVirtual);
    c.AddMethod<&Self::get_mainTexture>("get_mainTexture", kVirtual);
    c.AddMethod<&Self::UpdateMaterial>("UpdateMaterial", kVirtual);
    c.AddMethod<&Self::SnapToNativeSize>("SnapToNativeSize", kVirtual);
    // OnPopulateMesh is overloaded, and the cast picks the version that takes a VertexHelper; a
    // bare member pointer would be ambiguous.
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh", kVirtual);
    AddLayoutSourceMembers<Self>(c);
    c.AddMethod<&Self::OnBeforeSerialize>("OnBeforeSerialize", kVirtual);
    c.AddMethod<&Self::OnAfterDeserialize>("OnAfterDeserialize", kVirtual);
    c.AddMethod<&Self::ComputeDrawingRect>("ComputeDrawingRect");
    c.AddMethod<&Self::BuildSimpleMesh>("BuildSimpleMesh");
    c.AddMethod<&Self::BuildSlicedMesh>("BuildSlicedMesh");
    c.AddMethod<&Self::BuildTiledMesh>("BuildTiledMesh");
    c.AddMethod<&Self::AddQuadFromCorners>("AddQuadFromCorners");
    c.AddMethod<&Self::AddQuadFromArrays>("AddQuadFromArrays");
    c.AddMethod<&Self::FitBordersToRect>("FitBordersToRect");
    c.AddMethod<&Self::BuildFilledMesh>("BuildFilledMesh");
    c.AddMethod<&Self::CutRadially>("CutRadially");
    c.AddMethod<&Self::CutCornerRadially>("CutCornerRadially");
    // Registered under the shared constant and not a literal, since code that holds just the
    // filter interface finds the method by that name.
    c.AddMethod<&Self::AcceptsRaycastAt>(kRaycastFilterMember, kVirtual);
    c.AddMethod<&Self::MapToSpriteSpace>("MapToSpriteSpace");
}
} // namespace VantoEngine::UI

// The numbers are what a saved m_Type holds, so renumbering would change the type of existing
// images. New values belong at the end.
SCRIPTRT_ENUM(VantoEngine::UI::ImageType, ImageType, VantoEngine::UI::kUIAssembly, "", "ImageType")
{
    c.EnumValue("Simple", 0);
    c.EnumValue("Sliced", 1);
    c.EnumValue("Tiled", 2);
    c.EnumValue("Filled", 3);
}

// Saved in m_FillMethod, so these numbers have to stay put as well. The first two are the linear
// methods that OnAfterDeserialize limits to two origins.
SCRIPTRT_ENUM(VantoEngine::UI::FillMethod, FillMethod, VantoEngine::UI::kUIAssembly, "", "FillMethod")
{
    c.EnumValue("Horizontal", 0);
    c.EnumValue("Vertical", 1);
    c.EnumValue("Radial90", 2);
    c.EnumValue("Radial180", 3);
    c.EnumValue("Radial360", 4);
}
