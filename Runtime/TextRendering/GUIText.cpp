/*
 * Turns a string and its layout settings into a cached text mesh, draws it over a camera's image
 * and reports the pixel rectangle it fills. Drawing and measuring take the same path: pick the
 * font and material, fetch the mesh, find the block's origin for the anchor, then read the
 * transform. Each does its own placement arithmetic, the first with the camera's size and the
 * second with the screen's, so a change to rounding, offset or scale belongs in both. The meshes
 * stay in the shared cache, and the built-in font's identifier is remembered for the whole file.
 */
#include "Runtime/TextRendering/GUIText.h"

#include <cmath>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/ScopedDontDestroyNow.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextLayout.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace TextRendering
{
namespace
{
constexpr int kGUITextVersion = 3;
// Normalised viewport units per layout unit of a font of pixel scale 1, unscaled.
constexpr float kGUITextViewportScale = 0.05f;

// The built-in font as the GUI texts found it; looked up again while it does not resolve.
int32_t s_GUITextDefaultFont = 0;

Material* ResolveGUITextMaterial(const PPtr<Material>& reference)
{
    Object* object = ResolvePPtr(reference.GetInstanceID());
    // The type check comes before the cast, so an identifier that names an object of another type
    // counts as no material.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(object) : nullptr;
}

// Null, with the message, when the built-in font or (on the lookup that finds the font) its material is
// missing.
Font* GUITextDefaultFont()
{
    // An identifier is kept instead of a pointer, so a font that no longer resolves is looked up
    // afresh. This early return does not check the material, so callers must expect a font without
    // one.
    if (Font* remembered = ResolveFont(PPtr<Font>(s_GUITextDefaultFont)))
        return remembered;
    Font* font = GetBuiltinFont();
    if (font == nullptr)
    {
        LogString("Couldn't load default font!");
        return nullptr;
    }
    // Stored before the material check: if the material is missing, this call returns null, but
    // the next one finds the remembered font and returns it without a message.
    s_GUITextDefaultFont = font->GetInstanceID();
    if (ResolveGUITextMaterial(font->GetDefaultMaterial()) == nullptr)
    {
        LogString("Couldn't load default font material!");
        return nullptr;
    }
    return font;
}

// Without a game object or transform the text sits at (0, 0, 0) with a scale of one. The scale is
// optional; the callers ignore z.
Vector3f GUITextPosition(const GUIText& text, Vector3f* lossyScale)
{
    const GameObject* gameObject = text.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (lossyScale != nullptr)
        *lossyScale = transform != nullptr ? transform->GetLossyScale() : Vector3f::one;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}
} // namespace

GUIText::GUIText(MemLabelIdentifier label) : GUIElement(label), m_Text(label) {}

GUIText::~GUIText() = default;

const TypeRecord* GUIText::GetType() const
{
    return &TypeOf::GUIText;
}

// Text, font, material, font size, style, colour and rich text are left as they are; on a new
// element those come from the member initialisers.
void GUIText::Reset()
{
    GUIElement::Reset();
    m_Alignment = 0;
    m_Anchor = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelCorrect = true;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

// The order of the calls is the stored layout, with the anchor ahead of the alignment although the
// class declares them the other way round. Moving, adding or removing a call changes the format.
template <class TransferFunction> void GUIText::Transfer(TransferFunction& transfer)
{
    GUIElement::Transfer(transfer);
    transfer.SetVersion(kGUITextVersion);
    EngineString text(m_Text.CStr(), m_Text.Size());
    transfer.TransferString(text, "m_Text");
    // The string's length varies, so the stream is realigned before the fixed-size fields.
    transfer.Align();
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Text.Assign(text.data(), text.size());
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}

VANTO_IMPLEMENT_TRANSFERS(GUIText);

GUIText::FontAndMaterial GUIText::GetFontAndMaterial()
{
    FontAndMaterial found{ResolveFont(m_Font), ResolveGUITextMaterial(m_Material)};
    if (found.font != nullptr && found.material == nullptr)
        found.material = ResolveGUITextMaterial(found.font->GetDefaultMaterial());
    if (found.font != nullptr && found.material != nullptr)
        return found;
    Font* fallback = GUITextDefaultFont();
    // The result is then empty even if the element's own font or material did resolve.
    if (fallback == nullptr)
        return {};
    if (found.font == nullptr)
        found.font = fallback;
    // This can still leave the material null, when the built-in font was remembered without a
    // usable one, so drawing checks both pointers.
    if (found.material == nullptr)
        found.material = ResolveGUITextMaterial(fallback->GetDefaultMaterial());
    return found;
}

void GUIText::SetMaterial(Material* material)
{
    m_Material = PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0);
}

TextMeshGenerator* GUIText::GetTextMesh(Font& font)
{
    // A new field that affects the mesh must be added here, or changing it would not reach the
    // cache lookup.
    const TextMeshSettings settings{.anchor = m_Anchor,
                                    .alignment = m_Alignment,
                                    .richText = m_RichText,
                                    .pixelRounding = m_PixelCorrect,
                                    .color = m_Color,
                                    .fontSize = m_FontSize,
                                    .tabSize = m_TabSize,
                                    .lineSpacing = m_LineSpacing,
                                    .fontStyle = m_FontStyle};
    TextMeshGenerator* entry = TextMeshGenerator::GetForUTF8(m_Text.CStr(), m_Text.Size(), &font.GetImpl(), settings);
    // A mesh without indices has nothing to draw, so it is reported like a missing one and callers
    // need a single null check.
    if (entry == nullptr || entry->GetMesh() == nullptr || entry->GetMesh()->GetIndexBuffer().empty())
        return nullptr;
    return entry;
}

// The result counts y up. For a 30 by 20 text an upper left anchor yields (0, 0) and a lower right
// one (-30, 20).
Vector2f GUIText::GetBlockOrigin(const TextMeshGenerator& entry)
{
    const Rectf& extents = entry.GetExtents();
    return GetGUITextOrigin(entry, Rectf(0.0f, 0.0f, -extents.width, 2.0f * extents.height));
}

void GUIText::RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context)
{
    // Leaves before the font lookup, so an empty label does not log a missing built-in font.
    if (m_Text.Empty())
        return;
    const FontAndMaterial drawn = GetFontAndMaterial();
    if (drawn.font == nullptr || drawn.material == nullptr)
        return;
    const TextMeshGenerator* entry = nullptr;
    {
        // Laying the text out may run scripts (a font's texture-rebuilt listeners): the material is drawn with
        // afterwards.
        const ScopedDontDestroyNow materialInUse(*drawn.material);
        entry = GetTextMesh(*drawn.font);
    }
    if (entry == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    // Must stand before the first matrix change: it puts the saved matrices back when the function
    // ends.
    const DeviceMatricesState saved(device);
    const float w = entry->GetExtents().width;
    Vector2f origin = GetBlockOrigin(*entry);
    // The origin is the block's left edge, while a centred mesh is placed by its middle and a
    // right-aligned one by its right edge. For a width of 15 the centred shift is 8 when
    // pixel-exact and 7.5 otherwise.
    if (m_Alignment == kTextAlignCenter)
        origin.x += m_PixelCorrect ? std::floor(w * 0.5f + 0.5f) : w * 0.5f;
    else if (m_Alignment == kTextAlignRight)
        origin.x += w;

    Vector3f scale;
    const Vector3f p = GUITextPosition(*this, &scale);
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        SetupPixelMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), device, false);
        // The offset is added before rounding to the nearest pixel: 0.5 of a 1024 wide camera with
        // an offset of 10.4 gives floor(522.9) = 522.
        const Vector3f t(std::floor(p.x * cameraRect.width + m_PixelOffset.x + 0.5f),
                         std::floor(p.y * cameraRect.height + m_PixelOffset.y + 0.5f), 0.0f);
        // Applied to a point in reverse order: shift by the origin, flip y, then move to the
        // pixel. Layout y runs down and the origin's y up, hence the minus sign; (x, y) lands at
        // (t.x + origin.x + x, t.y + origin.y - y).
        view.SetTranslate(t);
        view.Scale(Vector3f(1.0f, -1.0f, 1.0f));
        view.Translate(Vector3f(origin.x, -origin.y, 0.0f));
    }
    else
    {
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        // The camera's pixel size and the pixel offset play no part here. With pixel scale 2 and
        // transform scale 1 a layout unit is 0.1 of the viewport on both axes, and the negative sy
        // does the flip.
        const float k = drawn.font->GetImpl().m_PixelScale;
        const float sx = scale.x * k * kGUITextViewportScale;
        const float sy = scale.y * k * -kGUITextViewportScale;
        view.SetTranslate(Vector3f(p.x + origin.x * sx, p.y - origin.y * sy, 0.0f));
        view.Scale(Vector3f(sx, sy, 1.0f));
    }
    // Setting the view also makes the world matrix the identity.
    device.SetViewMatrix(view);
    DrawTextMeshNow(*entry, *drawn.material, context);
}

Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.Empty())
        return Rectf();
    // Measuring needs no material, so a font found without one still gives a rectangle.
    Font* font = GetFontAndMaterial().font;
    const TextMeshGenerator* entry = font != nullptr ? GetTextMesh(*font) : nullptr;
    if (entry == nullptr)
        return Rectf();
    const float w = entry->GetExtents().width;
    const float h = entry->GetExtents().height;
    const Vector2f origin = GetBlockOrigin(*entry);
    const ScreenManager* screen = GetScreenManagerPtr();
    const float screenWidth = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
    const float screenHeight = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
    Vector3f scale;
    const Vector3f p = GUITextPosition(*this, &scale);

    float x, y0, width, height;
    if (m_PixelCorrect)
    {
        // Same rounding as the drawing, but without its alignment shift, since the rectangle is
        // the block itself.
        x = origin.x + std::floor(screenWidth * p.x + m_PixelOffset.x + 0.5f);
        y0 = origin.y + std::floor(screenHeight * p.y + m_PixelOffset.y + 0.5f);
        width = w;
        height = -h;
    }
    else
    {
        const float k = font->GetImpl().m_PixelScale;
        const float sx = scale.x * k * kGUITextViewportScale;
        const float sy = scale.y * k * -kGUITextViewportScale;
        x = (origin.x * sx + p.x) * screenWidth;
        width = w * sx * screenWidth;
        y0 = (p.y - origin.y * sy) * screenHeight;
        height = h * sy * screenHeight;
    }
    // The text normally hangs down from y0, which gives a negative height; the rectangle is then
    // turned to start at its lower edge. With y0 384 and height -20 it becomes y 364, height 20.
    return height < 0.0f ? Rectf(x, y0 + height, width, -height) : Rectf(x, y0, width, height);
}

VANTO_REGISTER_CLASS(GUIText, GUIText);
} // namespace TextRendering
