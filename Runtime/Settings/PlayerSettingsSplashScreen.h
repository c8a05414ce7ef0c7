/*
 * Holds the splash sequence's settings and the templates that stream them, so one field list
 * serves reading, writing and type tree generation. PlayerSettings keeps one
 * PlayerSettingsSplashScreen, whose Transfer runs field by field in the parent's node, while a
 * logo goes through SplashScreenLogo::Transfer as an array element. Out-of-range values are
 * handled in two places: negative aspects are zeroed in the fields during Transfer, a negative
 * overlay opacity only when it is queried.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/StoredForms.h"

// These are inline variables because their addresses serve as template arguments: one address
// across translation units makes ClassNamed<kTexture2DClassName> the same type everywhere. The
// text shows up in the type tree, as in PPtr<Texture2D>.
inline constexpr char kTexture2DClassName[] = "Texture2D";
inline constexpr char kSpriteClassName[] = "Sprite";
// Texture and sprite references name their classes only: the settings do not depend on the graphics code.
using Texture2DReference = ClassNamed<kTexture2DClassName>;
using SpriteReference = ClassNamed<kSpriteClassName>;

// One logo of the splash sequence; it stays for its duration, but at least 2 seconds.
struct SplashScreenLogo
{
    PPtr<SpriteReference> logo;
    // Kept as stored, with no minimum applied here: 0.5 reads back as 0.5.
    float duration = 2.0f;

    static const char* GetTypeString() { return "SplashScreenLogo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The start-up splash sequence's settings, stored inline among the player settings' fields.
class PlayerSettingsSplashScreen
{
public:
    using Logos = std::vector<SplashScreenLogo, stl_allocator<SplashScreenLogo, kMemManager>>;

    // Every field but the logo list back to its default.
    void Reset();

    bool GetShowVantoSplashScreen() const { return m_ShowVantoSplashScreen; }
    // Never below 0.
    float GetOverlayOpacity() const
    {
        // The field keeps its raw value and there is no upper limit: -0.3 gives 0, while 1.5 stays
        // 1.5.
        return m_SplashScreenOverlayOpacity < 0.0f ? 0.0f : m_SplashScreenOverlayOpacity;
    }
    // Returned unclamped, so a negative value assigned directly is visible until the next
    // Transfer.
    float GetBackgroundLandscapeAspect() const { return m_SplashScreenBackgroundLandscapeAspect; }
    float GetBackgroundPortraitAspect() const { return m_SplashScreenBackgroundPortraitAspect; }
    const Rectf& GetBackgroundLandscapeUvs() const { return m_SplashScreenBackgroundLandscapeUvs; }
    const Rectf& GetBackgroundPortraitUvs() const { return m_SplashScreenBackgroundPortraitUvs; }
    int32_t GetBackgroundLandscape() const { return m_SplashScreenBackgroundLandscape.GetInstanceID(); }
    int32_t GetBackgroundPortrait() const { return m_SplashScreenBackgroundPortrait.GetInstanceID(); }

    // The fields in their stored order, inline in the enclosing object's node.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    ColorRGBAf m_SplashScreenBackgroundColor{34.0f / 255.0f, 44.0f / 255.0f, 54.0f / 255.0f, 1.0f};
    bool m_ShowVantoSplashScreen = true;
    bool m_ShowVantoSplashLogo = true;
    float m_SplashScreenOverlayOpacity = 1.0f;
    int32_t m_SplashScreenAnimation = 1;
    int32_t m_SplashScreenLogoStyle = 1;
    int32_t m_SplashScreenDrawMode = 0;
    float m_SplashScreenBackgroundAnimationZoom = 1.0f;
    float m_SplashScreenLogoAnimationZoom = 1.0f;
    float m_SplashScreenBackgroundLandscapeAspect = 1.0f;
    float m_SplashScreenBackgroundPortraitAspect = 1.0f;
    Rectf m_SplashScreenBackgroundLandscapeUvs{0.0f, 0.0f, 1.0f, 1.0f};
    Rectf m_SplashScreenBackgroundPortraitUvs{0.0f, 0.0f, 1.0f, 1.0f};
    // Survives Reset, unlike the other fields.
    Logos m_SplashScreenLogos;
    PPtr<Texture2DReference> m_SplashScreenBackgroundLandscape;
    PPtr<Texture2DReference> m_SplashScreenBackgroundPortrait;
    PPtr<Texture2DReference> m_VirtualRealitySplashScreen;
};

template <class TransferFunction> void SplashScreenLogo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(logo, "logo");
    transfer.Transfer(duration, "duration");
    transfer.Align();
}

// The call order is the stored layout, and reading plain bytes back relies on it: reordering,
// inserting or dropping a call shifts whatever follows. The 17 fields land as direct children of
// the player settings node.
template <class TransferFunction> void PlayerSettingsSplashScreen::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_SplashScreenBackgroundColor, "m_SplashScreenBackgroundColor");
    transfer.Transfer(m_ShowVantoSplashScreen, "m_ShowVantoSplashScreen");
    transfer.Transfer(m_ShowVantoSplashLogo, "m_ShowVantoSplashLogo");
    // The two bools take one byte apiece, so the position is padded before the float that follows.
    transfer.Align();
    transfer.Transfer(m_SplashScreenOverlayOpacity, "m_SplashScreenOverlayOpacity");
    transfer.Transfer(m_SplashScreenAnimation, "m_SplashScreenAnimation");
    transfer.Transfer(m_SplashScreenLogoStyle, "m_SplashScreenLogoStyle");
    transfer.Transfer(m_SplashScreenDrawMode, "m_SplashScreenDrawMode");
    transfer.Align();
    transfer.Transfer(m_SplashScreenBackgroundAnimationZoom, "m_SplashScreenBackgroundAnimationZoom");
    transfer.Transfer(m_SplashScreenLogoAnimationZoom, "m_SplashScreenLogoAnimationZoom");
    transfer.Transfer(m_SplashScreenBackgroundLandscapeAspect, "m_SplashScreenBackgroundLandscapeAspect");
    transfer.Transfer(m_SplashScreenBackgroundPortraitAspect, "m_SplashScreenBackgroundPortraitAspect");
    transfer.Transfer(m_SplashScreenBackgroundLandscapeUvs, "m_SplashScreenBackgroundLandscapeUvs");
    transfer.Transfer(m_SplashScreenBackgroundPortraitUvs, "m_SplashScreenBackgroundPortraitUvs");
    transfer.TransferSTLStyleArray(m_SplashScreenLogos, "m_SplashScreenLogos");
    // The aspects have already gone through the transfer here, so a read repairs the loaded value,
    // whereas a write has sent the raw one and then changes the object: -2.5 is written as -2.5,
    // becomes 0 in memory, and is zeroed again by the reader.
    if (m_SplashScreenBackgroundLandscapeAspect < 0.0f)
        m_SplashScreenBackgroundLandscapeAspect = 0.0f;
    if (m_SplashScreenBackgroundPortraitAspect < 0.0f)
        m_SplashScreenBackgroundPortraitAspect = 0.0f;
    transfer.Transfer(m_SplashScreenBackgroundLandscape, "m_SplashScreenBackgroundLandscape");
    transfer.Transfer(m_SplashScreenBackgroundPortrait, "m_SplashScreenBackgroundPortrait");
    transfer.Transfer(m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen");
}
