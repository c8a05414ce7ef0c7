/*
 * Turns a string and its font record into glyph quads and keeps them current as either changes.
 * Setters compare, store and mark dirty; a later rebuild pass calls UpdateGeometry and
 * OnPopulateMesh, which builds the settings, runs the draw generator and copies its vertices out
 * in UI units. Measuring for layout uses the same settings but a generator of its own, so it does
 * not disturb the drawn result. Font texture notices arrive through the tracker, and a flag held
 * during populate keeps the text from discarding the result it is producing. The font record must
 * exist before nearly any other call.
 */
#include "UILibrary/Graphics/Text.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Graphics/FontUpdateTracker.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/Layout/LayoutSourceMembers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Clears the text's suppress flag however its populate ends.
struct TextPopulateScope
{
    // Keeps a reference to the caller's flag, so the flag must outlive the scope.
    explicit TextPopulateScope(bool& flag) : flag(flag) { flag = true; }
    ~TextPopulateScope() { flag = false; }
    // A copy would clear the flag when it died, while the original scope was still running.
    TextPopulateScope(const TextPopulateScope&) = delete;
    TextPopulateScope& operator=(const TextPopulateScope&) = delete;
    bool& flag;
};

// A missing or destroyed font counts as not dynamic, so callers need no check of their own.
bool TextIsDynamicFont(Font* font)
{
    return IsAlive(font) && font->get_dynamic();
}
} // namespace

void Text::Construct()
{
    // The getters read through this record without a null check, so it is made before the base
    // constructor runs.
    m_FontData = FontData::CreateDefault();
    // Room for exactly one quad; OnPopulateMesh refills these four slots for each quad it hands
    // over.
    m_TempVerts = scriptrt::NewArray<UIVertex>(4);
    m_Text = scriptrt::StringNew("");
    m_DisableFontTextureRebuiltCallback = false;
    ClippableGraphic::Construct();
    set_usesLegacyMeshPath(false);
}

