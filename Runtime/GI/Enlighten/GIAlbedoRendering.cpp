/*
 * Draws the renderers of one system in lightmap space and hands back their albedo or emission as
 * RGBA bytes. BuildMetaPassItems turns the scene mapping into a draw list; the two public image
 * functions send such a list through RenderImage, which has RenderAlbedoOrEmission draw it and
 * then either dilates and halves the result or copies it. The drawing borrows the global device,
 * so matrices, wireframe and sRGB write are saved first and put back after the readback, and a
 * frame is opened only when none is running.
 */
#include "Runtime/GI/Enlighten/GIAlbedoRendering.h"

#include <cstring>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GI/Enlighten/GIAlbedoImages.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GISceneMapping.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/Terrain.h"
#include "Shims/GIKit/Guid.h"

namespace
{
bool RenderImage(int32_t kind, int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* output,
                 int32_t halvings, int32_t dilationPasses, uint32_t flags, bool postProcess, const EcmMap* chartMap)
{
    // The full-size image lives in temporary memory, and the output is written only after the
    // drawing has succeeded, so a false result leaves the caller's buffer as it was.
    dynamic_array<uint8_t> image(kMemTempAlloc);
    if (!RenderAlbedoOrEmission(kind, width, height, items, flags, image))
        return false;
    // Without post-processing the copy is width × height × 4 bytes whatever halvings says, so a 64
    // × 32 image needs 8192 bytes in the output.
    if (postProcess)
        DilateAndDownsample(image.data(), width, height, halvings, dilationPasses, output, chartMap);
    else
        std::memcpy(output, image.data(), image.size());
    return true;
}
} // namespace

void BuildMetaPassItems(const GISceneMapping& mapping, const gikit::GeoGuid& system, dynamic_array<MetaPassItem>& items)
{
    // The two 8-byte halves of the identifier are laid end to end to form the 16-byte key the
    // mapping looks systems up by.
    Hash128 systemHash;
    std::memcpy(systemHash.bytes, &system.a, 8);
    std::memcpy(systemHash.bytes + 8, &system.b, 8);
    const int32_t systemIndex = mapping.GetSystemIndex(systemHash);
    const GISystemInformation* info = mapping.GetSystemInformation(systemHash);
    // An unknown system adds nothing; items already in the list stay, since this function only
    // appends.
    if (info == nullptr || systemIndex < 0)
        return;
    for (uint32_t i = 0; i < info->rendererSize; ++i)
    {
        const size_t index = static_cast<size_t>(info->rendererIndex) + i;
        // The range comes from the system's record, so it is held against the renderer array, and
        // a range running past the end is cut short.
        if (index >= mapping.m_Renderers.size())
            break;
        const GIRendererInformation& entry = mapping.m_Renderers[index];
        MetaPassItem item;
        item.instanceID = entry.renderer.GetInstanceID();
        Object* object = ResolvePPtr(item.instanceID);
        // The object may be gone or may be a terrain; the scale-offset is then computed from a
        // null renderer and the mapping entry alone.
        const BaseRenderer* renderer =
            object != nullptr && object->IsDerivedFrom(&TypeOf::Renderer) ? static_cast<Renderer*>(object) : nullptr;
        item.lightmapST = ComputeDynamicLightmapSTInSystem(renderer, entry);
        int32_t firstSystem = 0;
        int32_t nx = 0;
        int32_t ny = 0;
        // The tile counts are tested before they are used as divisors, and the system must lie
        // among the nx × ny systems that start at firstSystem.
        if (object != nullptr && object->IsDerivedFrom(&TypeOf::Terrain) &&
            mapping.GetTerrainChunksInformation(firstSystem, item.instanceID, &nx, &ny) && nx > 0 && ny > 0 &&
            systemIndex >= firstSystem && systemIndex - firstSystem < nx * ny)
        {
            // Chunks count along x first. With nx 4, ny 2, firstSystem 10 and systemIndex 16 the
            // chunk is 6, in column 2 of row 1, giving scale (0.25, 0.5) and offset (0.5, 0.5).
            const int32_t chunk = systemIndex - firstSystem;
            item.textureScale = Vector2f(1.0f / static_cast<float>(nx), 1.0f / static_cast<float>(ny));
            item.textureOffset = Vector2f(static_cast<float>(chunk % nx) / static_cast<float>(nx),
                                          static_cast<float>(chunk / nx) / static_cast<float>(ny));
            const Vector4f& u = static_cast<Terrain*>(object)->GetChunkDynamicUVST();
            const Vector4f s = item.lightmapST;
            // Composes two transforms, the chunk's first and the system's second: s.x * (u.x * t +
            // u.z) + s.z. With s.x 0.5, s.z 0.25, u.x 0.5 and u.z 0.5 the scale is 0.25 and the
            // offset 0.5.
            item.lightmapST = Vector4f(s.x * u.x, s.y * u.y, s.z + s.x * u.z, s.w + s.y * u.w);
        }
        items.push_back(item);
    }
}

