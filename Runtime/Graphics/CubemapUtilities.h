#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"

class GfxDevice;
class Material;
class RenderTexture;
class Texture;

// What one full-face quad is drawn with: the material whose pass 0 is applied (again whenever it changes) and the
// properties handed to the device for the next face, emptied after it.
struct CubeFaceDrawContext
{
    GfxDevice* device = nullptr;
    Material* material = nullptr;
    Material* appliedMaterial = nullptr;
    ShaderPropertySheet properties{kMemTempAlloc};
};

// One quad over face `face` of mip `mip` of the cube, its corners carrying the face's cube directions, at depth z.
void DrawCubeFace(GfxDevice& device, CubeFaceDrawContext& context, RenderTexture& cube, int mip, int face, float z);

// Every face and mip of the destination drawn by "Hidden/CubeBlend" from A and B with the weight (clamped to 0..1)
// as "_value"; with A = B and weight 1 a copy. False, drawing nothing, without the shader.
bool CubemapBlend(Texture* a, Texture* b, RenderTexture* destination, float weight);

// Blurs the mips of the faces in `faceMask` from `firstMip` to `lastMip` (all for -1), ping-ponging between A (the
// rendered cube, which ends with the chain) and B (its work twin); with `finish` the chain is completed into A.
// -1 without a texture or a shader; 1 when this call completed the chain of face 5, else 0.
int ConvolveCubemap(RenderTexture* a, RenderTexture* b, bool keep, int faceMask, int firstMip, uint32_t lastMip,
                    bool finish);
