/*
 * Turns a render texture's description into device surfaces and manages their lifetime. Setters
 * record size, format and sampling; Create checks them against the device's capabilities, builds
 * the color, depth and optional resolve surfaces and applies the sampler settings. Most setters
 * refuse changes while surfaces exist, so a change means Release, set, then Create. A shared map
 * leads from a color or depth surface back to its texture, which is how the active target is
 * found, so InitializeSurfaceMap has to run before textures are created. A shared list, joined in
 * AwakeFromLoad, lets a device reload release the textures in it.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// SetDimension accepts the range from kRTDimension2D to kRTDimensionCubeArray, so these values
// must stay contiguous.
constexpr int kRTDimension2D = 2;
constexpr int kRTDimension3D = 3;
constexpr int kRTDimensionCube = 4;
constexpr int kRTDimension2DArray = 5;
constexpr int kRTDimensionCubeArray = 6;

// Request bits for CreateRenderColorSurface. The kRTDepth bits below form a separate set for depth
// surfaces, so the two groups must not be mixed.
constexpr uint32_t kRTColorMipMaps = 2;
constexpr uint32_t kRTColorSRGB = 4;
constexpr uint32_t kRTColorNoStorage = 0x40;
constexpr uint32_t kRTColorAutoMips = 0x80;
constexpr uint32_t kRTColorVRUsage = 0x400;
constexpr uint32_t kRTDepthCompare = 8;
constexpr uint32_t kRTDepthHint = 0x20;
constexpr uint32_t kRTDepthNoStorage = 0x40 | 0x1000;

// Indexed by color format, so the entries must stay in the order of the format values.
constexpr int kRTFormatBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4, 4};

struct RenderSurfaceKeyHash
{
    size_t operator()(uintptr_t key) const noexcept
    {
        // Folds the upper half of the address into the lower before it is cut to 32 bits.
        // Addresses 0x10 and 0x100000010 would otherwise both hash as 0x10; folded, the second one
        // becomes 0x11.
        return DenseHash::HashUInt32(static_cast<uint32_t>(key ^ (key >> 32)));
    }
};
using RenderSurfaceMap = DenseHashTable<uintptr_t, RenderTexture*, RenderSurfaceKeyHash>;

// Created with the graphics device, destroyed with it; main thread only.
RenderSurfaceMap* s_SurfaceMap = nullptr;

// The list is built on first use, so it does not depend on the initialization order of other
// statics. It links nodes embedded in the textures, which is why a texture must unlink itself
// before it dies.
List<RenderTexture>& RenderTextureList()
{
    static List<RenderTexture> list;
    return list;
}

// Registered by InitializeSurfaceMap as the callback for render target reloads.
void ReleaseRenderTexturesOnDeviceReload()
{
    RenderTexture::ReleaseAll();
}

uintptr_t SurfaceKey(const RenderSurfaceBase* surface)
{
    return reinterpret_cast<uintptr_t>(surface);
}

// True when the depth surface itself is what shaders sample. Create then gives the main identifier
// to the depth surface and requests a color surface without storage; without device support, these
// formats take the ordinary color path.
bool IsNativeDepth(int colorFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return (colorFormat == kRTFormatDepth && caps.supportsDepthTextures) ||
           (colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap);
}

int DepthBytesPerPixel(int depthFormat)
{
    return depthFormat == 1 ? 2 : depthFormat == 2 ? 4 : 0;
}
} // namespace

// Returns 0 for a format outside the table.
int GetRenderTextureFormatBytes(int format)
{
    return format >= 0 && format < kRTFormatCount ? kRTFormatBytes[format] : 0;
}

RenderTexture::RenderTexture(MemLabelIdentifier label) : Texture(label)
{
    m_TextureSettings.m_WrapMode = 1;
    // The second identifier is reserved up front so that Create can attach it to a depth surface
    // that can be sampled beside the color. Without a real device, none is allocated.
    if (GfxDevice* device = GetUncheckedRealGfxDevice())
        m_SecondaryTextureID = device->AllocTextureID();
}

RenderTexture::~RenderTexture()
{
    // Goes straight to ReleaseSurfaces, so unlike Release it neither checks whether the texture is
    // active nor rebinds the back buffer.
    ReleaseSurfaces();
    m_ListNode.RemoveFromList();
    if (GfxDevice* device = GetUncheckedRealGfxDevice(); device != nullptr && m_SecondaryTextureID != 0)
        device->FreeTextureID(m_SecondaryTextureID);
}

const TypeRecord* RenderTexture::GetType() const
{
    return &TypeOf::RenderTexture;
}

void RenderTexture::Reset()
{
    Texture::Reset();
    m_TextureSettings = TextureSettings();
    // Default settings have just overwritten the wrap mode chosen in the constructor, so it is set
    // again.
    m_TextureSettings.m_WrapMode = 1;
}

void RenderTexture::CleanupBeforeDestroy()
{
    // Release comes first because it may have to bind the back buffer in place of this texture.
    Release();
    m_ListNode.RemoveFromList();
    ForgetTextureID(m_SecondaryTextureID);
    // The base tells the cameras drawing into this texture and frees the main identifier.
    Texture::CleanupBeforeDestroy();
}

// Arrays and volumes report m_VolumeDepth, a cube its 6 faces, and a plain 2D texture 1.
int RenderTexture::GetSliceCount() const
{
    if (m_Dimension == kRTDimension3D || m_Dimension == kRTDimension2DArray || m_Dimension == kRTDimensionCubeArray)
        return m_VolumeDepth;
    return m_Dimension == kRTDimensionCube ? 6 : 1;
}

// Guard shared by the setters: it returns true, after logging an error against this object, when
// surfaces exist and the change must be dropped.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorStringObject(message, GetInstanceID());
    return true;
}

// Depends on the current dimension, which may change after SetMipMap; Create therefore asks again.
bool RenderTexture::MipMapAllowed(bool requested) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return requested && caps.hasMipmappedRenderTextures &&
           (m_Dimension != kRTDimension3D || !caps.noMipMapsOn3DRenderTextures);
}

void RenderTexture::RefreshTexelSizeAndMips(bool mipMap)
{
    // The count is reset before the size check, so a texture with a zero side still reports one
    // level. The early return also avoids dividing by zero and leaves the old texel size in place.
    m_MipCount = 1;
    if (m_Width == 0 || m_Height == 0)
        return;
    SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
    m_MipCount = mipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1;
}

void RenderTexture::SetWidth(int width)
{
    // Comes without a test for an unchanged value, so even setting the same width on a created
    // texture is refused. Zero or negative sizes are accepted here and rejected by Create.
    if (RefuseWhenCreated("Setting width of already created render texture is not supported!"))
        return;
    m_Width = width;
    RefreshTexelSizeAndMips(m_MipMap);
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Setting height of already created render texture is not supported!"))
        return;
    m_Height = height;
    RefreshTexelSizeAndMips(m_MipMap);
}

void RenderTexture::SetColorFormat(int format)
{
    if (RefuseWhenCreated("Setting color format of already created render texture is not supported!"))
        return;
    // The default placeholder is replaced by the device's concrete format right away, so later
    // comparisons see the real one.
    if (format == kRTFormatDefault)
        format = GetGfxDevice().GetDefaultRTFormat();
    if (format < 0 || format >= kRTFormatCount)
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    m_ColorFormat = format;
    if (IsDepthTexture() || m_IsEyeTexture)
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDepthFormat(int format)
{
    if (format == m_DepthFormat)
        return;
    if (RefuseWhenCreated("Setting depth format of already created render texture is not supported!"))
        return;
    // The accepted values 0 to 2 also serve as the index into the device's depth sample masks in
    // Create; 0 means no depth buffer.
    if (format < 0 || format > 2)
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension)
        return;
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    if (dimension < kRTDimension2D || dimension > kRTDimensionCubeArray)
    {
        ErrorStringObject(Format("Setting unsupported RenderTexture dimension %d (only 2D, Cube, 3D, 2DArray, "
                                 "CubeArray are supported)",
                                 dimension)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    // The request is reduced to what will take effect before it is compared, so asking for sRGB
    // where it cannot apply is no error on a created texture. The result depends on the current
    // color format, so the format should be set first.
    const bool stored = sRGB && GetActiveColorSpace() == 1 && m_ColorFormat != GetGfxDevice().GetDefaultHDRRTFormat();
    if (stored == m_SRGB)
        return;
    if (RefuseWhenCreated("Setting sRGB mode of already created render texture is not supported!"))
        return;
    m_SRGB = stored;
}

void RenderTexture::SetVRUsage(int usage)
{
    if (usage == m_VRUsage)
        return;
    if (RefuseWhenCreated("Setting VR usage of already created render texture is not supported!"))
        return;
    m_VRUsage = usage;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples == m_AntiAliasing)
        return;
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    // Create looks for a supported count by halving, which relies on powers of two.
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (depth == m_VolumeDepth)
        return;
    if (RefuseWhenCreated("Setting volume depth of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (generate == m_GenerateMips)
        return;
    if (RefuseWhenCreated("Setting mipmap generation of already created render texture is not supported!"))
        return;
    m_GenerateMips = generate;
}

void RenderTexture::SetIsEyeTexture(bool eye)
{
    if (eye == m_IsEyeTexture)
        return;
    if (RefuseWhenCreated("Setting eye texture of already created render texture is not supported!"))
        return;
    m_IsEyeTexture = eye;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (RefuseWhenCreated("Setting mipmap mode of already created render texture is not supported!"))
        return;
    // Stores the permitted value, not the requested one, so a device without mipmapped render
    // textures leaves m_MipMap false.
    m_MipMap = MipMapAllowed(mipMap);
    RefreshTexelSizeAndMips(m_MipMap);
}

// Validates the description, picks formats and sample count, builds the surfaces and registers
// them. Calling it again on a created texture returns true and ignores the alias arguments. It may
// change the stored size and depth format to fit the device.
bool RenderTexture::Create(RenderSurfaceBase* colorToAlias, RenderSurfaceBase* depthToAlias)
{
    if (IsCreated())
        return true;
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice& device = GetGfxDevice();
    const int id = GetInstanceID();
    auto fail = [id](const char* message)
    {
        ErrorStringObject(message, id);
        return false;
    };

    if (m_Width <= 0 || m_Height <= 0)
        return fail("RenderTexture.Create failed: width & height must be larger than 0");
    // Computed before any shrinking and still valid after it, since halving a power of two with a
    // floor of 4 gives another power of two.
    const bool powerOfTwo =
        IsPowerOfTwo(static_cast<uint32_t>(m_Width)) && IsPowerOfTwo(static_cast<uint32_t>(m_Height));
    if (m_Dimension == kRTDimensionCube && (!powerOfTwo || m_Width != m_Height))
        return fail("RenderTexture.Create failed: cube maps must be power of two and width must match height");
    // Only power-of-two sizes are shrunk to fit; other sizes fail outright.
    if (!device.IsRenderTargetSizeValid(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        if (!powerOfTwo)
            return fail("RenderTexture.Create failed: requested size is too large.");
        // The loop below never goes under 4, so with a smaller maximum it could not reach a valid
        // size.
        if (caps.maxRenderTextureSize < 4)
            return fail(
                Format("RenderTexture.Create failed: maxRenderTextureSize(%d) is too small", caps.maxRenderTextureSize)
                    .c_str());
        do
        {
            // Both sides halve together: with a limit of 2048, 8192 by 1024 goes through 4096 by
            // 512 to 2048 by 256. The members themselves change, so the texture reports the
            // reduced size afterwards.
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        } while (!device.IsRenderTargetSizeValid(m_Width, m_Height, m_ColorFormat, m_DepthFormat));
    }
    // The range test comes first because the format indexes the capability array.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !caps.supportsRenderTextureFormat[m_ColorFormat])
        return fail(Format("RenderTexture.Create failed: format unsupported - %d.", m_ColorFormat).c_str());
    if (!powerOfTwo && caps.npotRTSupport == 0)
        return fail("RenderTexture.Create failed: non-power-of-two sizes not supported.");
    if (m_Dimension == kRTDimensionCube && (caps.maxCubeMapSize <= 0 || IsDepthTexture()))
        return fail("RenderTexture.Create failed: cubemap not supported.");
    if (m_Dimension == kRTDimension3D && !(caps.supports3DTextures && caps.hasRenderTo3D))
        return fail("RenderTexture.Create failed: volume texture not supported.");
    if (m_Dimension == kRTDimension2DArray && !caps.supports2DArrayTextures)
        return fail("RenderTexture.Create failed: 2DArray textures are not supported.");
    if (m_Dimension == kRTDimensionCubeArray && !caps.supportsCubeArrayTextures)
        return fail("RenderTexture.Create failed: CubeArray textures are not supported.");

    const bool nativeDepth = IsNativeDepth(m_ColorFormat);
    // A native depth texture keeps its image in the depth surface, so having none would leave
    // nothing to sample.
    if (nativeDepth && m_DepthFormat == 0)
    {
        WarningStringObject("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                            "Changing to a 16 bit depth buffer.",
                            id);
        m_DepthFormat = 1;
    }

    // Default formats are resolved into a local, so m_ColorFormat keeps what was asked for.
    int surfaceFormat = m_ColorFormat;
    if (surfaceFormat == kRTFormatDefaultHDR)
        surfaceFormat = device.GetDefaultHDRRTFormat();
    else if (surfaceFormat == kRTFormatDefault)
        surfaceFormat = device.GetDefaultRTFormat();

    int samples = 1;
    if (caps.hasMultisampling)
    {
        samples = std::clamp(m_AntiAliasing, 1, 8);
        const uint32_t colorMask = surfaceFormat >= 0 && surfaceFormat < kRTFormatCount
                                       ? (m_SRGB ? caps.msaaSampleMaskSRGB : caps.msaaSampleMask)[surfaceFormat]
                                       : 0;
        const uint32_t depthMask = caps.msaaDepthSampleMask[std::clamp(m_DepthFormat, 0, 2)];
        // Bit n of a mask stands for n samples, and color and depth must both support the count.
        // With color offering 2, 4 and 8 (mask 276) and depth 2 and 4 (mask 20), a request for 8
        // finds bit 256 missing, drops to 4 and stops at bit 16.
        while (samples >= 2 && ((colorMask & depthMask) & (1u << samples)) == 0)
            samples /= 2;
        // Surfaces other than 2D are created with a single sample, whatever was requested.
        if (m_Dimension != kRTDimension2D)
            samples = 1;
    }
    // Decides the real mip chain, which can be absent although m_MipMap is set, because it also
    // needs power-of-two sides and a single sample.
    const bool mipMaps = MipMapAllowed(m_MipMap) && powerOfTwo && samples < 2;

    // Decides which surface receives the main identifier, the one materials sample. It goes to the
    // depth surface for native depth, to the resolved surface when a separate resolve is needed,
    // and to the color surface otherwise.
    TextureID colorID = 0;
    TextureID depthID = 0;
    bool resolve = false;
    m_HasDepthTexture = false;
    if (nativeDepth)
        depthID = samples < 2 ? m_TextureID : 0;
    else
    {
        resolve = samples >= 2 && caps.needsResolveSurface;
        colorID = resolve ? 0 : m_TextureID;
        // An ordinary 2D texture can also expose its depth buffer, through the second identifier;
        // m_HasDepthTexture makes ApplySettings configure that one as well.
        if (m_Dimension == kRTDimension2D && samples < 2 && m_DepthFormat != 0 && caps.canSampleDepthBuffers)
        {
            depthID = m_SecondaryTextureID;
            m_HasDepthTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    if (mipMaps)
        colorFlags |= kRTColorMipMaps;
    if (m_SRGB)
        colorFlags |= kRTColorSRGB;
    if (nativeDepth)
        colorFlags |= kRTColorNoStorage;
    if (m_GenerateMips)
        colorFlags |= kRTColorAutoMips;
    if (m_VRUsage != 0)
        colorFlags |= kRTColorVRUsage;
    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kRTDepthCompare;
    if (m_DepthSurfaceHint)
        depthFlags |= kRTDepthHint;
    if (m_DepthFormat == 0)
        depthFlags |= kRTDepthNoStorage;

    // An alias supplies an existing surface to clone, so size, format and flags are not passed in
    // that case.
    if (colorToAlias != nullptr)
    {
        m_ColorSurface = device.CloneRenderSurface(colorID, colorToAlias);
    }
    else
        m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth,
                                                         m_Dimension, surfaceFormat, colorFlags);
    // Has one sample and otherwise the same description as the color surface, so the samples can
    // be resolved into it.
    if (resolve)
        m_ResolvedColorSurface = device.CreateRenderColorSurface(m_TextureID, m_Width, m_Height, 1, m_VolumeDepth,
                                                                 m_Dimension, surfaceFormat, colorFlags);
    if (m_ColorFormat == kRTFormatShadowMap)
        m_ShadowSamplingMode = 0;
    if (depthToAlias != nullptr)
        m_DepthSurface = device.CloneRenderSurface(depthID, depthToAlias);
    else
        m_DepthSurface = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension,
                                                         m_DepthFormat, depthFlags);

    // The device marks a failed platform part with a bit that is also a request bit of storage-less surfaces.
    const auto failed = [](const RenderSurfaceBase* surface, uint32_t requested)
    {
        // A surface that was itself requested with this bit counts as failed only when it is null,
        // since the bit alone proves nothing there.
        return surface == nullptr || ((surface->flags & kRenderSurfaceCreationFailed) != 0 &&
                                      (requested & kRenderSurfaceCreationFailed) == 0);
    };
    if (failed(m_ColorSurface, colorFlags) || failed(m_DepthSurface, depthFlags) ||
        (resolve && failed(m_ResolvedColorSurface, colorFlags)))
    {
        ErrorStringObject("RenderTexture.Create failed", id);
        // Copes with a partly built set, because it skips null surfaces.
        ReleaseSurfaces();
        return false;
    }

    // The amount is remembered so that ReleaseSurfaces subtracts exactly what was added, even if a
    // recomputed size would differ by then.
    m_RegisteredMemorySize = GetRuntimeMemorySize();
    device.GetFrameStats().renderTextureBytes += m_RegisteredMemorySize;
    RegisterUploadedTextureID(m_TextureID);
    if (m_HasDepthTexture)
        RegisterUploadedTextureID(m_SecondaryTextureID);
    if (m_CreatedByScript)
    {
        device.SetRenderTargetHintPlatform(m_ColorSurface, 2, -4);
        device.SetRenderTargetHintPlatform(m_DepthSurface, 2, -4);
    }
    device.SetRenderSurfaceName(m_ColorSurface, GetName());
    device.SetRenderSurfaceName(m_DepthSurface, GetName());
    // Color and depth both lead back here. The resolved surface is not entered, so FindBySurface
    // does not find a texture through it.
    if (s_SurfaceMap != nullptr)
    {
        (*s_SurfaceMap)[SurfaceKey(m_ColorSurface)] = this;
        (*s_SurfaceMap)[SurfaceKey(m_DepthSurface)] = this;
    }
    // Color space and mip count must be set before ApplySettings, which reads both.
    m_ColorSpace = m_SRGB ? 1 : 0;
    RefreshTexelSizeAndMips(mipMaps);
    ApplySettings();
    return true;
}

// Gives callers one null test for both a missing texture and a failed creation.
RenderTexture* RenderTexture::EnsureCreated(RenderTexture* texture)
{
    if (texture == nullptr || !texture->Create())
        return nullptr;
    return texture;
}

void RenderTexture::ReleaseSurfaces()
{
    // Makes repeated calls harmless: the surfaces are nulled below, so a second call stops here.
    if (m_ColorSurface == nullptr && m_DepthSurface == nullptr && m_ResolvedColorSurface == nullptr)
        return;
    if (s_SurfaceMap != nullptr)
    {
        for (RenderSurfaceBase* surface : {m_ColorSurface, m_DepthSurface})
        {
            const auto entry = s_SurfaceMap->Find(SurfaceKey(surface));
            // An entry that meanwhile points to another texture is left alone, so only this
            // texture's own registrations disappear.
            if (surface != nullptr && entry != s_SurfaceMap->end() && entry->second == this)
                s_SurfaceMap->Erase(SurfaceKey(surface));
        }
    }
    // The device may already be gone at shutdown. The pointers are still cleared then, without
    // statistics or destroy calls.
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device != nullptr)
        device->GetFrameStats().renderTextureBytes -= m_RegisteredMemorySize;
    m_RegisteredMemorySize = 0;
    for (RenderSurfaceBase** surface : {&m_ColorSurface, &m_ResolvedColorSurface, &m_DepthSurface})
    {
        if (*surface == nullptr)
            continue;
        // Cameras drawing into the surface let go of it first.
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->OnRenderSurfaceReleased(*surface, this);
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

void RenderTexture::Release()
{
    // Has to run while the surfaces are still in the map, because GetActive finds the texture
    // through them.
    if (GetActive(0) == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        // Binds the back buffer so the device does not keep drawing into surfaces that are about
        // to be destroyed.
        SetActive(nullptr, 0, -1, 0, 0);
    }
    ReleaseSurfaces();
}

void RenderTexture::ReleaseAll()
{
    // Unbinding first spares the active texture the error that Release would log. Textures stay in
    // the list with their description, so they can be created again later.
    SetActive(nullptr, 0, -1, 0, 0);
    for (RenderTexture& texture : RenderTextureList())
        texture.Release();
}

// Tells the device the selected contents are no longer needed while keeping the surfaces. The
// resolved copy counts as color.
void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!IsCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    if (color)
    {
        if (m_ColorSurface != nullptr)
            device.DiscardContents(m_ColorSurface);
        if (m_ResolvedColorSurface != nullptr)
            device.DiscardContents(m_ResolvedColorSurface);
    }
    if (depth && m_DepthSurface != nullptr)
        device.DiscardContents(m_DepthSurface);
}

void RenderTexture::MarkRestoreExpected()
{
    GfxDevice& device = GetGfxDevice();
    device.RenderTargetHint2(m_ColorSurface);
    device.RenderTargetHint2(m_DepthSurface);
    device.RenderTargetHint2(m_ResolvedColorSurface);
}

void RenderTexture::ClampRect(int& x, int& y, int& width, int& height) const
{
    // Cutting off the part left of the origin shrinks the width by the same amount: x -10 with
    // width 100 becomes x 0 with width 90. The same goes for y and height.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    Create();
    // A texture set up for antialiasing receives the pixels in its resolved surface. A null
    // target, for instance after a failed Create, ends the call without a grab.
    RenderSurfaceBase* target = m_AntiAliasing > 1 ? m_ResolvedColorSurface : m_ColorSurface;
    if (target == nullptr)
        return;
    ClampRect(x, y, width, height);
    GrabIntoSurfaces(target, m_DepthSurface, x, y, width, height);
}

void RenderTexture::GrabIntoSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                     int height)
{
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(color, depth, x, y, width, height);
    ++device.GetFrameStats().grabCount;
}

// Creates the texture on demand. If that fails, the buffer still carries the instance identifier
// but a null surface; a null texture gives an empty buffer.
RenderBuffer RenderTexture::GetColorBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return {};
    texture->Create();
    return {texture->GetInstanceID(), texture->m_ColorSurface};
}

RenderBuffer RenderTexture::GetDepthBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return {};
    texture->Create();
    return {texture->GetInstanceID(), texture->m_DepthSurface};
}

void RenderTexture::SetShadowSamplingMode(int mode)
{
    if (m_ColorFormat != kRTFormatShadowMap || mode == m_ShadowSamplingMode)
        return;
    m_ShadowSamplingMode = mode;
    // The mode is part of the sampler settings, so a created texture can change it without new
    // surfaces.
    ApplySettings();
}

void RenderTexture::SetVerticalTexelSizeSign(bool positive)
{
    if (GetGraphicsCaps().renderTargetKeepsRowOrder)
        return;
    // Takes the magnitude first, so repeated calls with the same argument give the same result:
    // -0.01 becomes 0.01 for positive and stays -0.01 otherwise.
    const float size = m_TexelSizeY < 0.0f ? -m_TexelSizeY : m_TexelSizeY;
    m_TexelSizeY = positive ? size : -size;
}

// Estimates memory from the description, using the requested sample count. At 1024 by 1024, 4
// bytes of color, 4 of depth and 4 samples without mipmaps, it gives 4 * 8 * 1048576 = 33554432
// bytes.
int32_t RenderTexture::GetRuntimeMemorySize() const
{
    const int64_t pixels = int64_t{m_Width} * m_Height;
    int64_t color = (IsNativeDepth(m_ColorFormat) ? 0 : GetRenderTextureFormatBytes(m_ColorFormat)) * pixels;
    if (m_Dimension == kRTDimension3D || m_Dimension == kRTDimension2DArray || m_Dimension == kRTDimensionCubeArray)
        color *= m_VolumeDepth;
    else if (m_Dimension == kRTDimensionCube)
        color *= 6;
    // A full mip chain adds 1/4 + 1/16 and so on, which approaches one third of the base level.
    if (m_MipMap && GetGraphicsCaps().hasMipmappedRenderTextures)
        color += color / 3;
    const int64_t depth = DepthBytesPerPixel(m_DepthFormat) * pixels;
    const int64_t total = m_AntiAliasing * (color + depth);
    // The sum is kept in 64 bits because large targets exceed the return type: 16384 by 16384 at
    // 16 bytes per pixel is 4294967296, which is reported as INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

void RenderTexture::AwakeFromLoad(int32_t awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    // Loaded values did not pass through the setters, so they are brought into range before
    // anything is derived from them.
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthTexture())
        m_MipMap = false;
    // Cube faces are square, so the loaded height gives way to the width.
    if (m_Dimension == kRTDimensionCube)
        m_Height = m_Width;
    const bool powerOfTwo =
        IsPowerOfTwo(static_cast<uint32_t>(m_Width)) && IsPowerOfTwo(static_cast<uint32_t>(m_Height));
    if ((!powerOfTwo && m_TextureSettings.m_WrapMode == 0) || IsDepthTexture())
        m_TextureSettings.m_WrapMode = 1;
    // Unlinking first keeps the node in the list once when a texture is awakened repeatedly.
    m_ListNode.RemoveFromList();
    RenderTextureList().push_front(m_ListNode);
    // Comes last because the steps above may have changed the size and the mipmap flag.
    RefreshTexelSizeAndMips(m_MipMap);
}

// Pushes the sampler settings to the device for the main identifier and, when the depth buffer can
// be sampled, for the second one.
void RenderTexture::ApplySettings()
{
    if (IsDepthTexture() || m_HasDepthTexture || m_IsEyeTexture)
        m_TextureSettings.m_Aniso = 0;
    TextureSettings::RestrictFilterForRenderFormat(m_TextureSettings.m_FilterMode, m_ColorFormat);
    const bool nonPowerOfTwo =
        !IsPowerOfTwo(static_cast<uint32_t>(m_Width)) || !IsPowerOfTwo(static_cast<uint32_t>(m_Height));
    // Sampling converts from sRGB only if the surface was created that way and the active color
    // space is the one SetSRGBReadWrite requires.
    const bool sRGB = GetActiveColorSpace() == 1 && m_ColorSpace != 0;
    m_TextureSettings.Apply(m_TextureID, m_Dimension, m_MipCount > 1, sRGB, m_ShadowSamplingMode, nonPowerOfTwo);
    if (m_HasDepthTexture)
        m_TextureSettings.Apply(m_SecondaryTextureID, m_Dimension, m_MipCount > 1, sRGB, m_ShadowSamplingMode,
                                nonPowerOfTwo);
}

// Returns null for a null surface, an unregistered one such as the back buffer, or when the map
// does not exist.
RenderTexture* RenderTexture::FindBySurface(const RenderSurfaceBase* surface)
{
    if (s_SurfaceMap == nullptr || surface == nullptr)
        return nullptr;
    const auto entry = s_SurfaceMap->Find(SurfaceKey(surface));
    return entry != s_SurfaceMap->end() ? entry->second : nullptr;
}

void RenderTexture::InitializeSurfaceMap()
{
    if (s_SurfaceMap != nullptr)
        return;
    s_SurfaceMap = VANTO_NEW(RenderSurfaceMap, kMemRenderer)(kMemRenderer, 32);
    // The table marks free and erased slots with these two keys, so they must be values no surface
    // address can take. They are set before the first insertion.
    s_SurfaceMap->SetEmptyKey(static_cast<uintptr_t>(-1));
    s_SurfaceMap->SetDeletedKey(static_cast<uintptr_t>(-2));
    GetGfxDeviceRenderTargetsReloadCallbacks().Register(&ReleaseRenderTexturesOnDeviceReload);
}

void RenderTexture::CleanupSurfaceMap()
{
    // The callback was registered together with the map, so it is removed only if the map exists.
    if (s_SurfaceMap != nullptr)
        GetGfxDeviceRenderTargetsReloadCallbacks().Unregister(&ReleaseRenderTexturesOnDeviceReload);
    VantoDelete(s_SurfaceMap, kMemRenderer);
    // Textures that outlive the map see null here and skip their own unregistering in
    // ReleaseSurfaces.
    s_SurfaceMap = nullptr;
}

template <class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    // The fields below hold plain values and no object references, so a remapping pass has nothing
    // to do here.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    // The order and names define the stored layout, so changing them affects existing data.
    // Dimension and volume depth are not part of it.
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // Pads after the three flags so that the settings start on an aligned offset.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

VANTO_IMPLEMENT_TRANSFERS(RenderTexture);

VANTO_REGISTER_CLASS(RenderTexture, RenderTexture);
