/*
 * Draws the sky behind a camera's scene, as a textured cube or a finely split sphere, and holds
 * the geometry both need. RenderSkybox saves the device matrices, sets projection and world, sets
 * the lighting, then draws either cube faces or the sphere. Both draws fetch a cached vertex
 * buffer, apply a pass of the material's active sub-shader, and issue the triangles through
 * DrawSkyGeometry. The buffers sit in one file-wide record tied to a single device, so each fetch
 * first checks which device is current. The face and sphere draws set neither matrices nor lights,
 * so a direct caller must have done that already.
 */
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
constexpr int kSkyLightPositionVector = 34; // "_WorldSpaceLightPos0"
constexpr int kSkyLightColorVector = 35;    // "_LightColor0"
constexpr int kSkyFirstSHVector = 63;       // "vanto_SHAr" .. "vanto_SHC"
// Seven consecutive vector slots, 63 to 69, are cleared from kSkyFirstSHVector on.
constexpr int kSkySHVectorCount = 7;
constexpr uint32_t kSkyCubeStride = sizeof(SkyboxVertex);
constexpr uint32_t kSkySphereStride = sizeof(SkySphereVertex);
// Position, colour and the first texture coordinate: the layout of SkyboxVertex.
StaticVertexFormat s_SkyboxCubeFormat((1u << kVertexChannelPosition) | (1u << kVertexChannelColor) |
                                      (1u << kVertexChannelTexCoord0));
// The light modes the sphere draws: "ALWAYS", "VERTEX" and "FORWARDBASE".
constexpr uint32_t kSkySphereLightModes = 0x13;
// Keeps the cube's corners inside the far plane when the projection cannot be replaced: 0.99 / sqrt(3).
constexpr float kSkyStereoScale = 0.99f * 0.57735026f;
// Ten times the far distance would normally be clipped; it works because
// CalculateSkyboxProjectionMatrix moves the far plane to infinity.
constexpr float kSkyDistanceScale = 10.0f;
constexpr float kSkyNearScale = 0.01f;

// Corners seen from inside the cube: a top left, b top right, c bottom right, d bottom left.
// BuildSkyCube assigns the UVs by this order, so a face listed from another corner would show its
// image turned.
struct SkyFaceCorners
{
    float a[3], b[3], c[3], d[3];
};
// The row index is also the material pass index and the block of six vertices in the buffer, so
// reordering rows puts textures on the wrong sides.
constexpr SkyFaceCorners kSkyFaceCorners[kSkyboxFaceCount] = {
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},     // +Z
    {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}, // -Z
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},     // +X
    {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}}, // -X
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},     // +Y
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}, // -Y
};

constexpr SkyboxVertex MakeSkyVertex(const float (&p)[3], float u, float v)
{
    return SkyboxVertex{{p[0], p[1], p[2]}, {255, 255, 255, 255}, {u, v}};
}

// Expands each face into triangles a b c and a c d, which share the diagonal a-c and the same
// winding. For example, face 2 (+X) with i = 4 writes entry 2 * 6 + 4 = 16, corner c at (1, -1,
// -1) with UV (1, 0).
constexpr std::array<SkyboxVertex, kSkyboxCubeVertexCount> BuildSkyCube()
{
    std::array<SkyboxVertex, kSkyboxCubeVertexCount> out{};
    for (int f = 0; f < kSkyboxFaceCount; ++f)
    {
        const SkyFaceCorners& face = kSkyFaceCorners[f];
        const SkyboxVertex a = MakeSkyVertex(face.a, 0, 1);
        const SkyboxVertex b = MakeSkyVertex(face.b, 1, 1);
        const SkyboxVertex c = MakeSkyVertex(face.c, 1, 0);
        const SkyboxVertex d = MakeSkyVertex(face.d, 0, 0);
        const SkyboxVertex order[kSkyboxFaceVertexCount] = {a, b, c, a, c, d};
        for (int i = 0; i < kSkyboxFaceVertexCount; ++i)
            out[static_cast<size_t>(f * kSkyboxFaceVertexCount + i)] = order[i];
    }
    return out;
}
constexpr std::array<SkyboxVertex, kSkyboxCubeVertexCount> kSkyCube = BuildSkyCube();

