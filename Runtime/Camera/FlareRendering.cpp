/*
 * Draws lens flares as quads written by geometry jobs into one dynamic vertex chunk. RenderFlares
 * steps the fades, gathers the flares worth drawing and copies all the jobs need into a single
 * memory block. Each job then turns one flare's draw block into vertices through
 * WriteFlareVertices, which takes texture coordinates from GetFlareTextureRect. The chunk is drawn
 * in runs of equal texture, in slot order. Vertices are in view space for a mono camera and in
 * world space for a stereo one, so the matrices set around the draws must match that choice.
 */
#include "Runtime/Camera/FlareRendering.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LightGlowVertex.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
constexpr int kFlareVerticesPerElement = 4;

// The flares of one draw, in one block of job memory: the header the device reads first, one item per flare, one
// byte offset per flare into the buffer of draw blocks. The combining step frees it.
struct FlareJobData
{
    DynamicVBOGeometryJobData header;
    // Read once on the calling thread and handed to the jobs, so all flares of a draw convert
    // their colours alike.
    bool linear = false;
    const uint32_t* offsets = nullptr;
    // Start of the draw blocks; the offsets count from here and not from the start of the
    // allocation.
    const uint8_t* blocks = nullptr;
};

// One call frees header, items, offsets and blocks, as they share an allocation. No destructors
// run, so nothing placed in the block may own a resource, and the label must match the one it was
// allocated with.
void FreeFlareJobData(void* data)
{
    VANTO_FREE(kMemTempJobAlloc, data);
}

// Handles the flare at the given index. It reads shared data but writes only to its own item's
// vertices, so the jobs do not depend on each other's order.
void FlareGeometryJob(void* data, unsigned index)
{
    const auto& job = *static_cast<const FlareJobData*>(data);
    auto* out = static_cast<LightGlowVertex*>(job.header.items[index].vertexPointer);
    if (out == nullptr)
        return;
    WriteFlareVertices(*reinterpret_cast<const FlareDrawBlock*>(job.blocks + job.offsets[index]), job.linear, out);
}

// Rounds up to a multiple of 16: 33 becomes 48, and 48 stays 48.
constexpr size_t AlignTo16(size_t n)
{
    return (n + 15) & ~size_t(15);
}

// The frame a camera-facing quad is built in: its z axis towards the camera.
Matrix3x3f CameraFacingFrame(const Vector3f& toCamera, const Vector3f& up, const Vector3f& fallbackUp)
{
    // The second up vector is tried only when the first yields no frame. If both fail, the quad
    // lies along the world axes.
    Matrix3x3f frame;
    if (!LookRotationToMatrix(toCamera, up, frame) && !LookRotationToMatrix(toCamera, fallbackUp, frame))
        frame = Matrix3x3f::identity;
    return frame;
}

// A missing asset and an asset without a texture both give null, which makes the caller skip the
// flare.
Texture* ResolveFlareTexture(const Flare* flare)
{
    return flare != nullptr ? flare->GetTexture() : nullptr;
}
} // namespace

// The half texel pulls edges inwards so that filtering does not pick up the neighbouring image.
// Rows are counted from the top, and the result is flipped at the end, so t0 is the upper edge.
FlareTextureRect GetFlareTextureRect(int32_t layout, uint32_t image, const Vector2f& halfTexel)
{
    const float hx = halfTexel.x;
    const float hy = halfTexel.y;
    const auto k = static_cast<int32_t>(image);
    float u0, r0, u1, r1; // r measured down from the top edge
    if (layout == kFlareLayoutLargeAndFourSmall)
    {
        if (k == 0)
        {
            u0 = hx, r0 = hy, u1 = 1 - hx, r1 = 0.5f - hy;
        }
        else
        {
            // The four small images fill the lower half, two to a row. Image 3 gives column 0, row
            // 1: u from 0 to 0.5 and r from 0.75 to 1, before the inset.
            const int col = (k - 1) & 1, row = (k - 1) >> 1;
            u0 = 0.5f * col + hx, r0 = 0.5f + 0.25f * row + hy;
            u1 = 0.5f * (col + 1) - hx, r1 = 0.5f + 0.25f * (row + 1) - hy;
        }
    }
    else if (layout == kFlareLayoutLargeMediumAndSmall)
    {
        if (k == 0)
        {
            // The first three images of this layout are inset only at their right and lower edges.
            u0 = 0, r0 = 0, u1 = 1 - hx, r1 = 0.5f - hy;
        }
        else if (k == 1)
        {
            u0 = 0, r0 = 0.5f, u1 = 0.5f - hx, r1 = 0.75f - hy;
        }
        else if (k == 2)
        {
            u0 = 0, r0 = 0.75f, u1 = 0.5f - hx, r1 = 1 - hy;
        }
        else
        {
            // Small images start at index 3 and fill the lower right quarter, two to a row. Image
            // 6 gives column 1, row 1: u from 0.75 to 1 and r from 0.625 to 0.75, before the
            // inset.
            const int col = (k - 3) & 1, row = (k - 3) >> 1;
            u0 = 0.5f + 0.25f * col + hx, r0 = 0.5f + 0.125f * row + hy;
            u1 = 0.5f + 0.25f * (col + 1) - hx, r1 = 0.5f + 0.125f * (row + 1) - hy;
        }
    }
    else
    {
        // A grid of m × m images; a layout below the grids' first counts as one image.
        const uint32_t m = layout > kFlareLayoutOneImage ? static_cast<uint32_t>(layout - 1) : 1u;
        // With m = 3, image 5 is column 2, row 1: u from 2/3 to 1 and r from 1/3 to 2/3, before
        // the inset.
        const float col = float(image % m), row = float(image / m), size = float(m);
        u0 = col / size + hx, r0 = row / size + hy;
        u1 = (col + 1) / size - hx, r1 = (row + 1) / size - hy;
    }
    return {u0, 1 - r0, u1, 1 - r1};
}

