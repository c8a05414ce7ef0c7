#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/EngineString.h"

// What the graphics device can do: its names, shader level, tier, memory, limits and feature flags.
// The device back-end fills it when the device is created; everything else reads it through
// GetGraphicsCaps. The OpenGL ES back-end's names for some fields are the record's own:
// renderer name `rendererString`, vendor `vendorString`, GL_VERSION as returned `extraString`,
// "OpenGL ..." version text `versionString`, shader level `shaderCaps`, memory `videoMemoryMB`,
// vendor and device ids `vendorID` and `rendererID`, context level `glesLevel`, GL version
// `glMajorVersion`/`glMinorVersion`, program types `glesProgramTypes`, per-target blending
// `hasSeparateMRTBlend` and advanced blending `hasBlendAdvanced`.
struct GraphicsCaps
{
    static constexpr int kRenderTextureFormatCount = 23;
    static constexpr int kTextureFormatCount = 62;
    static constexpr int kMaxProgramTypes = 10;

    EngineString rendererString;
    EngineString vendorString;
    EngineString extraString;
    EngineString versionString;
    EngineString driverVersionString;
    uint32_t vendorID = 0;
    uint32_t rendererID = 0;
    int32_t shaderCaps = 20;
    int32_t activeTier = 2; // 0..2
    float videoMemoryMB = 16.0f;
    int32_t maxTexParams = 8;
    int32_t maxRandomWriteTargets = 0;
    bool canUseRenderingPath2 = false;
    bool supports3DTextures = false;
    bool supportsLinearRendering = false;
    bool supportsComputeShaders = false;
    bool renderingPath2Supported = false;
    bool renderingPath3Supported = false;
    // 1 ES 2.0, 2 ES 3.0, 3 ES 3.1, 4 ES 3.1 with the extension pack, 5 to 12 desktop 3.2 to 4.5.
    int32_t glesLevel = 0;
    int32_t glesProgramTypes[kMaxProgramTypes] = {};
    int32_t glesProgramTypeCount = 0;
    int32_t glMajorVersion = 0;
    int32_t glMinorVersion = 0;

    // Blending, as the pass support check reads it.
    bool hasSeparateAlphaBlend = false;
    bool hasSeparateMRTBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;
    bool hasBlendLogicOps = false;
    bool hasBlendAdvanced = false;
    int32_t supportsRenderTextures = 0; // above 0: render textures, image effects, grab passes

