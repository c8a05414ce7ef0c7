#pragma once

// VantoEngine.UI.FontData: everything about how a text looks (font, size, style, best fit, alignment,
// overflow, line spacing), one serialisable record owned by one text. The plain constructor leaves every
// field zero; CreateDefault gives the values a new text starts with. The accessors only read and store:
// the text's own properties do the dirtying. Loading clamps the size and its best-fit bounds to 0..300.

#include <cstdint>

#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/FontStyle.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
// The largest size a loaded record keeps.
inline constexpr int32_t kFontDataMaxSize = 300;

class FontData final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FontData)
public:
    static FontData* New();
    // Size 14, best fit between 10 and 40, upper left, rich text on, line spacing 1, no font.
    static FontData* CreateDefault();

    Font* get_font() { return m_Font; }
    void set_font(Font* value) { m_Font = value; }
    int32_t get_fontSize() { return m_FontSize; }
    void set_fontSize(int32_t value) { m_FontSize = value; }
    FontStyle get_fontStyle() { return m_FontStyle; }
    void set_fontStyle(FontStyle value) { m_FontStyle = value; }
    bool get_bestFit() { return m_BestFit; }
    void set_bestFit(bool value) { m_BestFit = value; }
    int32_t get_minSize() { return m_MinSize; }
    void set_minSize(int32_t value) { m_MinSize = value; }
    int32_t get_maxSize() { return m_MaxSize; }
    void set_maxSize(int32_t value) { m_MaxSize = value; }
    TextAnchor get_alignment() { return m_Alignment; }
    void set_alignment(TextAnchor value) { m_Alignment = value; }
    bool get_alignByGeometry() { return m_AlignByGeometry; }
    void set_alignByGeometry(bool value) { m_AlignByGeometry = value; }
    bool get_richText() { return m_RichText; }
    void set_richText(bool value) { m_RichText = value; }
    int32_t get_horizontalOverflow() { return m_HorizontalOverflow; }
    void set_horizontalOverflow(int32_t value) { m_HorizontalOverflow = value; }
    int32_t get_verticalOverflow() { return m_VerticalOverflow; }
    void set_verticalOverflow(int32_t value) { m_VerticalOverflow = value; }
    float get_lineSpacing() { return m_LineSpacing; }
    void set_lineSpacing(float value) { m_LineSpacing = value; }

    // ISerializationCallbackReceiver.
    void OnBeforeSerialize() {}
    // The size into 0..300 first; the minimum into 0..size and the maximum into size..300 after it.
    void OnAfterDeserialize();

    Font* m_Font = nullptr;
    int32_t m_FontSize = 0;
    FontStyle m_FontStyle = FontStyle::Normal;
    bool m_BestFit = false;
    int32_t m_MinSize = 0;
    int32_t m_MaxSize = 0;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_AlignByGeometry = false;
    bool m_RichText = false;
    int32_t m_HorizontalOverflow = 0;
    int32_t m_VerticalOverflow = 0;
    float m_LineSpacing = 0.0f;
};

// Registers the accessors of the font data's fields, which the font data and the text both offer under
// these names (the text's setters dirty it).
template <class Self> void AddFontDataAccessors(scriptrt::ClassBuilder& c)
{
    c.AddMethod<&Self::get_font>("get_font");
    c.AddMethod<&Self::set_font>("set_font");
    c.AddMethod<&Self::get_fontSize>("get_fontSize");
    c.AddMethod<&Self::set_fontSize>("set_fontSize");
    c.AddMethod<&Self::get_fontStyle>("get_fontStyle");
    c.AddMethod<&Self::set_fontStyle>("set_fontStyle");
    c.AddMethod<&Self::get_bestFit>("get_bestFit");
    c.AddMethod<&Self::set_bestFit>("set_bestFit");
    c.AddMethod<&Self::get_minSize>("get_minSize");
    c.AddMethod<&Self::set_minSize>("set_minSize");
    c.AddMethod<&Self::get_maxSize>("get_maxSize");
    c.AddMethod<&Self::set_maxSize>("set_maxSize");
    c.AddMethod<&Self::get_alignment>("get_alignment");
    c.AddMethod<&Self::set_alignment>("set_alignment");
    c.AddMethod<&Self::get_alignByGeometry>("get_alignByGeometry");
    c.AddMethod<&Self::set_alignByGeometry>("set_alignByGeometry");
    c.AddMethod<&Self::get_richText>("get_richText");
    c.AddMethod<&Self::set_richText>("set_richText");
    c.AddMethod<&Self::get_horizontalOverflow>("get_horizontalOverflow");
    c.AddMethod<&Self::set_horizontalOverflow>("set_horizontalOverflow");
    c.AddMethod<&Self::get_verticalOverflow>("get_verticalOverflow");
    c.AddMethod<&Self::set_verticalOverflow>("set_verticalOverflow");
    c.AddMethod<&Self::get_lineSpacing>("get_lineSpacing");
    c.AddMethod<&Self::set_lineSpacing>("set_lineSpacing");
}
} // namespace VantoEngine::UI
