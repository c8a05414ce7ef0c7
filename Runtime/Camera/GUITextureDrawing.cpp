/*
 * Builds the vertices of screen-aligned textured quads, plain or nine-slice, and draws them
 * through the device's dynamic vertex buffer. The thin draw functions fill in default arguments
 * and go to DrawGUITextureImpl, which gets its vertices from BuildDrawTextureQuad, copies them
 * with a fixed index table into a buffer chunk, binds the texture on a material and draws the
 * chunk for the chosen passes. The built-in material and its shader stay in two file-level
 * pointers from the first request until ForgetGUITextureMaterial clears them.
 * BuildGUITextureNineSlice puts the texture's bottom at the smaller y, BuildDrawTextureQuad at the
 * larger y.
 */
#include "Runtime/Camera/GUITextureDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

// Cell 0 has corners 0, 1, 4 and 5 and becomes the triangles 0, 4, 1 and 1, 4, 5. Nine cells give
// 9 × 2 × 3 = 54 indices, which rely on the builders storing a vertex at 4 * row + column.
const uint16_t kNineSliceIndices[kGUINineSliceIndexCount] = {
    0, 4, 1,  1, 4,  5, 1, 5,  2,  2, 5,  6, 2, 6,  3,  3, 6,  7,  4,  8,  5,  5,  8,  9,  5,  9,  6,
    6, 9, 10, 6, 10, 7, 7, 10, 11, 8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15};
const uint16_t kPlainQuadIndices[kGUIPlainQuadIndexCount] = {0, 2, 1, 1, 2, 3};

namespace
{
constexpr const char* kGUITextureShaderName = "Hidden/Internal-GUITexture";
// The texture subsystem's value of a texture's lightmap format that never needs the padding compensation.
constexpr int kGUITextureUncompensatedLightmapFormat = 6;
// 24 bytes: 12 for the position, 4 for the colour, 8 for u and v.
constexpr uint32_t kGUIQuadStride = sizeof(GUIQuadVertex);

// Neither pointer owns its object: code that destroys the material has to call
// ForgetGUITextureMaterial as well, or the next draw gets the destroyed one.
Material* s_GUITextureMaterial = nullptr;
Shader* s_GUITextureShader = nullptr;
// Position, colour and the first texture coordinate: the layout of GUIQuadVertex.
StaticVertexFormat s_GUIQuadFormat((1u << kVertexChannelPosition) | (1u << kVertexChannelColor) |
                                   (1u << kVertexChannelTexCoord0));

VertexFormat& GUIQuadFormat()
{
    return *s_GUIQuadFormat.GetFormat();
}

uint8_t GUIChannelToByte(float value)
{
    return ColorRGBA32::UnitFloatToByte(value);
}

ShaderPassContext& GUIDefaultPassContext()
{
    // Constructed on the first call and then shared by the draws made without a global context, so
    // its contents carry over between them.
    static ShaderPassContext s_Fallback;
    return gShaderPassContext != nullptr ? *gShaderPassContext : s_Fallback;
}

void SetGUIVertex(GUIQuadVertex& vertex, float x, float y, float u, float v, ColorRGBA32 color)
{
    vertex.position = Vector3f(x, y, 0.0f);
    vertex.color = color;
    vertex.u = u;
    vertex.v = v;
}
} // namespace

float SnapGUIEdge(float edge)
{
    // Halves round the same way on both sides of zero: 13.5 gives 14 and -1.5 gives -1, where
    // std::round would give -2.
    return std::floor(edge + 0.5f);
}

ColorRGBA32 GUIColorToBytes(float r, float g, float b, float a)
{
    return ColorRGBA32(GUIChannelToByte(r), GUIChannelToByte(g), GUIChannelToByte(b), GUIChannelToByte(a));
}