    // Textures and render targets.
    int32_t maxTextureSize = 0;
    // Dynamic font glyphs are written into the CPU image and uploaded once per request, instead of one
    // sub-image upload per glyph.
    bool usesCPUFontTextureUpdates = false;
    int32_t maxCubeMapSize = 0;
    int32_t maxRenderTextureSize = 0;
    int32_t maxTextureArraySlices = 0;
    int32_t maxTextureUnits = 0;
    int32_t maxTextureUnitsPerStage = 0;
    int32_t maxAnisotropy = 0;
    int32_t maxAntiAliasing = 0;
    int32_t maxMRTs = 0;
    int32_t npotSupport = 0;                       // 0 none, 1 restricted (clamped, no mip maps), 2 full
    int32_t npotRTSupport = 0;                     // the same for render textures
    bool compressedTexturesNeedPowerOfTwo = false; // with npotSupport below 2
    int32_t copyTextureSupport = 0;                // bits
    int32_t hasSparseTextures = 0;
    int32_t defaultVertexChannelMask = 0;
    bool hasAnisoFilter = false;
    bool hasHalfFloatTextureFiltering = false;
    bool hasFloatTextureFiltering = false;
    bool supportsDepthTextures = false;
    bool supports2DArrayTextures = false;
    bool supportsCubeArrayTextures = false;
    bool hasRenderTo3D = false;
    bool hasStencilInDepthTexture = false;
    bool hasShadowSamplers = false;
    bool hasNativeShadowMap = false;
    bool hasNativeShadowMapFiltering = false;
    bool doublesShadowBias = false;          // point- and spot-light shadow bias is doubled
    bool disablesSoftShadows = false;        // soft shadows are not drawn
    bool disablesScreenSpaceShadows = false; // cascaded maps are sampled directly, never resolved into a mask
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasMipmappedRenderTextures = false;
    bool hasSRGBReadWrite = false;
    bool hasMultisampling = false;
    bool hasInstancing = false;
    bool hasNativeQuad = false; // quads drawn by the device itself; else the dynamic VBO makes triangles
    bool hasHalfFloatVertices = false;
    bool hasTimerQuery = false;
    bool hasStereo = false;
    bool hasRenderTargetLoadActions = false;
    // Depth and stencil resolve attachments exist (the phone GPU API from its third family).
    bool hasDepthStencilResolve = false;
    // Multisample surfaces leaving the render target stop rendering straight into their resolve textures.
    bool hasMultisampleAutoResolve = false;
    // Grabbing a multisample target keeps its depth for the rest of the pass.
    bool grabKeepsMultisampleDepth = false;
    // The back-end takes hints on storing multi-sampled surfaces (two kinds); no back-end of ours has them.
    bool hasMultisampleStoreHint = false;
    bool hasMultisampleStoreHint2 = false;
    // The back buffer is multi-sampled and resolved by the device itself; no back-end of ours does that.
    bool resolvesMultisampledBackBuffer = false;
    bool usesOpenGLDepthRange = false; // clip-space depth from -1 to 1
    bool usesReversedZBuffer = false;  // depth runs from far (0) to near
    bool gpuRemovesHiddenSurfaces = false;
    bool clearsHonourViewport = false;
    bool clearsAlwaysWithQuad = false; // every clear is drawn, even of the whole target
    bool supportsTextureFormat[kTextureFormatCount] = {};
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
    bool supportsRandomWriteFormat[kRenderTextureFormatCount] = {};
    // Render textures: bit (1 << n) set when n samples per pixel work for a colour format (linear and
    // sRGB tables) and for a depth format (0 none, 1 16-bit, 2 24-bit).
    uint32_t msaaSampleMask[kRenderTextureFormatCount] = {};
    uint32_t msaaSampleMaskSRGB[kRenderTextureFormatCount] = {};
    uint32_t msaaDepthSampleMask[3] = {};
    // Multi-sampled colour is resolved into a separate single-sampled surface before sampling.
    bool needsResolveSurface = false;
    // The depth surface of a render texture can be bound as a texture of its own.
    bool canSampleDepthBuffers = false;
    // Mip maps on 3D render textures are refused.
    bool noMipMapsOn3DRenderTextures = false;
    // Rendering into a render texture keeps the texture's row order, so no projection inversion is needed.
    bool renderTargetKeepsRowOrder = false;

