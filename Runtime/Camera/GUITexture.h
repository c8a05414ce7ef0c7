#pragma once

#include <cstdint>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/PPtr.h"

class ShaderPropertySheet;

// A textured screen quad with nine-slice borders: its transform's position and lossy scale give the rectangle
// as fractions of the camera rectangle, the pixel inset offsets it. Drawn by cameras with a GUI layer.
class GUITexture final : public GUIElement
{
public:
    static const char* GetClassStringStatic() { return "GUITexture"; }

    explicit GUITexture(MemLabelIdentifier label);
    ~GUITexture() override;
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    void RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    const ColorRGBAf& GetColor() const { return m_Color; }
    // Rebuilds the property sheet.
    void SetColor(const ColorRGBAf& color);
    // Null for none and for a reference to anything but a texture.
    Texture* GetTexture() const;
    // Caches the texture's size and mip limit (the current global limit for none) and rebuilds the sheet.
    void SetTexture(Texture* texture);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int left, int right, int top, int bottom);
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }

    // The sheet holding "_MainTex" and its scale and offset; null before the first rebuild with a texture.
    const ShaderPropertySheet* GetPropertySheet() const { return m_PropertySheet; }

    // The class clean-up forgets the shared material and its shader.
    static void CleanupClass();

private:
    void BuildPropertySheet();

    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset;
    ShaderPropertySheet* m_PropertySheet = nullptr; // owned reference
    int32_t m_CachedWidth = 0;
    int32_t m_CachedHeight = 0;
    int32_t m_CachedMipLimit = 0;
    // The device texture the sheet binds: an asset loaded again under its identifier brings another one.
    TextureID m_SheetTextureID = 0;
};