void BuildGUITextureNineSlice(const Rectf& rect, int left, int right, int top, int bottom, int textureWidth,
                              int textureHeight, ColorRGBA32 color, GUIQuadVertex (&vertices)[kGUINineSliceVertexCount])
{
    // Both edges are snapped, not the width: x 13.5 with width 36 gives 14 and 50. Rectangles with
    // a common edge value thus meet without a gap or an overlap.
    const float xMin = SnapGUIEdge(rect.x);
    const float xMax = SnapGUIEdge(rect.x + rect.width);
    const float yMin = SnapGUIEdge(rect.y);
    const float yMax = SnapGUIEdge(rect.y + rect.height);
    const float tw = float(textureWidth);
    const float th = float(textureHeight);
    // A border counts as pixels on screen and as texels in the texture, so corners are not
    // stretched. Edges 14 and 50, borders of 2 and 8 texels give xs 14, 16, 48, 50 and us 0, 0.25,
    // 0.75, 1. Nothing is clamped: borders wider than the rectangle make the inner columns cross.
    const float xs[4] = {xMin, xMin + float(left), xMax - float(right), xMax};
    const float us[4] = {0.0f, float(left) / tw, 1.0f - float(right) / tw, 1.0f};
    const float ys[4] = {yMin, yMin + float(bottom), yMax - float(top), yMax};
    const float vs[4] = {0.0f, float(bottom) / th, 1.0f - float(top) / th, 1.0f};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            SetGUIVertex(vertices[4 * row + column], xs[column], ys[row], us[column], vs[row], color);
}

