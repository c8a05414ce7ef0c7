#pragma once

// VantoEngine.UI.Text: the library's text graphic. How it looks is one FontData record; the engine's
// text generator lays the string out in generator pixels and the text copies the glyph quads into the
// vertex helper in UI units (divided by pixelsPerUnit), shifted together so that the first vertex lands
// on a pixel. It draws with its font's glyph texture, answers the layout's preferred sizes through a
// second generator, and is kept under its font in FontUpdateTracker, which redraws it when the engine
// rebuilds that font's texture. Without a font nothing is drawn. Main thread only.
//
// The generator's last four vertices are never drawn, and a trailing partial quad is dropped: a list of
// 4 vertices draws nothing, one of 10 draws one quad.

#include <cstdint>

#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UILibrary/Graphics/FontData.h"
#include "UILibrary/Masking/ClippableGraphic.h"

namespace VantoEngine::UI
{
// The built-in font resource a new text gets from AssignDefaultFont.
inline constexpr const char* kTextDefaultFontResource = "Arial.ttf";

class Text : public ClippableGraphic
{
    SCRIPTRT_MANAGED_CLASS(Text)
public:
    // The managed constructor: default font data, the quad buffer and the empty string, then the
    // clippable graphic's, then the vertex-helper mesh path.
    void Construct();

    // Null and the empty string both store "" and dirty only the vertices; a new string also the layout.
    virtual scriptrt::String* get_text() { return m_Text; }
    virtual void set_text(scriptrt::String* value);
    Font* get_font() { return m_FontData->get_font(); }
    // Moves the text to the new font's set in the tracker, then dirties everything.
    void set_font(Font* value);
    // A new value dirties vertices and layout, except alignByGeometry, which dirties vertices only.
    int32_t get_fontSize() { return m_FontData->get_fontSize(); }
    void set_fontSize(int32_t value);
    FontStyle get_fontStyle() { return m_FontData->get_fontStyle(); }
    void set_fontStyle(FontStyle value);
    bool get_bestFit() { return m_FontData->get_bestFit(); }
    void set_bestFit(bool value);
    int32_t get_minSize() { return m_FontData->get_minSize(); }
    void set_minSize(int32_t value);
    int32_t get_maxSize() { return m_FontData->get_maxSize(); }
    void set_maxSize(int32_t value);
    TextAnchor get_alignment() { return m_FontData->get_alignment(); }
    void set_alignment(TextAnchor value);
    bool get_alignByGeometry() { return m_FontData->get_alignByGeometry(); }
    void set_alignByGeometry(bool value);
    bool get_richText() { return m_FontData->get_richText(); }
    void set_richText(bool value);
    int32_t get_horizontalOverflow() { return m_FontData->get_horizontalOverflow(); }
    void set_horizontalOverflow(int32_t value);
    int32_t get_verticalOverflow() { return m_FontData->get_verticalOverflow(); }
    void set_verticalOverflow(int32_t value);
    float get_lineSpacing() { return m_FontData->get_lineSpacing(); }
    void set_lineSpacing(float value);

    // Made on first request, sized for the text (the default capacity while it is empty).
    TextGenerator* get_cachedTextGenerator();
    TextGenerator* get_cachedTextGeneratorForLayout();
    // Generator pixels per UI unit: 1 without a canvas; the canvas's scale factor for a dynamic font or
    // none; a fixed-size font's own size over the requested size (1 when either is below 1).
    float get_pixelsPerUnit();
    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    // The pivot of an anchor, upper left (0, 1) to lower right (1, 0); (0, 0) for any other value.
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    // The tracker's call after the font's texture was rebuilt: the draw generator is invalidated; an
    // active text is redrawn at once inside a rebuild pass, else marked dirty. Ignored while the text
    // populates itself or once its object is gone.
    void FontTextureChanged();
    // The engine's built-in default font, through set_font.
    void AssignDefaultFont();

    // The font material's main texture, else the own material's, else the graphic's.
    Texture* get_mainTexture() override;
    // Nothing without a font.
    void UpdateGeometry() override;
    void OnPopulateMesh(VertexHelper* helper) override;
    using Graphic::OnPopulateMesh;
    void OnEnable() override;
    void OnDisable() override;
    // A disabled text that a font change tracked leaves the tracker too, so no set keeps a dead text.
    void OnDestroy() override;

    // ILayoutSource.
    void ComputeHorizontalInput() {}
    void ComputeVerticalInput() {}
    float get_minWidth() { return 0.0f; }
    // The layout generator's unwrapped width of the text, in UI units.
    float get_preferredWidth();
    float get_flexibleWidth() { return -1.0f; }
    float get_minHeight() { return 0.0f; }
    // The layout generator's height of the text wrapped to the pixel-aligned width, in UI units.
    float get_preferredHeight();
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_priority() { return 0; }

    FontData* m_FontData = nullptr;
    scriptrt::String* m_Text = nullptr;
    TextGenerator* m_TextCache = nullptr;
    TextGenerator* m_TextCacheForLayout = nullptr;
    bool m_DisableFontTextureRebuiltCallback = false;
    scriptrt::TypedArray<UIVertex>* m_TempVerts = nullptr;

private:
    // Stores through `store` when `current` differs from `value`, then dirties the vertices and, with
    // `layout`, the layout.
    template <class T, class Store> void SetFontDataValue(T current, T value, Store store, bool layout);
};
} // namespace VantoEngine::UI