bool RenderAlbedoOrEmission(int32_t kind, int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items,
                            uint32_t flags, dynamic_array<uint8_t>& image)
{
    if (width <= 0 || height <= 0)
        return false;
    image.resize_initialized(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Emission is kept linear; albedo follows the project's colour space.
    RenderTexture* target = GetRenderTexturePool().GetTemporary(width, height, 0, kRTFormatDefault, 0,
                                                                kind == kGIEmissionImage ? 1 : 0, 0, 1);
    if (target == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    // A frame that was already running belongs to the caller and must not be ended here.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    const bool sRGBWrite = device.GetSRGBWrite();
    // Writes follow the target's own sRGB setting, which differs between albedo and emission; the
    // previous state comes back at the end.
    device.SetSRGBWrite(target->GetSRGBReadWrite());
    RenderTexture::SetActive(target);
    const ColorRGBAf black(0.0f, 0.0f, 0.0f, 0.0f);
    device.Clear(7, &black, 1.0f, 0);

    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    const bool inverted = device.GetInvertProjectionMatrix();
    device.SetInvertProjectionMatrix(false);
    Matrix4x4f ortho;
    // With identity view and world matrices, x and y from 0 to 1 span the whole target.
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);

    RenderMetaPass(flags, items, kind);
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(true);
    RenderMetaPass(flags, items, kind);
    device.SetWireframe(wireframe);

    // The reference wraps the memory of the image, so the readback lands there directly, with rows
    // of width * 4 bytes.
    ImageReference view32(width, height, width * 4, kTexFormatARGB32, image.data());
    device.ReadbackImage(view32, 0, 0, width, height, 0, 0);
    device.SetInvertProjectionMatrix(inverted);
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    GetRenderTexturePool().ReleaseTemporary(target);
    if (beganFrame)
        device.EndFrame();
    // Readback gives A, R, G, B; each texel is rotated in place to R, G, B, A, so 255, 10, 20, 30
    // becomes 10, 20, 30, 255. Alpha is kept aside because the first move overwrites it.
    for (size_t texel = 0; texel < image.size(); texel += 4)
    {
        uint8_t* p = image.data() + texel;
        const uint8_t alpha = p[0];
        p[0] = p[1];
        p[1] = p[2];
        p[2] = p[3];
        p[3] = alpha;
    }
    device.SetSRGBWrite(sRGBWrite);
    RenderTexture::SetActive(nullptr);
    return true;
}

bool RenderAlbedoImage(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* output,
                       int32_t halvings, int32_t dilationPasses, uint32_t flags, bool postProcess,
                       const EcmMap* chartMap)
{
    if (!IsGfxDeviceCreated() || GetGfxDevice().GetRenderer() == kGfxRendererNull)
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return RenderImage(kGIAlbedoImage, width, height, items, output, halvings, dilationPasses, flags, postProcess,
                       chartMap);
}

bool RenderEmissionImage(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* output,
                         int32_t halvings, int32_t dilationPasses, uint32_t flags, bool postProcess,
                         const EcmMap* chartMap)
{
    return RenderImage(kGIEmissionImage, width, height, items, output, halvings, dilationPasses, flags, postProcess,
                       chartMap);
}