// The device buffers, made on first draw for the device current then; forgotten when that device goes (it
// deletes what it made) and when another device is current.
struct SkyBuffers
{
    // Only compared with the current device, never called through, so a pointer to a device that
    // has gone does no harm here.
    GfxDevice* device = nullptr;
    GfxBuffer* cube = nullptr;
    GfxBuffer* sphere = nullptr;
    uint32_t sphereVertexCount = 0;
};
SkyBuffers s_SkyBuffers;
// Kept outside SkyBuffers so that forgetting the buffers does not reset it; otherwise the callback
// would be registered again for the next device.
bool s_SkyForgetRegistered = false;

// Drops the pointers without deleting anything. Deletion belongs to ReleaseSkyboxBuffers or to the
// device itself.
void ForgetSkyBuffers()
{
    s_SkyBuffers = SkyBuffers();
}

// Must run before a cached buffer is read, because a buffer made by one device cannot be drawn by
// another. A change of device clears the whole record first, so both buffers and the vertex count
// start afresh.
void AdoptSkyDevice(GfxDevice& device)
{
    if (!s_SkyForgetRegistered)
    {
        GetGfxDeviceDestroyedCallbacks().Register(&ForgetSkyBuffers);
        s_SkyForgetRegistered = true;
    }
    if (s_SkyBuffers.device != &device)
    {
        ForgetSkyBuffers();
        s_SkyBuffers.device = &device;
    }
}

// If creation fails the cached pointer stays null, so the caller gets null and the next draw tries
// again.
GfxBuffer* GetSkyCubeBuffer(GfxDevice& device)
{
    AdoptSkyDevice(device);
    if (s_SkyBuffers.cube == nullptr)
    {
        s_SkyBuffers.cube = device.CreateVertexBuffer();
        if (s_SkyBuffers.cube != nullptr)
            device.UpdateBuffer(s_SkyBuffers.cube, 0, 0, sizeof(kSkyboxCubeVertices), kSkyboxCubeVertices, true);
    }
    return s_SkyBuffers.cube;
}

// Builds the vertices only when there is no buffer yet; later calls return the stored count. When
// creation fails, vertexCount comes back as 0 together with a null buffer.
GfxBuffer* GetSkyboxSphereBuffer(GfxDevice& device, uint32_t& vertexCount)
{
    AdoptSkyDevice(device);
    if (s_SkyBuffers.sphere == nullptr)
    {
        dynamic_array<SkySphereVertex> vertices(kMemTempAlloc);
        BuildSkyboxSphereVertices(vertices);
        s_SkyBuffers.sphere = device.CreateVertexBuffer();
        if (s_SkyBuffers.sphere != nullptr)
        {
            device.UpdateBuffer(s_SkyBuffers.sphere, 0, 0, vertices.size() * sizeof(SkySphereVertex), vertices.data(),
                                true);
            s_SkyBuffers.sphereVertexCount = static_cast<uint32_t>(vertices.size());
        }
    }
    vertexCount = s_SkyBuffers.sphereVertexCount;
    return s_SkyBuffers.sphere;
}

VertexFormat& GetSkyboxCubeVertexFormat()
{
    return *s_SkyboxCubeFormat.GetFormat();
}

// The offsets mirror SkySphereVertex: 12 bytes of position, 4 of colour, then 12 of direction, 28
// in total. Change the struct and this layout together. Unlike the cube's two-component UV, the
// texture coordinate here has three components.
VertexFormat& GetSkyboxSphereVertexFormat()
{
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, kElementFloat32, 3};
    layout[kVertexChannelColor] = {0, 12, kElementUNorm8, 4};
    layout[kVertexChannelTexCoord0] = {0, 16, kElementFloat32, 3};
    return GetVertexFormatCache().GetOrCreate(layout);
}

// The default pass context; before it exists (tools, tests) a context of the caller's own.
class SkyPassContext
{
public:
    // The own context is created at most once and reused by later calls on the same object, so the
    // passes of one sphere draw share it. The reference may point into this object and must not
    // outlive it.
    ShaderPassContext& Get()
    {
        if (gShaderPassContext != nullptr)
            return *gShaderPassContext;
        if (!m_Own.has_value())
            m_Own.emplace();
        return *m_Own;
    }

private:
    std::optional<ShaderPassContext> m_Own;
};

