#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/DeviceMatrices.h"

class GfxDevice;
class Material;
class Shader;
class Texture;
struct VertexDeclaration;
struct ShaderPassContext;

// Screen-aligned textured quads with optional nine-slice borders, drawn through the dynamic vertex buffer
// with the built-in "Hidden/Internal-GUITexture" material unless a material is given. Main thread only.

// One vertex in the dynamic vertex buffer.
struct GUIQuadVertex
{
    Vector3f position; // z is 0
    ColorRGBA32 color;
    float u;
    float v;
};
static_assert(sizeof(GUIQuadVertex) == 24);

constexpr int kGUINineSliceVertexCount = 16;
constexpr int kGUINineSliceIndexCount = 54;
constexpr int kGUIPlainQuadVertexCount = 4;
constexpr int kGUIPlainQuadIndexCount = 6;
// Cells of four rows of four vertices, row-major, each as two triangles.
extern const uint16_t kNineSliceIndices[kGUINineSliceIndexCount];
extern const uint16_t kPlainQuadIndices[kGUIPlainQuadIndexCount];

// Pixel edge: halves go up, also below zero.
float SnapGUIEdge(float edge);
// Each channel clamped to 0..1, × 255, + 0.5, truncated.
ColorRGBA32 GUIColorToBytes(float r, float g, float b, float a);

// The nine-slice of a GUI texture component: rows from the rectangle's bottom (smaller y), texture size
// `textureWidth` × `textureHeight`. Always 16 vertices, also with zero borders.
void BuildGUITextureNineSlice(const Rectf& rect, int left, int right, int top, int bottom, int textureWidth,
                              int textureHeight, ColorRGBA32 color,
                              GUIQuadVertex (&vertices)[kGUINineSliceVertexCount]);

// The quad of a textured draw over a rectangle whose y grows downwards (the texture's bottom at the larger
// y). Returns the vertex count: 4 when every border is 0, else 16.
struct GUIDrawTextureQuad
{
    Rectf screenRect;
    Rectf sourceRect; // texture coordinates 0 to 1
    Vector2f texelSize;
    int textureWidth = 0;
    int textureHeight = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    float borderScale = 1.0f;
    ColorRGBA32 color;
};
int BuildDrawTextureQuad(const GUIDrawTextureQuad& quad, GUIQuadVertex (&vertices)[kGUINineSliceVertexCount]);

// The "_MainTex" scale that hides the padding a device without non-power-of-two sizes added; the offset is
// always (0, 0).
struct GUITextureScaleInputs
{
    int dimension = 2;
    // Sizes the power-of-two test is made on.
    int width = 0;
    int height = 0;
    int dataWidth = 0;
    int dataHeight = 0;
    int deviceWidth = 0;
    int deviceHeight = 0;
    bool supportsNonPowerOfTwo = false;
    int lightmapFormat = 0;
    bool hasMipMap = false;
    int globalMipLimit = 0;
};
Vector2f ComputeGUITextureScale(const GUITextureScaleInputs& inputs);
// The inputs as the texture reports them, with the power-of-two test on `width` × `height`.
GUITextureScaleInputs GUITextureScaleInputsOf(const Texture& texture, int width, int height);

// The built-in material, made on first use from "Hidden/Internal-GUITexture" (found through the shader name
// map, the error shader without it); null when no shader can be had. ForgetGUITextureMaterial drops the
// reference without destroying anything.
Material* GetGUITextureMaterial();
Shader* GetGUITextureShader();
void ForgetGUITextureMaterial();

// The vertex declaration of the GUI quad layout for the channels a pass reads (`channels[0]`).
VertexDeclaration* GetGUIQuadVertexDeclaration(const uint32_t* channels);
// Position, colour and first texture coordinate.
constexpr uint32_t kGUIQuadChannels = 13;

// Draws with the current device matrices; `pass` -1 draws every pass of the material. Colour in bytes.
void DrawGUITextureImpl(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right,
                        int top, int bottom, ColorRGBA32 color, float borderScale, Material* material, int pass);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material, int pass);
void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom,
                               ColorRGBA32 color, Material* material, int pass);
void DrawGUITextureWithSource(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right,
                              int top, int bottom, ColorRGBA32 color, Material* material, int pass);

// The device matrices screen-pixel drawing replaces while it draws: a pixel projection over a width × height
// rectangle, identity view and world; restored when the scope ends.
class GUIPixelMatrixScope
{
public:
    GUIPixelMatrixScope(GfxDevice& device, float width, float height);
    ~GUIPixelMatrixScope();
    GUIPixelMatrixScope(const GUIPixelMatrixScope&) = delete;
    GUIPixelMatrixScope& operator=(const GUIPixelMatrixScope&) = delete;

private:
    DeviceMatricesState m_Saved;
};