// Writes four vertices per element, so the output must have room for elementCount × 4. The flare
// is first brought into view space as f. A directional one has no place, so its reversed direction
// is scaled by twice the near distance and transformed without translation.
void WriteFlareVertices(const FlareDrawBlock& block, bool linear, LightGlowVertex* out)
{
    const Vector3f f = block.directional ? block.view.MultiplyVector3(-(block.position * block.nearTimesTwo))
                                         : block.view.MultiplyPoint3(block.position);
    const float length = std::sqrt(f.x * f.x + f.y * f.y);
    // Unit direction from the screen centre to the flare, used to turn rotating elements. A flare
    // at the centre has none, so a fixed one avoids dividing by zero.
    const Vector2f h = length > 0.00001f ? Vector2f(f.x / length, f.y / length) : Vector2f(1.0f, 0.0f);
    float b = block.brightness;
    if (block.useFog)
    {
        // Squaring removes the sign of the negative depth. Density 0.05 at depth -20 gives -1, so
        // brightness falls to exp(-1), about 0.37 of itself.
        const float fog = block.fogDensity * f.z;
        b *= std::exp(-fog * fog);
    }
    // Colours are scaled by this encoded brightness, while the size of zooming elements uses b
    // itself.
    const float encoded = LinearToGammaSpace(b);
    const Vector3f cameraPosition = block.inverseView.GetPosition();
    const Vector3f cameraUp = block.inverseView.GetAxisY();

    const FlareElement* elements = block.GetElements();
    for (int32_t e = 0; e < block.elementCount; ++e)
    {
        const FlareElement& element = elements[e];
        const FlareTextureRect rect = GetFlareTextureRect(block.textureLayout, element.m_ImageIndex, block.halfTexel);
        // f.z is negative in front of the camera, and so is w: the corner tables rely on it.
        const float w = f.z * element.m_Size * (element.m_Zoom ? b * 0.01f : 0.01f);
        // Size grows with depth, which keeps it constant on screen in perspective: f.z = -10 and
        // size 5 without zoom give w = -0.5, a square one unit wide. The corners are quarter turns
        // of (sx, sy); 1.4, close to the square root of 2, keeps a rotated quad about as large as
        // an upright one.
        const float sx = element.m_Rotate ? 1.4f * w * h.x : w;
        const float sy = element.m_Rotate ? 1.4f * w * h.y : w;
        ColorRGBAf colorf;
        // m_Fade matters only for elements that take the light's colour; the others are always
        // scaled by brightness.
        if (element.m_UseLightColor)
            colorf = element.m_Fade ? element.m_Color * block.color * encoded : element.m_Color * block.color;
        else
            colorf = element.m_Color * encoded;
        ColorRGBA32 color(colorf);
        if (linear)
            color = LightGlowColorToLinear(color);
        // Slides the element along the line through the screen centre at unchanged depth: 0 is on
        // the flare, 1 at the centre, 2 mirrored opposite. With f = (2, 1, -10), position 0.5
        // gives (1, 0.5, -10).
        const float t = element.m_Position;
        const Vector3f q((1 - t) * f.x, (1 - t) * f.y, f.z);
        LightGlowVertex* quad = out + e * kFlareVerticesPerElement;
        if (block.stereo)
        {
            // Stereo quads are placed in world space and turned towards the camera's position,
            // because the device keeps its own view matrices for this case.
            const Vector3f c = block.inverseView.MultiplyPoint3(q);
            const Vector3f toCamera = cameraPosition - c;
            const Matrix3x3f frame = element.m_Rotate
                                         ? CameraFacingFrame(toCamera, Vector3f(0, 1, 0), Vector3f(1, 0, 0))
                                         : CameraFacingFrame(toCamera, cameraUp, cameraUp);
            const Vector3f r = frame.GetColumn(0);
            const Vector3f u = frame.GetColumn(1);
            // Here u0 and u1 are exchanged compared with the view-space table below, since the
            // axes come from a frame that looks back at the camera.
            quad[0] = {c - r * sx - u * sy, color, Vector2f(rect.u0, rect.t0)};
            quad[1] = {c + r * sy - u * sx, color, Vector2f(rect.u1, rect.t0)};
            quad[2] = {c + r * sx + u * sy, color, Vector2f(rect.u1, rect.t1)};
            quad[3] = {c - r * sy + u * sx, color, Vector2f(rect.u0, rect.t1)};
        }
        else
        {
            // As w is negative, subtracting it moves right and up: an upright element with w =
            // -0.5 has this corner at +0.5, +0.5, the top right, hence u1 and t0.
            quad[0] = {Vector3f(q.x - sx, q.y - sy, q.z), color, Vector2f(rect.u1, rect.t0)};
            quad[1] = {Vector3f(q.x + sy, q.y - sx, q.z), color, Vector2f(rect.u0, rect.t0)};
            quad[2] = {Vector3f(q.x + sx, q.y + sy, q.z), color, Vector2f(rect.u0, rect.t1)};
            quad[3] = {Vector3f(q.x - sy, q.y + sx, q.z), color, Vector2f(rect.u1, rect.t1)};
        }
    }
}

