#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2f.h"

class GfxDevice;
class Material;
class RenderTexture;
class Shader;
class SharedMaterialData;
class Texture;
struct RenderSurfaceBase;
struct ShaderPassContext;

// Blits: a texture drawn into a render texture (or the back buffer) through a full-screen quad and a material's
// passes. Main thread only.
namespace Graphics
{
// Flags of Blit and BlitWithMaterial.
enum BlitFlags : uint32_t
{
    kBlitSetTarget = 1,  // the destination becomes the target
    kBlitSetMainTex = 2, // "_MainTex" is the source, with the given scale and offset
};

// Up to this many taps, one texture-coordinate set each.
constexpr int kMaxBlitTaps = 4;

// The plain copy through "Hidden/BlitCopy" (or "Hidden/BlitCopyDepth" for a depth source). Without a source but with
// a destination, the active target's pixels (the current camera's target rectangle, else the destination's size) are
// grabbed into the destination.
void BlitTexture(ShaderPassContext& context, Texture* source, RenderTexture* destination);
void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material,
                      int pass, uint32_t flags, int cubeFace, const Vector2f& scale, const Vector2f& offset);
// The core: pass -1 draws every pass of the shader's first sub-shader, another pass outside its range is an error
// and draws nothing. Device matrices are saved and restored.
void Blit(ShaderPassContext& context, Texture* source, RenderTexture* destination, SharedMaterialData& material,
          const char* materialName, Shader* shader, int pass, uint32_t flags, int cubeFace, const Vector2f& scale,
          const Vector2f& offset);
// One quad per pass of the material with one texture-coordinate set per tap: tap k is shifted by offsets[k] texels of
// the source. More than kMaxBlitTaps taps are cut to that many.
void BlitMultiTap(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material,
                  int tapCount, const Vector2f* offsets, int cubeFace);

// Creates whichever copy material is missing; a copy shader that is not found is reported and its material stays
// missing.
void CreateBlitMaterials();
// Forgets both materials (shutdown; engine clean-up destroys them with every other object).
void ForgetBlitMaterials();
// Created on demand; null while its shader is not found.
Material* GetBlitCopyMaterial();
Material* GetBlitCopyDepthMaterial();

// The destination's surfaces, or the back buffer's for none; false when the destination cannot be created. Inside a
// filter chain the chain's final target draws with the depth buffer the camera rendered with, when sizes agree.
bool GetBlitTargetSurfaces(RenderTexture* destination, RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
// Makes the destination (or the back buffer) the target, mip 0; `flags` are render-target flags.
void SetBlitTarget(RenderTexture* destination, uint32_t flags, int cubeFace);
// Projection over 0..1 in x and y, depth -1 to 100; identity view.
void LoadFullScreenOrthoMatrix(GfxDevice& device);

// The filter chain's state, saved and restored around every chain run so that a filter may render cameras with
// chains of their own.
struct ImageFilterChainState
{
    bool insideFilter = false;
    RenderTexture* depthSource = nullptr; // the texture whose depth buffer the camera rendered with
    RenderTexture* finalTarget = nullptr;
};
ImageFilterChainState& GetImageFilterChainState();
} // namespace Graphics
