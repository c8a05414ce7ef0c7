#pragma once

// The text kind of the screen-space GUI elements: its transform position is a normalised screen position
// and the cameras with a GUI layer draw its string over their image, through the text mesh cache, either
// pixel-exact (the default, offset in pixels) or scaled in normalised viewport space, with its own material
// or its font's.

#include <cstdint>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Core/Containers/LabelledString.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Serialize/PPtr.h"

class Material;

namespace TextRendering
{
class Font;
class TextMeshGenerator;

class GUIText final : public GUIElement
{
public:
    explicit GUIText(MemLabelIdentifier label);
    ~GUIText() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "GUIText"; }
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    void RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context) override;
    // In full-screen pixels, whatever part of the screen the camera covers.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    struct FontAndMaterial
    {
        Font* font = nullptr;
        Material* material = nullptr;
    };
    // The font set and the material set, else the font's default material; what is still missing comes from
    // the built-in "Arial.ttf". Both none (and a log message) when the built-in font or its material cannot
    // be had.
    FontAndMaterial GetFontAndMaterial();
    Material* GetMaterial() { return GetFontAndMaterial().material; }
    // Stores the material's instance identifier, 0 for none.
    void SetMaterial(Material* material);

    const LabelledString& GetText() const { return m_Text; }
    void SetText(const char* text, size_t length) { m_Text.Assign(text, length); }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int32_t style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    int32_t GetFontInstanceID() const { return m_Font.GetInstanceID(); }
    void SetFont(int32_t fontInstanceID) { m_Font = PPtr<Font>(fontInstanceID); }
    int32_t GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }

private:
    // The cache's entry for the text with the element's settings; null without a text mesh.
    TextMeshGenerator* GetTextMesh(Font& font);
    // Where the entry is anchored in the layout's block (0, 0, -width, 2 × height).
    static Vector2f GetBlockOrigin(const TextMeshGenerator& entry);

    LabelledString m_Text;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_PixelCorrect = true;
    bool m_RichText = true;
    Vector2f m_PixelOffset;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
};
} // namespace TextRendering
