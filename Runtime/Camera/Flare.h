#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class Texture;

// One quad of a lens flare, placed on the line from the light's place on the screen (0) through the screen's
// centre (1).
struct FlareElement
{
    uint32_t m_ImageIndex = 0; // which image of the flare texture
    float m_Position = 0.0f;
    float m_Size = 10.0f;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_UseLightColor = true; // tinted by the light's colour
    bool m_Rotate = false;       // turned to follow the light round the screen's centre
    bool m_Zoom = false;         // grows with the flare's brightness
    bool m_Fade = true;          // dims with the flare's brightness and visibility

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// How the images of a flare texture are laid out: one large and four small, one large, two medium and eight
// small, or a square grid of (layout - 1) × (layout - 1) images.
enum FlareTextureLayout : int32_t
{
    kFlareLayoutLargeAndFourSmall = 0,
    kFlareLayoutLargeMediumAndSmall = 1,
    kFlareLayoutOneImage = 2,
};

// A lens flare asset: the texture whose images the elements draw, and the elements in drawing order.
class Flare final : public NamedObject
{
public:
    static const char* GetClassStringStatic() { return "Flare"; }

    explicit Flare(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;

    // Null when the texture does not resolve.
    Texture* GetTexture() const;
    void SetTexture(int32_t textureInstanceID) { m_FlareTexture = PPtr<Texture>(textureInstanceID); }
    int32_t GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int32_t layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }
    const dynamic_array<FlareElement>& GetElements() const { return m_Elements; }
    dynamic_array<FlareElement>& GetElements() { return m_Elements; }

    VANTO_DECLARE_TRANSFERS;

private:
    PPtr<Texture> m_FlareTexture;
    int32_t m_TextureLayout = kFlareLayoutLargeAndFourSmall;
    dynamic_array<FlareElement> m_Elements{kMemRenderer};
    bool m_UseFog = true;
};