// Returns null for a missing shader, a shader without its internal form, or an active index
// outside the list; callers then draw nothing.
ShaderLab::SubShader* ActiveSubShader(const Material& material)
{
    Shader* shader = material.GetShader();
    ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (form == nullptr || form->activeSubShader < 0 ||
        static_cast<size_t>(form->activeSubShader) >= form->subShaders.size())
        return nullptr;
    return form->subShaders[static_cast<size_t>(form->activeSubShader)];
}

// One non-indexed triangle list from one stream, with default streams for channels the pass reads and the
// format lacks.
void DrawSkyGeometry(GfxDevice& device, const uint32_t* channels, GfxBuffer* buffer, uint32_t stride,
                     VertexFormat& format, uint32_t firstVertex, uint32_t vertexCount)
{
    // The same mask selects the default streams and the vertex declaration, so the two agree on
    // which channels are bound.
    const uint32_t requested = channels[0];
    MeshDrawBuffers buffers;
    buffers.streams[0] = {buffer, stride};
    buffers.streamCount = 1;
    // The default streams must reach the last vertex read, not just cover the count: the last cube
    // face starts at 30 and draws 6, so 36 vertices are needed.
    AddDefaultStreamsForMissingChannels(device, buffers, firstVertex + vertexCount, requested,
                                        format.GetAvailableChannels());
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = firstVertex;
    range.vertexCount = vertexCount;
    device.DrawBuffers(nullptr, buffers.streams, buffers.streamCount, &range, 1,
                       format.GetVertexDeclaration(device, requested), nullptr);
}

// Scale and position only, no rotation, so the sky keeps its world orientation while its centre
// follows the camera.
Matrix4x4f SkyWorldMatrix(const Vector3f& position, float scale)
{
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    world.SetPosition(position);
    return world;
}

// Normalizing puts the midpoint back on the unit sphere: (0, 1, 0) and (1, 0, 0) average to (0.5,
// 0.5, 0) and give about (0.707, 0.707, 0). Opposite points would average to zero, but no edge of
// the octahedron joins such a pair.
Vector3f SkyMidpoint(const Vector3f& p, const Vector3f& q)
{
    return Normalize(p * 0.5f + q * 0.5f);
}

void PushSkyTriangle(dynamic_array<Vector3f>& out, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Appends to out, which must be a different array from in: a, b and c are references into in, and
// growing that array would leave them dangling. Copied triangles stay one, split triangles become
// three.
void SplitNearHorizon(const dynamic_array<Vector3f>& in, dynamic_array<Vector3f>& out, float threshold)
{
    for (size_t t = 0; t + 3 <= in.size(); t += 3)
    {
        const Vector3f& a = in[t];
        const Vector3f& b = in[t + 1];
        const Vector3f& c = in[t + 2];
        // One corner above or below the band is enough to leave the triangle whole; a corner
        // exactly at the threshold still counts as inside.
        if (std::max({std::fabs(a.y), std::fabs(b.y), std::fabs(c.y)}) > threshold)
        {
            PushSkyTriangle(out, a, b, c);
            continue;
        }
        // The edge whose ends differ least in height is split from the apex opposite it.
        const float dAB = std::fabs(b.y - a.y);
        const float dBC = std::fabs(b.y - c.y);
        const float dCA = std::fabs(c.y - a.y);
        const Vector3f* apex;
        const Vector3f* e;
        const Vector3f* f;
        // With heights a = 0, b = 0 and c = 0.2, edge a-b is the level one and c becomes the apex.
        // In each branch apex, e, f is a rotation of a, b, c, which keeps the winding.
        if (dAB < dBC && dAB < dCA)
        {
            apex = &c;
            e = &a;
            f = &b;
        }
        else if (dBC < dAB && dBC < dCA)
        {
            apex = &a;
            e = &b;
            f = &c;
        }
        else
        {
            apex = &b;
            e = &c;
            f = &a;
        }
        // Only the two sides that meet at the apex are halved; the edge e-f stays whole. This adds
        // detail in height without adding any along the horizon.
        const Vector3f m = SkyMidpoint(*apex, *e);
        const Vector3f n = SkyMidpoint(*apex, *f);
        PushSkyTriangle(out, *apex, m, n);
        // The remaining quad m, e, f, n is cut along its shorter diagonal, which avoids thin
        // slivers. Equal diagonals use n-e. Both cuts keep the winding of the source triangle.
        if (SqrMagnitude(n - *e) > SqrMagnitude(m - *f))
        {
            PushSkyTriangle(out, m, *e, *f);
            PushSkyTriangle(out, n, m, *f);
        }
        else
        {
            PushSkyTriangle(out, n, m, *e);
            PushSkyTriangle(out, n, *e, *f);
        }
    }
}
} // namespace