int BuildDrawTextureQuad(const GUIDrawTextureQuad& quad, GUIQuadVertex (&vertices)[kGUINineSliceVertexCount])
{
    const float tx = quad.texelSize.x;
    const float ty = quad.texelSize.y;
    // This is 1 when the texel size is 1 / width. A texel size of 1/128 with a width of 100 gives
    // 0.78125, so a source rectangle of 0 to 1 covers just that part.
    const float uScale = tx * float(quad.textureWidth);
    const float vScale = ty * float(quad.textureHeight);
    const Rectf& src = quad.sourceRect;
    const float s0 = uScale * src.x;
    const float s1 = uScale * (src.x + src.width);
    const float t0 = vScale * src.y;
    const float t1 = vScale * (src.y + src.height);
    const Rectf& rect = quad.screenRect;
    const float xMin = SnapGUIEdge(rect.x);
    const float xMax = SnapGUIEdge(rect.x + rect.width);
    const float yMin = SnapGUIEdge(rect.y);
    const float yMax = SnapGUIEdge(rect.y + rect.height);

    if (quad.left == 0 && quad.right == 0 && quad.top == 0 && quad.bottom == 0)
    {
        SetGUIVertex(vertices[0], xMin, yMax, s0, t0, quad.color);
        SetGUIVertex(vertices[1], xMax, yMax, s1, t0, quad.color);
        SetGUIVertex(vertices[2], xMin, yMin, s0, t1, quad.color);
        SetGUIVertex(vertices[3], xMax, yMin, s1, t1, quad.color);
        return kGUIPlainQuadVertexCount;
    }
    const float scale = quad.borderScale;
    const float xs[4] = {xMin, xMin + float(quad.left), xMax - float(quad.right), xMax};
    const float us[4] = {s0, s0 + float(quad.left) * tx * scale, s1 - float(quad.right) * tx * scale, s1};
    // Row 0 lies at yMax with t0, so the rows run towards smaller y while v grows. This keeps the
    // triangles' turning direction equal to that of the plain quad above.
    const float ys[4] = {yMax, yMax - float(quad.bottom), yMin + float(quad.top), yMin};
    const float vs[4] = {t0, t0 + float(quad.bottom) * ty * scale, t1 - float(quad.top) * ty * scale, t1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            SetGUIVertex(vertices[4 * row + column], xs[column], ys[row], us[column], vs[row], quad.color);
    return kGUINineSliceVertexCount;
}

Vector2f ComputeGUITextureScale(const GUITextureScaleInputs& in)
{
    // A size of 0 passes as a power of two, which leads to the neutral scale.
    const bool powerOfTwo = IsPowerOfTwoOrZero(in.width) && IsPowerOfTwoOrZero(in.height);
    if (in.dimension != 2 || powerOfTwo || in.supportsNonPowerOfTwo ||
        in.lightmapFormat == kGUITextureUncompensatedLightmapFormat)
        return Vector2f(1.0f, 1.0f);
    // Negative limits and shifts past the width of int would be undefined: both are clamped.
    const int shift = std::clamp(in.hasMipMap ? in.globalMipLimit : 0, 0, 30);
    // Both sizes are shifted down by the dropped mip levels before dividing: 100 in 128 gives
    // 0.78125, and at a limit of 3 it is 12 / 16 = 0.75. A device size shifted to 0 gives 1
    // instead of a division by zero.
    const auto factor = [shift](int data, int device)
    {
        const int divisor = device >> shift;
        return divisor < 1 ? 1.0f : float(data >> shift) / float(divisor);
    };
    return Vector2f(factor(in.dataWidth, in.deviceWidth), factor(in.dataHeight, in.deviceHeight));
}

GUITextureScaleInputs GUITextureScaleInputsOf(const Texture& texture, int width, int height)
{
    GUITextureScaleInputs in;
    in.dimension = texture.GetDimension();
    in.width = width;
    in.height = height;
    in.dataWidth = texture.GetDataWidth();
    in.dataHeight = texture.GetDataHeight();
    in.deviceWidth = texture.GetGPUWidth();
    in.deviceHeight = texture.GetGPUHeight();
    in.supportsNonPowerOfTwo = texture.IsNonPowerOfTwoAllowed();
    in.lightmapFormat = texture.GetUsageMode();
    in.hasMipMap = texture.HasMipMap();
    in.globalMipLimit = Texture::GetMasterTextureLimit();
    return in;
}

Material* GetGUITextureMaterial()
{
    if (s_GUITextureMaterial != nullptr)
        return s_GUITextureMaterial;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader(kGUITextureShaderName);
    // The default shader stands in when the name is not found, and it is then cached like the real
    // one: a shader registered later is not picked up until ForgetGUITextureMaterial. Finding no
    // shader at all stores nothing, so the next call tries again.
    if (shader == nullptr)
        shader = Shader::GetDefault();
    if (shader == nullptr)
        return nullptr;
    s_GUITextureShader = shader;
    s_GUITextureMaterial = Material::CreateMaterial(shader, Material::kInternalHideFlags);
    return s_GUITextureMaterial;
}

Shader* GetGUITextureShader()
{
    // Asking for the material first fills the shader pointer on first use.
    return GetGUITextureMaterial() != nullptr ? s_GUITextureShader : nullptr;
}

void ForgetGUITextureMaterial()
{
    s_GUITextureMaterial = nullptr;
    s_GUITextureShader = nullptr;
}

VertexDeclaration* GetGUIQuadVertexDeclaration(const uint32_t* channels)
{
    return GUIQuadFormat().GetVertexDeclaration(GetGfxDevice(), channels != nullptr ? channels[0] : 0);
}

void DrawGUITextureImpl(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right,
                        int top, int bottom, ColorRGBA32 color, float borderScale, Material* material, int pass)
{
    Material* guiMaterial = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    GUIDrawTextureQuad quad;
    quad.screenRect = screenRect;
    quad.sourceRect = sourceRect;
    quad.texelSize = texture->GetTexelSize();
    quad.textureWidth = texture->GetDataWidth();
    quad.textureHeight = texture->GetDataHeight();
    quad.left = left;
    quad.right = right;
    quad.top = top;
    quad.bottom = bottom;
    quad.borderScale = borderScale;
    quad.color = color;
    GUIQuadVertex vertices[kGUINineSliceVertexCount];
    const int vertexCount = BuildDrawTextureQuad(quad, vertices);
    const bool plain = vertexCount == kGUIPlainQuadVertexCount;
    const int indexCount = plain ? kGUIPlainQuadIndexCount : kGUINineSliceIndexCount;

    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    // Without a buffer or a chunk the draw is dropped silently.
    if (vbo == nullptr ||
        !vbo->GetChunk(kGUIQuadStride, uint32_t(vertexCount), uint32_t(indexCount), kPrimitiveTriangles, chunk))
        return;
    // The chunk has room for exactly the counts requested above, so both copies use these counts;
    // an index takes 2 bytes. The chunk is released once filled, and the pass loop can then draw
    // it repeatedly.
    std::memcpy(chunk.vertexPointer, vertices, size_t(vertexCount) * sizeof(GUIQuadVertex));
    std::memcpy(chunk.indexPointer, plain ? kPlainQuadIndices : kNineSliceIndices, size_t(indexCount) * 2);
    vbo->ReleaseChunk(chunk, uint32_t(vertexCount), uint32_t(indexCount));

    Material* used = material != nullptr ? material : guiMaterial;
    if (used == nullptr)
        return;
    const SharedMaterialData* data = used->PeekSharedData();
    // The properties are built before the texture is set below, since the material may have no
    // shared data yet or data not built.
    if (data == nullptr || !data->IsBuilt())
        used->BuildProperties();
    used->UnshareMaterialData();
    // The caller's material keeps its saved "_MainTex": only the block drawn with takes this texture.
    const GUITextureScaleInputs inputs =
        GUITextureScaleInputsOf(*texture, texture->GetDataWidth(), texture->GetDataHeight());
    used->SetDrawnTextureWithScaleOffset(FastPropertyName("_MainTex"), texture, ComputeGUITextureScale(inputs),
                                         Vector2f(0.0f, 0.0f));

    const int passCount = used->GetPassCount();
    // Reporting does not return: the loop below then matches no pass and draws nothing. With 8
    // passes, 7 is the last one accepted.
    if (pass >= passCount)
        ErrorString(Format("Invalid pass number (%d) for Graphics.DrawTexture. Material=%s, npasses=%d", pass,
                           used->GetName(), passCount)
                        .c_str());
    for (int i = 0; i < passCount; ++i)
    {
        // Any negative pass selects all of them, not just -1.
        if (pass >= 0 && pass != i)
            continue;
        // A null result means the pass can't be drawn, so it is skipped and the loop goes on.
        const uint32_t* channels = used->SetPass(i, GUIDefaultPassContext());
        if (channels != nullptr)
            vbo->DrawChunk(chunk, channels, kGUIQuadChannels, GetGUIQuadVertexDeclaration(channels), nullptr, 0);
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material, int pass)
{
    // The source rectangle covers the whole texture, and the zero borders select the four-vertex
    // quad.
    DrawGUITextureImpl(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, color, 1.0f, material, pass);
}

void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom,
                               ColorRGBA32 color, Material* material, int pass)
{
    DrawGUITextureImpl(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), left, right, top, bottom, color, 1.0f,
                       material, pass);
}

void DrawGUITextureWithSource(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right,
                              int top, int bottom, ColorRGBA32 color, Material* material, int pass)
{
    DrawGUITextureImpl(screenRect, texture, sourceRect, left, right, top, bottom, color, 1.0f, material, pass);
}

// m_Saved is initialised before the body runs, so it sees the caller's matrices and not the pixel
// ones set below.
GUIPixelMatrixScope::GUIPixelMatrixScope(GfxDevice& device, float width, float height) : m_Saved(device)
{
    SetupPixelMatrix(Rectf(0.0f, 0.0f, width, height), device, true);
    device.SetWorldMatrix(Matrix4x4f::identity);
}

// The restoring is done by the destruction of m_Saved.
GUIPixelMatrixScope::~GUIPixelMatrixScope() = default;