void Text::set_text(scriptrt::String* value)
{
    if (value == nullptr || value->Length() == 0)
    {
        // A stored null counts as empty too, so clearing an already empty text dirties nothing.
        if (m_Text == nullptr || m_Text->Length() == 0)
            return;
        m_Text = scriptrt::StringNew("");
        SetVerticesDirty();
        return;
    }
    // Compares the characters, not the pointers: another string object with the same content
    // changes nothing.
    if (m_Text != nullptr && scriptrt::StringEquals(m_Text, value))
        return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::set_font(Font* value)
{
    // This is the engine's equality, under which a destroyed object equals null, not a plain
    // pointer comparison.
    if (Object::op_Equality(m_FontData->get_font(), value))
        return;
    // Untracking runs while the text still reports its old font, and tracking after the store
    // files it under the new one. Swapping the order would leave the text listed under a font it
    // no longer uses.
    FontUpdateTracker::UntrackText(this);
    m_FontData->set_font(value);
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

// The caller reads the current value through its getter and passes the matching FontData setter as
// a member pointer, so the compare, store and dirty sequence exists once for the setters below.
template <class T, class Store> void Text::SetFontDataValue(T current, T value, Store store, bool layout)
{
    if (current == value)
        return;
    (m_FontData->*store)(value);
    SetVerticesDirty();
    if (layout)
        SetLayoutDirty();
}

void Text::set_fontSize(int32_t value)
{
    SetFontDataValue(get_fontSize(), value, &FontData::set_fontSize, true);
}
void Text::set_fontStyle(FontStyle value)
{
    SetFontDataValue(get_fontStyle(), value, &FontData::set_fontStyle, true);
}
void Text::set_bestFit(bool value)
{
    SetFontDataValue(get_bestFit(), value, &FontData::set_bestFit, true);
}
void Text::set_minSize(int32_t value)
{
    SetFontDataValue(get_minSize(), value, &FontData::set_minSize, true);
}
void Text::set_maxSize(int32_t value)
{
    SetFontDataValue(get_maxSize(), value, &FontData::set_maxSize, true);
}
void Text::set_alignment(TextAnchor value)
{
    SetFontDataValue(get_alignment(), value, &FontData::set_alignment, true);
}
void Text::set_alignByGeometry(bool value)
{
    SetFontDataValue(get_alignByGeometry(), value, &FontData::set_alignByGeometry, false);
}
void Text::set_richText(bool value)
{
    SetFontDataValue(get_richText(), value, &FontData::set_richText, true);
}
void Text::set_horizontalOverflow(int32_t value)
{
    SetFontDataValue(get_horizontalOverflow(), value, &FontData::set_horizontalOverflow, true);
}
void Text::set_verticalOverflow(int32_t value)
{
    SetFontDataValue(get_verticalOverflow(), value, &FontData::set_verticalOverflow, true);
}
void Text::set_lineSpacing(float value)
{
    SetFontDataValue(get_lineSpacing(), value, &FontData::set_lineSpacing, true);
}

TextGenerator* Text::get_cachedTextGenerator()
{
    if (m_TextCache == nullptr)
    {
        // The length counts just for this first request: a longer string set later keeps the same
        // generator.
        const int32_t length = m_Text != nullptr ? m_Text->Length() : 0;
        m_TextCache = length != 0 ? TextGenerator::New(length) : TextGenerator::New();
    }
    return m_TextCache;
}

TextGenerator* Text::get_cachedTextGeneratorForLayout()
{
    // Kept apart from the draw generator, because measuring uses other extents and would replace
    // the result that drawing relies on.
    if (m_TextCacheForLayout == nullptr)
        m_TextCacheForLayout = TextGenerator::New();
    return m_TextCacheForLayout;
}

float Text::get_pixelsPerUnit()
{
    Canvas* canvas = get_canvas();
    if (!IsAlive(canvas))
        return 1.0f;
    Font* font = get_font();
    // A dynamic font can supply glyphs at the scaled size, so the canvas scale applies; a fixed
    // one has a single size and is scaled by the ratio below.
    if (!IsAlive(font) || font->get_dynamic())
        return canvas->get_scaleFactor();
    const int32_t requested = m_FontData->get_fontSize();
    const int32_t own = font->get_fontSize();
    // Guards the division below and keeps a zero or negative size from giving a zero or negative
    // scale.
    if (requested <= 0 || own <= 0)
        return 1.0f;
    // A font made at 32 and requested at 16 gives 2: two generator pixels for one UI unit.
    return static_cast<float>(own) / static_cast<float>(requested);
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
{
    TextGenerationSettings settings{};
    Font* font = m_FontData->get_font();
    const bool dynamic = TextIsDynamicFont(font);
    settings.font = font;
    settings.color = get_color();
    // A fixed-size font is asked for no size at all; the requested size reaches the generator
    // through scaleFactor instead. The best-fit bounds below follow the same rule.
    settings.fontSize = dynamic ? m_FontData->get_fontSize() : 0;
    settings.lineSpacing = m_FontData->get_lineSpacing();
    settings.richText = m_FontData->get_richText();
    settings.scaleFactor = get_pixelsPerUnit();
    settings.fontStyle = m_FontData->get_fontStyle();
    settings.textAnchor = m_FontData->get_alignment();
    settings.generationFlagA = m_FontData->get_alignByGeometry();
    settings.resizeTextForBestFit = m_FontData->get_bestFit();
    settings.resizeTextMinSize = dynamic ? m_FontData->get_minSize() : 0;
    settings.resizeTextMaxSize = dynamic ? m_FontData->get_maxSize() : 0;
    settings.updateBounds = false;
    settings.verticalOverflow = m_FontData->get_verticalOverflow();
    settings.horizontalOverflow = m_FontData->get_horizontalOverflow();
    // Drawing passes the rectangle's size; the preferred sizes pass 0 for a side they leave open.
    settings.generationExtents = extents;
    settings.pivot = get_rectTransform()->get_pivot();
    settings.generationFlagB = false;
    return settings;
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
{
    switch (anchor)
    {
    case TextAnchor::UpperLeft:
        return Vector2{0.0f, 1.0f};
    case TextAnchor::UpperCenter:
        return Vector2{0.5f, 1.0f};
    case TextAnchor::UpperRight:
        return Vector2{1.0f, 1.0f};
    case TextAnchor::MiddleLeft:
        return Vector2{0.0f, 0.5f};
    case TextAnchor::MiddleCenter:
        return Vector2{0.5f, 0.5f};
    case TextAnchor::MiddleRight:
        return Vector2{1.0f, 0.5f};
    case TextAnchor::LowerLeft:
        return Vector2{0.0f, 0.0f};
    case TextAnchor::LowerCenter:
        return Vector2{0.5f, 0.0f};
    case TextAnchor::LowerRight:
        return Vector2{1.0f, 0.0f};
    }
    // Reached by a value cast from an integer outside the nine anchors, such as 9 or -1.
    return Vector2{0.0f, 0.0f};
}

void Text::FontTextureChanged()
{
    // The managed object can outlive its engine object, so a late notice may still arrive here.
    if (!IsAlive(this))
        return;
    // Generating can itself rebuild the font texture; obeying that notice would invalidate the
    // result OnPopulateMesh is about to read.
    if (m_DisableFontTextureRebuiltCallback)
        return;
    // Comes before the activity check, so that an inactive text also drops glyph coordinates that
    // point into the old texture.
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    // Marking dirty here would ask for a rebuild while one is running, so the geometry is replaced
    // directly.
    if (CanvasRebuildRegistry::IsRunningGraphicPass() || CanvasRebuildRegistry::IsRunningLayoutPass())
        UpdateGeometry();
    else
        SetAllDirty();
}

void Text::AssignDefaultFont()
{
    set_font(Resources::GetBuiltinResource<Font>(scriptrt::StringNew(kTextDefaultFontResource)));
}

Texture* Text::get_mainTexture()
{
    // Each link may be missing or destroyed, and a break anywhere in the chain falls through to
    // the text's own material.
    if (Font* font = get_font(); IsAlive(font))
        if (Material* material = font->get_material(); IsAlive(material))
            if (Texture* texture = material->get_mainTexture(); IsAlive(texture))
                return texture;
    // A live own material has the last word, even when its main texture is null.
    if (IsAlive(m_Material))
        return m_Material->get_mainTexture();
    return ClippableGraphic::get_mainTexture();
}

void Text::UpdateGeometry()
{
    if (IsAlive(get_font()))
        ClippableGraphic::UpdateGeometry();
}

void Text::OnPopulateMesh(VertexHelper* helper)
{
    if (!IsAlive(get_font()))
        return;
    // Lives to the end of the method, so the early return for an empty list lowers the flag as
    // well.
    const TextPopulateScope populating(m_DisableFontTextureRebuiltCallback);
    const Rect rect = get_rectTransform()->get_rect();
    const TextGenerationSettings settings = GetGenerationSettings(Vector2{rect.m_Width, rect.m_Height});
    TextGenerator* generator = get_cachedTextGenerator();
    generator->PopulateWithErrors(get_text(), settings, get_gameObject());
    scriptrt::List<UIVertex>* verts = generator->get_verts();
    // Cleared after the font check, so a text without a font leaves the helper untouched, and
    // before the empty check, so an empty result removes the old quads.
    helper->Clear();
    // An empty list has no first vertex to align by: nothing to draw.
    if (verts->Count() == 0)
        return;
    const float unitsPerPixel = 1.0f / get_pixelsPerUnit();
    // With fewer than four vertices this is negative, and the loop below does not run.
    const int32_t vertCount = verts->Count() - 4;
    const Vector2 first{(*verts)[0].position.x * unitsPerPixel, (*verts)[0].position.y * unitsPerPixel};
    // Just the first vertex is aligned; its shift is added to the others, so glyph shapes and
    // spacing stay as generated.
    const Vector2 snapped = PixelAlignPoint(first);
    const Vector2 offset{snapped.x - first.x, snapped.y - first.y};
    const bool shift = offset.x != 0.0f || offset.y != 0.0f;
    for (int32_t i = 0; i < vertCount; ++i)
    {
        // The vertex's place in its quad, i modulo 4: vertex 6 goes to slot 2.
        const int32_t slot = i & 3;
        UIVertex& vertex = (*m_TempVerts)[static_cast<size_t>(slot)];
        vertex = (*verts)[i];
        vertex.position.x *= unitsPerPixel;
        vertex.position.y *= unitsPerPixel;
        vertex.position.z *= unitsPerPixel;
        if (shift)
        {
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
        }
        // A quad is handed over once its fourth corner is in. From 10 vertices the loop sees 6: 0
        // to 3 make a quad, while 4 and 5 fill two slots and go no further.
        if (slot == 3)
            helper->AddQuad(m_TempVerts);
    }
}

void Text::OnEnable()
{
    ClippableGraphic::OnEnable();
    // While disabled the text is normally untracked and misses texture notices, so an earlier
    // result may hold outdated glyph coordinates.
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisable()
{
    FontUpdateTracker::UntrackText(this);
    ClippableGraphic::OnDisable();
}

void Text::OnDestroy()
{
    ClippableGraphic::OnDestroy();
    FontUpdateTracker::UntrackText(this);
}

float Text::get_preferredWidth()
{
    // Zero extents, since the width is asked for without wrapping.
    const TextGenerationSettings settings = GetGenerationSettings(Vector2{0.0f, 0.0f});
    // Back from generator pixels to UI units: a width of 80 at 2 pixels per unit is 40.
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
}

float Text::get_preferredHeight()
{
    // The height depends on where lines break, so the width is the current one; the height itself
    // is left at 0.
    const TextGenerationSettings settings = GetGenerationSettings(Vector2{GetPixelAlignedRect().m_Width, 0.0f});
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
}

SCRIPTRT_CLASS(Text, kUIAssembly, kUINamespace, "Text", ClippableGraphic)
{
    using Self = Text;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Text"), 10); });
    // The font record and the string are the two serialized fields; the generators, the flag and
    // the quad buffer below are runtime state.
    MarkSerialized(c.AddField("m_FontData", &Self::m_FontData, kFieldPrivate));
    MarkSerialized(c.AddField("m_Text", &Self::m_Text, kFieldPrivate));
    c.AddField("m_TextCache", &Self::m_TextCache, kState);
    c.AddField("m_TextCacheForLayout", &Self::m_TextCacheForLayout, kState);
    c.AddField("m_DisableFontTextureRebuiltCallback", &Self::m_DisableFontTextureRebuiltCallback, kState);
    c.AddField("m_TempVerts", &Self::m_TempVerts, kState);

    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_text>("get_text", kVirtual);
    c.AddMethod<&Self::set_text>("set_text", kVirtual);
    AddFontDataAccessors<Self>(c);
    c.AddMethod<&Self::get_cachedTextGenerator>("get_cachedTextGenerator");
    c.AddMethod<&Self::get_cachedTextGeneratorForLayout>("get_cachedTextGeneratorForLayout");
    c.AddMethod<&Self::get_pixelsPerUnit>("get_pixelsPerUnit");
    c.AddMethod<&Self::GetGenerationSettings>("GetGenerationSettings");
    c.AddMethod<&Self::GetTextAnchorPivot>("GetTextAnchorPivot");
    c.AddMethod<&Self::FontTextureChanged>("FontTextureChanged");
    c.AddMethod<&Self::AssignDefaultFont>("AssignDefaultFont");
    c.AddMethod<&Self::get_mainTexture>("get_mainTexture", kVirtual);
    c.AddMethod<&Self::UpdateGeometry>("UpdateGeometry", kVirtual);
    // The cast picks one overload, because the using declaration in the class brings in the base's
    // others under the same name.
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh", kVirtual);
    AddLayoutSourceMembers<Self>(c);
}
} // namespace VantoEngine::UI