// Entries are listed one by one, so raising kSkyboxCubeVertexCount without extending the list
// would leave zeroed vertices at the end.
const SkyboxVertex kSkyboxCubeVertices[kSkyboxCubeVertexCount] = {
    kSkyCube[0],  kSkyCube[1],  kSkyCube[2],  kSkyCube[3],  kSkyCube[4],  kSkyCube[5],  kSkyCube[6],  kSkyCube[7],
    kSkyCube[8],  kSkyCube[9],  kSkyCube[10], kSkyCube[11], kSkyCube[12], kSkyCube[13], kSkyCube[14], kSkyCube[15],
    kSkyCube[16], kSkyCube[17], kSkyCube[18], kSkyCube[19], kSkyCube[20], kSkyCube[21], kSkyCube[22], kSkyCube[23],
    kSkyCube[24], kSkyCube[25], kSkyCube[26], kSkyCube[27], kSkyCube[28], kSkyCube[29], kSkyCube[30], kSkyCube[31],
    kSkyCube[32], kSkyCube[33], kSkyCube[34], kSkyCube[35],
};

// The face order differs from that of the sky cube: index 0 is +X here but +Z in kSkyFaceCorners,
// so indices cannot be exchanged. In each row the third axis is the cross product of the first
// two; for +X, (0, 0, -1) x (0, -1, 0) = (-1, 0, 0).
const float kCubemapFaceBases[6][9] = {
    {0, 0, -1, 0, -1, 0, -1, 0, 0}, // +X
    {0, 0, 1, 0, -1, 0, 1, 0, 0},   // -X
    {1, 0, 0, 0, 0, 1, 0, -1, 0},   // +Y
    {1, 0, 0, 0, 0, -1, 0, 1, 0},   // -Y
    {1, 0, 0, 0, -1, 0, 0, 0, -1},  // +Z
    {-1, 0, 0, 0, -1, 0, 0, 0, 1},  // -Z
};

// Two arrays take turns as source and target, swapped after each pass, so current always holds the
// latest mesh. The 8 starting triangles become 8 * 4 * 4 * 4 = 512, or 1536 unshared vertices,
// before the horizon passes. Zero or negative horizonPasses leaves it at that.
void BuildSkyboxSphereVertices(dynamic_array<SkySphereVertex>& out, int horizonPasses)
{
    const Vector3f up(0, 1, 0), down(0, -1, 0);
    const Vector3f px(1, 0, 0), nx(-1, 0, 0), pz(0, 0, 1), nz(0, 0, -1);
    dynamic_array<Vector3f> first(kMemTempAlloc);
    dynamic_array<Vector3f> second(kMemTempAlloc);
    dynamic_array<Vector3f>* current = &first;
    dynamic_array<Vector3f>* next = &second;
    current->reserve(24);
    PushSkyTriangle(*current, up, nz, px);
    PushSkyTriangle(*current, up, px, pz);
    PushSkyTriangle(*current, up, pz, nx);
    PushSkyTriangle(*current, up, nx, nz);
    PushSkyTriangle(*current, down, px, nz);
    PushSkyTriangle(*current, down, pz, px);
    PushSkyTriangle(*current, down, nx, pz);
    PushSkyTriangle(*current, down, nz, nx);

    for (int pass = 0; pass < 3; ++pass)
    {
        next->clear();
        next->reserve(current->size() * 4);
        for (size_t t = 0; t + 3 <= current->size(); t += 3)
        {
            const Vector3f a = (*current)[t], b = (*current)[t + 1], c = (*current)[t + 2];
            const Vector3f ab = SkyMidpoint(a, b), bc = SkyMidpoint(b, c), ca = SkyMidpoint(c, a);
            PushSkyTriangle(*next, a, ab, ca);
            PushSkyTriangle(*next, ab, b, bc);
            // The middle triangle and the three corner ones all keep the winding of a, b, c; a
            // flipped one could vanish under back-face culling.
            PushSkyTriangle(*next, bc, ca, ab);
            PushSkyTriangle(*next, c, ca, bc);
        }
        std::swap(current, next);
    }
    for (int pass = 0; pass < horizonPasses; ++pass)
    {
        next->clear();
        next->reserve(current->size() * 4);
        // The band halves each time: pass 0 splits triangles within 0.5 of the horizon, pass 1
        // within 0.25. Reserving four times the size is ample, as a split yields three triangles.
        SplitNearHorizon(*current, *next, std::ldexp(1.0f, -(pass + 1)));
        std::swap(current, next);
    }

    out.clear();
    out.reserve(current->size());
    for (const Vector3f& p : *current)
        out.push_back(SkySphereVertex{p, {255, 255, 255, 255}, p});
}

