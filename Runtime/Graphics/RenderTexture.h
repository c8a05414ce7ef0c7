#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ListNode.h"

struct ShaderPassContext;

// Colour formats a render texture can have; the values are stored in files and passed by scripts.
enum RenderTextureFormat : int32_t
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatCount = 23,
};

// Bytes per pixel of a colour format for memory accounting; 0 outside the formats.
int GetRenderTextureFormatBytes(int format);
inline bool IsDepthRTFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

// A surface with the render texture it belongs to (null for the back buffer); what scripts hold as a
// colour or depth buffer.
struct RenderBuffer
{
    int32_t instanceID = 0;
    RenderSurfaceBase* surface = nullptr;
};

class RenderTexture;

// Caller flags of target setting.
enum RenderTargetFlags : uint32_t
{
    kRTFlagKeepViewport = 1,
    kRTFlagResolveBound = 2,
    kRTFlagForceColorLoad = 4,
    kRTFlagForceDepthLoad = 8,
    kRTFlagPassThrough10 = 0x10,
    kRTFlagNoResolvePrevious = 0x20,
};

// The texture the engine draws into: a description (size, format, depth buffer, dimension, samples,
// mip maps) that can change only while no device surfaces exist, and the colour, resolve and depth
// surfaces made from it by Create. Main thread only.
class RenderTexture : public Texture
{
public:
    static const char* GetClassStringStatic() { return "RenderTexture"; }

    explicit RenderTexture(MemLabelIdentifier label);
    ~RenderTexture() override;
    const TypeRecord* GetType() const override;

    void Reset() override;
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    int64_t GetRuntimeMemoryBytes() const override { return GetRuntimeMemorySize(); }