void FlareManager::RenderFlares(const Matrix4x4f& view)
{
    Material* material = GetBuiltinPassMaterial(kBuiltinLensFlare);
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr || gShaderPassContext == nullptr)
        return;
    // Comes after the early return, so fades stand still while there is no material, camera or
    // pass context. The record is looked up only afterwards, once its values are current.
    UpdateVisibility();
    const dynamic_array<float>* fades = GetCameraFades(camera->GetInstanceID());
    if (m_Flares.empty() || fades == nullptr)
        return;

    // Pointers into the slot list and the assets, used only within this call. The asset is written
    // ::Flare because the plain name means the manager's slot type here.
    struct Drawn
    {
        const Flare* slot;
        const ::Flare* asset;
        Texture* texture;
        float fade;
    };
    dynamic_array<Drawn> drawn(kMemTempAlloc);
    drawn.reserve(m_Flares.size());
    // The total must be known before the single allocation, so this sum has to use the same size
    // formula as the loop that fills the blocks.
    size_t blockBytes = 0;
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const Flare& slot = m_Flares[i];
        const float fade = (*fades)[i];
        // Written as a negated comparison so that a NaN fade is skipped as well.
        if (!slot.used || !(fade > 0.0f))
            continue;
        const ::Flare* asset = PPtr<::Flare>(slot.flare).Resolve();
        Texture* texture = ResolveFlareTexture(asset);
        if (texture == nullptr)
            continue;
        drawn.push_back({&slot, asset, texture, fade});
        blockBytes += AlignTo16(sizeof(FlareDrawBlock) + sizeof(FlareElement) * asset->GetElements().size());
    }
    // Leaves before anything is allocated, as the block is freed only through the scheduled jobs.
    if (drawn.empty())
        return;

    const size_t count = drawn.size();
    // The block holds header, items, offsets and draw blocks in that order, each starting on a
    // multiple of 16. Three flares need 12 bytes of offsets, padded to 16.
    const size_t itemsOffset = AlignTo16(sizeof(FlareJobData));
    const size_t offsetsOffset = AlignTo16(itemsOffset + sizeof(DynamicVBOGeometryJobItem) * count);
    const size_t blocksOffset = AlignTo16(offsetsOffset + sizeof(uint32_t) * count);
    auto* memory = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, blocksOffset + blockBytes, 16));
    auto* data = new (memory) FlareJobData();
    data->linear = IsActiveColorSpaceLinear();
    auto* items = reinterpret_cast<DynamicVBOGeometryJobItem*>(memory + itemsOffset);
    auto* offsets = reinterpret_cast<uint32_t*>(memory + offsetsOffset);
    data->header.items = items;
    data->offsets = offsets;
    data->blocks = memory + blocksOffset;

    Matrix4x4f inverseView;
    if (!view.InvertAffine(inverseView))
        inverseView = Matrix4x4f::identity;
    const RenderSettings* settings = GetRenderSettingsPtr();
    // With fog off the density is 0, which makes the fog factor exp(0) = 1 even for assets that
    // use fog.
    const float fogDensity = settings != nullptr && settings->GetUseFog() ? settings->GetFogDensity() : 0.0f;
    const bool stereo = camera->IsStereoEnabled();
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Drawn& flare = drawn[i];
        const dynamic_array<FlareElement>& elements = flare.asset->GetElements();
        uint8_t* at = memory + blocksOffset + offset;
        // Everything is copied by value, so the jobs never reach back into slots or assets that
        // may change while they run.
        auto* block = new (at) FlareDrawBlock();
        block->view = view;
        block->inverseView = inverseView;
        // Strength 2 at fade 0.3 gives brightness 0.6.
        block->brightness = flare.slot->strength * flare.fade;
        block->color = flare.slot->color;
        block->textureLayout = flare.asset->GetTextureLayout();
        block->fogDensity = fogDensity;
        block->nearTimesTwo = camera->GetNear() * 2.0f;
        block->directional = flare.slot->directional;
        block->useFog = flare.asset->GetUseFog();
        block->position = flare.slot->position;
        // In texture coordinates: a width of 256 gives 0.5 / 256, about 0.002. The lower bound of
        // 1 avoids dividing by zero.
        block->halfTexel = Vector2f(0.5f / float(std::max(flare.texture->GetDataWidth(), 1)),
                                    0.5f / float(std::max(flare.texture->GetDataHeight(), 1)));
        block->elementCount = static_cast<int32_t>(elements.size());
        block->stereo = stereo;
        // The elements follow directly behind their draw block and are copied bytewise. An empty
        // list is skipped, as its data pointer may be null.
        if (!elements.empty())
            std::memcpy(at + sizeof(FlareDrawBlock), elements.data(), sizeof(FlareElement) * elements.size());
        offsets[i] = static_cast<uint32_t>(offset);
        // The vertex count must match what the job writes: 5 elements make 20 vertices.
        new (&items[i]) DynamicVBOGeometryJobItem{
            nullptr, nullptr, uint32_t(elements.size()) * kFlareVerticesPerElement, 0, sizeof(LightGlowVertex), 0};
        offset += AlignTo16(sizeof(FlareDrawBlock) + sizeof(FlareElement) * elements.size());
    }

    GfxDevice& device = GetGfxDevice();
    data->header.jobHandle = device.AllocateGeometryJobHandle();
    // Copied out before scheduling, because the jobs may already have freed the block when the
    // handle is needed again.
    const unsigned jobHandle = data->header.jobHandle;
    DynamicVBOChunkHandle chunk;
    // From here the jobs own the block, and the last of them frees it.
    device.ScheduleDynamicVBOGeometryJobs(&FlareGeometryJob, &FreeFlareJobData, data, static_cast<int>(count),
                                          kPrimitiveQuads, &chunk);
    device.EndGeometryJob(jobHandle);

    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // Mono vertices are already in view space, so the view must not be applied twice; stereo ones
    // are in world space and still need it.
    if (!stereo)
        device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    // One draw per run of flares that share a texture.
    static const FastPropertyName kFlareTextureName("_FlareTexture");
    const Texture* current = nullptr;
    // Vertex range of the open run. Element counts 2, 1 and 3 with textures A, A, B give a draw of
    // 12 vertices from 0 and another of 12 from 12.
    uint32_t runStart = 0;
    uint32_t runEnd = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Only neighbours are merged, so slot order is kept: textures A, B, A make three draws.
        // The open run is drawn before the new texture is set, or it would be drawn with the wrong
        // one.
        if (drawn[i].texture != current)
        {
            if (current != nullptr)
                DrawLightGlowChunk(*material, *gShaderPassContext, chunk, runStart, runEnd - runStart, true);
            current = drawn[i].texture;
            gShaderPassContext->properties.SetTexture(kFlareTextureName, current);
            runStart = runEnd;
        }
        runEnd += uint32_t(drawn[i].asset->GetElements().size()) * kFlareVerticesPerElement;
    }
    // The loop closes a run only when the texture changes, so the last one is drawn here. There is
    // at least one flare, so a run is open.
    DrawLightGlowChunk(*material, *gShaderPassContext, chunk, runStart, runEnd - runStart, true);
    if (!stereo)
        device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
