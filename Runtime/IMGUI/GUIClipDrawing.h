#pragma once

// Immediate-mode GUI quads and text clipped on the GPU: the GUI materials multiply what they draw by a 16 x 16
// alpha texture whose border texels are transparent, sampled through the matrix SetGUIClipTextureMatrix
// derives from the visible rectangle, so everything outside that rectangle vanishes. The texture and the
// three materials are made on first use and kept (made again if something destroyed them). Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"

class Material;
class Texture;
class Texture2D;

namespace TextRendering
{
class Font;
class TextMeshGenerator;
} // namespace TextRendering

inline constexpr int kGUIClipTextureSize = 16;

// The hidden texture "VantoGUIClip" (one byte a texel: 255 inside, 0 on the one-texel frame), set as the
// global texture "_GUIClipTexture" when made.
Texture2D* EnsureGUIClipTexture();
// "Hidden/Internal-GUITextureBlit": draws a texture's colour without its alpha, clipped.
Material* GetGUIBlitMaterial();
// "Hidden/Internal-GUITextureClip": textured GUI quads, alpha-blended and clipped.
Material* GetGUIClipMaterial();
// "Hidden/Internal-GUITextureClipText": generated text meshes, clipped.
Material* GetGUIClipTextMaterial();

// Destroys the clip texture and materials made so far; they are made again when next asked for (a test
// that changes the device or the global properties starts them anew).
void ReleaseGUIClipResources();

// One textured quad over `rect` (y down) with nine-slice borders through the clip material, every pass.
void DrawGUITextureClipped(const Rectf& rect, Texture* texture, const ColorRGBAf& color, int left, int right, int top,
                           int bottom);
// A generated text mesh anchored in `rect` through the clip-text material; the text's colour is in its
// vertices. `font` (may be null) is the drawing style's font, whose texture the material samples.
void DrawGUIText(TextRendering::Font* font, const Rectf& rect, const TextRendering::TextMeshGenerator& generator);
