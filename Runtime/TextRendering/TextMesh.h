#pragma once

// The component that shows a string as geometry in the scene: it owns a private mesh, fills it from the
// text mesh cache scaled to world units (layout y down becomes local y up) and hands it to the mesh
// renderer on its game object, which draws it with the font's material. It rebuilds when loaded, when
// its text, font, font size, anchor or colour change, and when a font texture is rebuilt.

#include <cstdint>

#include "Runtime/Core/Containers/LabelledString.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class Mesh;

namespace TextRendering
{
class Font;

class TextMesh final : public Vanto::Component
{
public:
    explicit TextMesh(MemLabelIdentifier label);
    ~TextMesh() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "TextMesh"; }
    VANTO_DECLARE_TRANSFERS;

    void Reset() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    // The component's mesh goes with it.
    void CleanupBeforeDestroy() override;

    // Made on first use and kept through every rebuild.
    Mesh* GetMesh();
    // The font set, or the built-in "Arial.ttf" when none (or a dead one) is set.
    Font* GetFont() const;
    // Gives the mesh, and the font's material when the first slot has none, to the mesh renderer.
    void SetupMeshRenderer();
    // Lays the text out again into the mesh; leaves the mesh as it is without a font.
    void ApplyToMesh();

    const LabelledString& GetText() const { return m_Text; }
    int32_t GetFontInstanceID() const { return m_Font.GetInstanceID(); }
    int32_t GetFontSize() const { return m_FontSize; }
    int32_t GetAnchor() const { return m_Anchor; }
    ColorRGBA32 GetColor() const { return m_Color; }
    // Each stores the value and rebuilds, only when it differs from the stored one.
    void SetText(const char* text, size_t length);
    void SetFont(int32_t fontInstanceID);
    void SetFontSize(int32_t size);
    void SetAnchor(int32_t anchor);
    void SetColor(ColorRGBA32 color);

    // Taken at the next rebuild.
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    void SetCharacterSize(float size) { m_CharacterSize = size; }
    void SetOffsetZ(float z) { m_OffsetZ = z; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    void SetTabSize(float size) { m_TabSize = size; }
    void SetFontStyle(int32_t style) { m_FontStyle = style; }
    void SetRichText(bool richText) { m_RichText = richText; }
    int16_t GetAlignment() const { return m_Alignment; }
    float GetCharacterSize() const { return m_CharacterSize; }
    float GetOffsetZ() const { return m_OffsetZ; }
    float GetLineSpacing() const { return m_LineSpacing; }
    float GetTabSize() const { return m_TabSize; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    bool GetRichText() const { return m_RichText; }

    // Every loaded text mesh rebuilds (a font texture was rebuilt).
    static void RebuildAll();
    static void InitializeClass();

private:
    LabelledString m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0.0f;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_RichText = true;
    Mesh* m_Mesh = nullptr;
    int32_t m_MeshInstanceID = 0;
};
} // namespace TextRendering