    void ApplySettings() override;
    int GetSamplerCompareMode() const override { return m_ShadowSamplingMode; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDimension() const override { return m_Dimension; }
    int GetImageCount() const override { return GetSliceCount(); }
    bool IsReloadable() const override { return false; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(ImageReference&, int, bool, int) const override { return false; }

    // Description setters: each refuses (with an error naming this texture) once the texture is created.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetColorFormat(int format);
    void SetDepthFormat(int format);
    void SetDimension(int dimension);
    void SetSRGBReadWrite(bool sRGB);
    void SetVRUsage(int usage);
    void SetAntiAliasing(int samples);
    void SetVolumeDepth(int depth);
    void SetGenerateMips(bool generate);
    void SetIsEyeTexture(bool eye);
    void SetMipMap(bool mipMap);
    void SetCreatedByScript(bool created) { m_CreatedByScript = created; }
    void SetDepthSurfaceHint(bool hint) { m_DepthSurfaceHint = hint; }
    void SetFlipProjection(bool flip) { m_FlipProjection = flip; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetVRUsage() const { return m_VRUsage; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetIsEyeTexture() const { return m_IsEyeTexture; }
    bool GetCreatedByScript() const { return m_CreatedByScript; }
    bool GetDepthSurfaceHint() const { return m_DepthSurfaceHint; }
    bool GetFlipProjection() const { return m_FlipProjection; }
    bool HasDepthTexture() const { return m_HasDepthTexture; }
    int GetShadowSamplingMode() const { return m_ShadowSamplingMode; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTextureID; }
    // Depth (1) or shadow-map (3) colour format.
    bool IsDepthTexture() const { return IsDepthRTFormat(m_ColorFormat); }
    // Slices of 3D and array textures, 6 for a cube, else 1.
    int GetSliceCount() const;
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolvedColorSurface() const { return m_ResolvedColorSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    int32_t GetRegisteredMemorySize() const { return m_RegisteredMemorySize; }

    // Makes the surfaces; true when created (at once when already). Failures log and answer false.
    bool Create() { return Create(nullptr, nullptr); }
    // The same aliasing existing surfaces instead of making new ones (either may be null).
    bool Create(RenderSurfaceBase* colorToAlias, RenderSurfaceBase* depthToAlias);
    static RenderTexture* EnsureCreated(RenderTexture* texture);
    // Releases the surfaces; the description stays. The active texture first gives way to the back buffer.
    void Release();
    static void ReleaseAll();
    void DiscardContents(bool color, bool depth);
    void MarkRestoreExpected();
    void GrabPixels(int x, int y, int width, int height);
    void ClampRect(int& x, int& y, int& width, int& height) const;
    static void GrabIntoSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                 int height);
    static RenderBuffer GetColorBuffer(RenderTexture* texture);
    static RenderBuffer GetDepthBuffer(RenderTexture* texture);
    void SetShadowSamplingMode(int mode);
    // Rows stored bottom-up (negative vertical texel size) on devices that draw render targets upside down.
    void SetVerticalTexelSizeSign(bool positive);
    void SetTexelSizeY(float y) { m_TexelSizeY = y; }
    // Colour bytes (all samples, mip chain, slices) plus depth bytes.
    int32_t GetRuntimeMemorySize() const;

    // The render texture whose colour or depth surface this is; null for the back buffer and unknown ones.
    static RenderTexture* FindBySurface(const RenderSurfaceBase* surface);
    // Creates and destroys the surface map; the device's creation and destruction call them.
    static void InitializeSurfaceMap();
    static void CleanupSurfaceMap();

    // Target setting (RenderTargetSetting.cpp). SetActive always answers true; a texture that cannot be
    // created makes the back buffer active.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int cubeFace = -1, int depthSlice = 0,
                          uint32_t flags = 0);
    static void ApplyRenderTargets(const RenderTargetSetup& setup, RenderTexture* const* textures, uint32_t flags);
    // Makes the surfaces current (null colours and depth: the back buffer's) with the render textures that own them.
    static bool SetActiveSurfaces(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                  RenderTexture* const* textures, int mipLevel, int cubeFace, int depthSlice,
                                  uint32_t flags);
    // Makes a setup built elsewhere current together with its render textures.
    static void SetActiveSetup(const RenderTargetSetup& setup, RenderTexture* const* textures);
    static RenderTexture* GetActive(int index = 0);
    static void ResolveAntiAliasing(RenderTexture& texture);
    static bool NeedsProjectionFlip(const RenderTexture* texture);

    VANTO_DECLARE_TRANSFERS;

private:
    void RefreshTexelSizeAndMips(bool mipMap);
    void ReleaseSurfaces();
    bool RefuseWhenCreated(const char* message) const;
    // The mip rule: requested, the device supports mip-mapped render textures, not refused for 3D.
    bool MipMapAllowed(bool requested) const;

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = 0;
    int32_t m_DepthFormat = 2;
    int32_t m_Dimension = 2;
    int32_t m_ShadowSamplingMode = 2;
    int32_t m_VRUsage = 0;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_IsEyeTexture = false;
    bool m_CreatedByScript = false;
    bool m_DepthSurfaceHint = false;
    bool m_FlipProjection = true;
    TextureID m_SecondaryTextureID = 0;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_ResolvedColorSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    int32_t m_RegisteredMemorySize = 0;
    ListNode<RenderTexture> m_ListNode{this};
    bool m_HasDepthTexture = false;
};

// Builds a setup from the surfaces (their pending load and store actions taken over and reset) and
// makes it current on `device`.
void SetRenderTargetsFromSurfaces(GfxDevice& device, int colorCount, RenderSurfaceBase* const* colors,
                                  RenderSurfaceBase* depth, int mipLevel, int cubeFace, int depthSlice, uint32_t flags);
// One immediate-mode quad over the unit square at depth 0.1 with texture coordinates of `rect`
// (x, y, width, height); `flip` swaps the vertical ones.
void DrawBlitQuad(GfxDevice& device, bool flip, float x, float y, float width, float height);
// The argument checks of the scripting render-target setter: an empty message when the buffers may be set.
const char* CheckSetRenderTargetArguments(int colorCount, const RenderBuffer* colors, const RenderBuffer* depth);
// Makes the buffers current: the render textures' setup, or the back buffer when the first colour buffer
// is not a render texture's.
void SetRenderTargetBuffers(int colorCount, const RenderBuffer* colors, const RenderBuffer& depth, int mipLevel,
                            int cubeFace, int depthSlice);