// Every value is written even without a sun, so nothing from earlier rendering leaks into the sky
// shader. The direction then stays (0, 0, -1) and the colour black.
void SetupSkyboxLighting(GfxDevice& device)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    Light* sun = settings != nullptr ? settings->GetSun() : nullptr;
    Vector3f direction(0, 0, -1);
    if (sun != nullptr)
    {
        if (Transform* transform = sun->GetGameObjectPtr() != nullptr ? sun->GetGameObject().QueryTransform() : nullptr)
            direction = transform->TransformDirection(Vector3f(0, 0, -1));
    }
    // The vector points towards the light, against its forward axis; w = 0 marks it as a direction
    // rather than a position.
    device.SetBuiltinVector(kSkyLightPositionVector, Vector4f(direction, 0.0f));
    Vector4f color(0, 0, 0, 0);
    // While a cube map is being rendered the sun keeps its direction but its colour stays black.
    if (sun != nullptr && Camera::GetCubemapRenderDepth() == 0)
    {
        const ColorRGBAf& c = sun->GetLightData().m_RenderConstants.color;
        color = Vector4f(c.r, c.g, c.b, c.a);
    }
    device.SetBuiltinVector(kSkyLightColorVector, color);

    SkyPassContext context;
    SetupVertexLitLights(device, 0, nullptr, context.Get());

    // Sky shaders see no ambient probe: the constants of a zeroed probe are all zero.
    BuiltinPropertySetter setter(device);
    for (int i = 0; i < kSkySHVectorCount; ++i)
        setter.SetVector(kSkyFirstSHVector + i, Vector4f(0, 0, 0, 0));
    if (setter.HasEntries())
        setter.Flush();
}

// A face index out of range, a missing buffer or sub-shader, too few passes, or a pass that is not
// a normal one draws nothing. Face 3, for example, uses pass 3 and vertices 18 to 23.
void DrawSkyboxCubeFace(Material& material, int face)
{
    if (face < 0 || face >= kSkyboxFaceCount)
        return;
    GfxDevice& device = GetGfxDevice();
    GfxBuffer* buffer = GetSkyCubeBuffer(device);
    ShaderLab::SubShader* subShader = ActiveSubShader(material);
    if (buffer == nullptr || subShader == nullptr || face >= subShader->GetPassCount())
        return;
    ShaderLab::Pass& pass = *subShader->GetPass(face);
    if (pass.GetType() != kSerializedPassNormal)
        return;
    SkyPassContext context;
    const uint32_t* channels = material.ApplyPass(pass, context.Get(), material.GetShader(), face);
    // Without a channel mask the pass was not applied, so drawing would use whatever state was set
    // before.
    if (channels == nullptr)
        return;
    DrawSkyGeometry(device, channels, buffer, kSkyCubeStride, GetSkyboxCubeVertexFormat(),
                    static_cast<uint32_t>(face * kSkyboxFaceVertexCount), kSkyboxFaceVertexCount);
}