    // OpenGL ES back-end.
    int32_t glesVersionNumber = 0; // the number after "OpenGL ES", 0 when absent
    bool glesClamped = false;
    bool glesIsPowerVR = false;
    bool glesIsMali = false;
    bool glesIsAdreno = false;
    bool glesIsTegra = false;
    bool glesIsIntel = false;
    bool glesIsNVIDIA = false;
    bool glesIsAMD = false;
    bool glesIsVivante = false;
    bool glesIsLegacyES2GPU = false;
    bool glesIsAdrenoCopy = false;
    bool glesIsPowerVROrMali = false;
    bool glesIsES2 = false;
    bool glesAboveES2 = false;
    bool glesIsESContext = false;
    bool glesIsESLevel = false;
    bool glesIsDesktopLevel = false;
    bool glesIsDesktopProfile = false;
    bool glesDesktopContext = false;
    bool glesHasDebugOutput = false;
    bool glesHasDebugLabels = false;
    bool glesNVDepthNonLinear = false;
    bool glesNVCoverageSample = false;
    bool glesHasDrawIndirect = false;
    bool glesHasDrawElementsBaseVertex = false;
    bool glesHasMultisampledRenderToTexture = false;
    bool glesHasTextureSRGBDecode = false;
    bool glesHasFramebufferSRGBEnable = false;
    bool glesSRGBWriteFollowsTarget = false;
    bool glesHasTextureBaseLevel = false;
    bool glesHasTextureMaxLevel = false;
    bool glesHasTextureStorage = false;
    bool glesES2TextureStorage = false;
    bool glesHasCopyImage = false;
    bool glesHasSamplerObjects = false;
    bool glesHasInternalFormatQuery = false;
    bool glesHasVertexTextures = false;
    bool glesNoStencilFromDepthTexture = false;
    bool glesHasPackedDepthStencil = false;
    bool glesHasInvalidateFramebuffer = false;
    bool glesHasFramebufferBlit = false;
    bool glesHasReadDrawFramebuffers = false;
    bool glesHasScaledResolveBlit = false;
    bool glesSetDrawBufferNone = false;
    bool glesHasDrawBuffers = false;
    bool glesHasDepth24 = false;
    bool glesHasImplementationReadFormat = false;
    bool glesClearBeforePresent = false;
    bool glesHasClearDepthf = false;
    bool glesHasMapBuffer = false;
    bool glesHasMapBufferRange = false;
    bool glesHasCopyBuffer = false;
    bool glesUseVertexArrayObjects = false;
    bool glesDynamicVBOPrealloc = false;
    bool glesHasES3Compatibility = false;
    bool glesHasES31Compatibility = false;
    bool glesHasHighpFragmentFloat = false;
    bool glesHasShaderTextureLod = false;
    bool glesHasFenceSync = false;
    bool glesVivanteWorkarounds = false;
    bool glesHasGeometryShaders = false;
    bool glesEnableProgramPointSize = false;
    bool glesRebindSameProgram = false; // the driver misses uniform changes unless the program is bound again
    bool glesHasTessellationShaders = false;
    bool glesHasTransformFeedbackBuffers = false;
    bool glesHasUniformBuffers = false;
    bool glesBufferTargetFixedByUse = false;
    bool glesUnbindBufferAfterUpdate = false;
    bool glesFinishBeforeFirstUpload = false; // the first texture upload of a frame waits for the GPU
    bool glesHasAdvancedBlendCoherent = false;
    bool glesHasPolygonMode = false;
    bool glesHasDisjointTimerQuery = false;
    bool glesHasRenderToMipLevels = false;
    bool glesAvoidZeroColorMask = false; // a zero colour mask is unreliable: keep the destination by blending
    int32_t glesBufferUpdateTarget = 0;  // buffer target kind: 1 array, 2 copy-write
    int32_t glesBGRAMode = 0;            // 0 none, 1 BGRA formats, 2 swizzle
    int32_t glesBackBufferFormat = 0;    // render-texture format
    uint32_t glesDrawFramebufferTarget = 0;
    int32_t glesMaxShaderStorageBufferBindings = 0;
    int32_t glesMaxAtomicCounterBufferBindings = 0;
    int32_t glesMaxTransformFeedbackBuffers = 0;
    int32_t glesMaxVertexUniformComponents = 0;
    int32_t glesMaxUniformBlockSize = 0;
    int32_t glesMaxUniformBufferBindings = 0;
    int32_t glesMaxVertexAttributes = 0;

    // Completes the record right after device creation: the rendering paths the device allows,
    // then the listeners of the final capabilities.
    static void FinishDeviceInit(GraphicsCaps& caps);
    // The same with the physical memory given (0: undetermined).
    static void FinishDeviceInit(GraphicsCaps& caps, uint32_t physicalMemoryMB);
    // Frees the five texts when the device goes; the record stays.
    void ReleaseStrings();
};

// Shadows need depth textures, native shadow maps and shadow samplers.
inline bool SupportsShadowsOnDevice(const GraphicsCaps& caps)
{
    return caps.supportsDepthTextures && caps.hasNativeShadowMap && caps.hasShadowSamplers;
}

// The process-wide record, valid from engine start-up to shutdown; writable so that device
// creation (and tests) can fill it.
GraphicsCaps& GetGraphicsCaps();

// Announces the final capabilities (after GraphicsCaps::FinishDeviceInit); listeners copy the fields
// they cache. Main thread.
CallbackArray<>& GetGraphicsCapsFinishedCallbacks();

// Empty when the device can run the engine, else the reason start-up fails with. `rendererKind` is the
// device's renderer kind (8 and 11 OpenGL ES, 17 desktop OpenGL, 4 none), `activeColorSpace` the
// player settings' (1 linear).
EngineString CheckGraphicsRequirements(const GraphicsCaps& caps, uint32_t rendererKind, int32_t activeColorSpace);

// The platform's estimate of video memory: a quarter of the physical memory rounded up to a power of
// two (0 when the physical memory is unknown).
uint32_t GetVideoMemoryMBForPhysicalMemory(uint32_t physicalMemoryMB);