void DrawSkyboxSphere(Material& material)
{
    GfxDevice& device = GetGfxDevice();
    uint32_t vertexCount = 0;
    GfxBuffer* buffer = GetSkyboxSphereBuffer(device, vertexCount);
    ShaderLab::SubShader* subShader = ActiveSubShader(material);
    if (buffer == nullptr || subShader == nullptr)
        return;
    SkyPassContext context;
    for (int i = 0; i < subShader->GetPassCount(); ++i)
    {
        ShaderLab::Pass& pass = *subShader->GetPass(i);
        const int lightMode = pass.lightMode;
        // The range test comes first because shifting by a negative or too large amount is
        // undefined. The mask 0x13 is binary 10011, so modes 0, 1 and 4 pass and modes 2 and 3 are
        // skipped.
        if (lightMode < 0 || lightMode > ShaderLab::kLightModeForwardBase ||
            ((kSkySphereLightModes >> lightMode) & 1) == 0)
            continue;
        if (pass.GetType() != kSerializedPassNormal)
            continue;
        const uint32_t* channels = material.ApplyPass(pass, context.Get(), material.GetShader(), i);
        // A pass that cannot be applied is skipped on its own; later passes still draw.
        if (channels == nullptr)
            continue;
        DrawSkyGeometry(device, channels, buffer, kSkySphereStride, GetSkyboxSphereVertexFormat(), 0, vertexCount);
    }
}

Matrix4x4f CalculateSkyboxProjectionMatrix(const Camera& camera)
{
    // A camera near plane of 0.3 becomes 0.003, so geometry close to the eye is not cut. An
    // orthographic camera can make this negative.
    const float nearClip = camera.GetNear() * kSkyNearScale;
    Matrix4x4f projection =
        camera.GetOrthographic() ? Matrix4x4f::identity : camera.GetSkyboxProjectionMatrix(nearClip);
    // The far plane at infinity: the sky lands just in front of the far end of the depth range.
    projection.Get(2, 2) = std::bit_cast<float>(0xBF7FFFEFu);
    // Makes w grow with the distance in front of the camera, which gives the perspective divide
    // even when the matrix started as identity.
    projection.Get(3, 2) = -1.0f;
    // An orthographic near plane may lie behind the camera; taken as it is, it would push the sky past the far end.
    const float depthNear = camera.GetOrthographic() ? std::max(nearClip, 0.0f) : nearClip;
    // For a perspective camera, depth after the divide at distance d is about 0.999999 - 1.999999
    // * near / d. That is -1 at the near plane and approaches 0.999999 far away, never reaching 1,
    // so the sky is not clipped however large it is.
    projection.Get(2, 3) = depthNear * -1.999999f;
    return projection;
}

void RenderSkybox(Material* material, Camera& camera)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Must be constructed before the first matrix change, since it captures the state that is put
    // back when the function returns.
    DeviceMatricesState saved(device);
    const float farClip = camera.GetFar();
    const Vector3f position = camera.GetPosition();
    IVRDevice* vr = GetIVRDevice();
    // Here the device's own projection stays, so the sky must fit inside its far plane. With a far
    // distance of 1000 the scale is about 571.6, and a cube corner, sqrt(3) times farther out,
    // lies at 990.
    if (camera.IsStereoEnabled() && vr != nullptr && !vr->CanReplaceProjection())
        device.SetWorldMatrix(SkyWorldMatrix(position, farClip * kSkyStereoScale));
    else
    {
        device.SetProjectionMatrix(CalculateSkyboxProjectionMatrix(camera));
        // Refreshes the combined matrix after the projection changed, so that shaders do not use
        // the old product.
        device.UpdateViewProjectionMatrix();
        device.SetWorldMatrix(SkyWorldMatrix(position, farClip * kSkyDistanceScale));
    }
    SetupSkyboxLighting(device);
    const Shader* shader = material->GetShader();
    // Lit passes rule out the cube even when there are exactly six. A material without a shader
    // takes the sphere path, which finds no sub-shader and draws nothing.
    if (material->GetPassCount() == kSkyboxFaceCount && shader != nullptr && !shader->HasLitPasses())
    {
        for (int face = 0; face < kSkyboxFaceCount; ++face)
            DrawSkyboxCubeFace(*material, face);
    }
    else
        DrawSkyboxSphere(*material);
}

void ReleaseSkyboxBuffers()
{
    // Buffers are deleted only through the device that made them. With no device, or a different
    // one current, the pointers are simply dropped below.
    if (GfxDevice* device = GetUncheckedGfxDevice(); device != nullptr && device == s_SkyBuffers.device)
    {
        if (s_SkyBuffers.cube != nullptr)
            device->DeleteBuffer(s_SkyBuffers.cube);
        if (s_SkyBuffers.sphere != nullptr)
            device->DeleteBuffer(s_SkyBuffers.sphere);
    }
    ForgetSkyBuffers();
}
