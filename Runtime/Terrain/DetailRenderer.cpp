/*
 * Draws a terrain's grass and small detail meshes for a camera, from a cache of generated meshes
 * kept for each render mode and keyed by patch number. Render brings the prototypes up to date,
 * builds or reuses the patches within reach, marks the visible ones and creates an intermediate
 * renderer for each, with one property sheet shared by a mode. It then drops the entries that the
 * call did not touch. A built entry is reused as it is, so an edited patch must be erased from the
 * cache before its change can show. The terrain data is resolved from its instance ID at each use.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Indexed by render mode, so the order must match DetailPrototype::RenderMode: billboard grass 0,
// vertex lit 1, grass 2.
const char* const kDetailShaderNames[DetailRenderer::kModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

struct DetailPropertyNames
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName cutoff{"_Cutoff"};
    FastPropertyName maxDistanceSqr{"_maxDistanceSqr"};
    FastPropertyName cameraPosition{"_CameraPosition"};
    FastPropertyName waveAndDistance{"_WaveAndDistance"};
    FastPropertyName wavingTint{"_WavingTint"};
    FastPropertyName cameraRight{"_CameraRight"};
    FastPropertyName cameraUp{"_CameraUp"};
};

// The names are built at the first call and kept, so later draws do not look the strings up again.
const DetailPropertyNames& DetailNames()
{
    static const DetailPropertyNames names;
    return names;
}

Shader* FindDetailShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Leaves the entry's other fields alone, so the caller must either erase the entry or clear its
// built flag. A second call does nothing, as the pointer is null by then.
void DestroyPatchMesh(DetailPatchEntry& entry)
{
    if (entry.mesh != nullptr)
        DestroyAndFreeObject(entry.mesh);
    entry.mesh = nullptr;
}

// Short vectors become zero rather than a direction made of rounding.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length < 0.00001f ? Vector3f(0.0f, 0.0f, 0.0f) : v / length;
}

// Rounded towards minus infinity, kept within a terrain's width of patches either side so that a camera far away
// (or a NaN) converts to a number.
int FloorToPatch(float value, int patches)
{
    const float limit = 2.0f * static_cast<float>(patches);
    // Written as a negated comparison so that a NaN, which fails every comparison, also ends here.
    // Casting a NaN or an out-of-range float to int is undefined.
    if (!(value > -limit))
        return -2 * patches;
    if (value > limit)
        return 2 * patches;
    // A cast cuts towards zero, so negative values are first lowered by almost one: -0.25 becomes
    // about -1.25 and then -1, where a plain cast would give 0.
    return static_cast<int>(value < 0.0f ? value - 0.99999994f : value);
}
} // namespace

DetailRenderer::DetailRenderer(int32_t terrainData, const Vector3f& position)
    : m_TerrainData(terrainData), m_Position(position)
{
    bool missing = false;
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        // A missing shader falls back to Diffuse and is noted, so that one message after the loop
        // covers all modes. The fallback can be missing too, which is why materials are tested for
        // null wherever they are used.
        Shader* shader = FindDetailShader(kDetailShaderNames[mode]);
        if (shader == nullptr)
        {
            shader = FindDetailShader("Diffuse");
            missing = true;
        }
        m_Materials[mode] = Material::CreateMaterial(shader, Material::kInternalHideFlags);
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(DetailNames().cutoff, 0.375f);
    }
    if (missing)
        ReportLogMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, "", 0, kLogModeError, 0, 0, 0);
}

DetailRenderer::~DetailRenderer()
{
    ReleaseAll();
    for (auto& patches : m_Patches)
        patches.clear();
}

// Frees the materials and meshes but keeps the map entries. With built cleared, the next
// GetPatchEntry makes the mesh again; a visible flag left set does no harm, as the drawing loop
// also tests the mesh pointer.
void DetailRenderer::ReleaseAll()
{
    for (Material*& material : m_Materials)
    {
        if (material != nullptr)
            DestroyAndFreeObject(material);
        material = nullptr;
    }
    for (auto& patches : m_Patches)
    {
        for (auto& [key, entry] : patches)
        {
            DestroyPatchMesh(entry);
            entry.built = false;
        }
    }
}

// The predicate is a plain function pointer, so lambdas passed here cannot capture and get their
// data through the context.
void DetailRenderer::ErasePatches(bool (*predicate)(const DetailPatchEntry&, const void*), const void* context)
{
    for (auto& patches : m_Patches)
    {
        for (auto it = patches.begin(); it != patches.end();)
        {
            if (!predicate(it->second, context))
            {
                ++it;
                continue;
            }
            // The mesh goes before the entry, which holds the pointer to it. The erase then
            // returns the next iterator, as the old one is no longer valid.
            DestroyPatchMesh(it->second);
            it = patches.erase(it);
        }
    }
}

void DetailRenderer::ClearPatches()
{
    ErasePatches([](const DetailPatchEntry&, const void*) { return true; }, nullptr);
}

// Reads the dirty flags without clearing them, so a patch is dropped again by each call for as
// long as its flag stays set.
void DetailRenderer::DropDirtyPatches()
{
    const TerrainData* data = PPtr<TerrainData>(m_TerrainData).Resolve();
    if (data == nullptr)
        return;
    const DetailDatabase& details = const_cast<TerrainData*>(data)->GetDetailDatabase();
    ErasePatches(
        [](const DetailPatchEntry& entry, const void* context)
        {
            const auto& database = *static_cast<const DetailDatabase*>(context);
            const size_t index = static_cast<size_t>(entry.x + entry.z * database.m_PatchCount);
            // An index beyond the patch list, left by an entry from a larger terrain, counts as
            // not dirty and is not read.
            return index < database.m_Patches.size() && database.m_Patches[index].dirty;
        },
        &details);
}

DetailPatchEntry& DetailRenderer::GetPatchEntry(TerrainData& data, int x, int z, int mode, float density)
{
    DetailDatabase& details = data.GetDetailDatabase();
    // Patches are numbered row by row: with 16 patches a side, x 3 and z 2 give 35. A number seen
    // for the first time creates an unbuilt entry.
    DetailPatchEntry& entry = m_Patches[mode][x + z * details.m_PatchCount];
    if (!entry.built)
    {
        // Density and terrain size count at the build alone. A later change of either does not
        // reach a built entry until it is erased or released.
        entry.mesh = details.BuildPatchMesh(x, z, m_TerrainSize, mode, density);
        // Remembers that the patch has nothing in this mode, so that it is not built again on each
        // call.
        entry.empty = entry.mesh == nullptr;
        entry.x = x;
        entry.z = z;
        entry.built = true;
    }
    // Reused and empty entries are stamped too, or the sweep at the end of Render would drop them.
    entry.lastUsedFrame = m_Frame;
    return entry;
}

void DetailRenderer::Render(Camera& camera, int32_t layer, int32_t collectionFlags, float distance, float density)
{
    TerrainData* data = PPtr<TerrainData>(m_TerrainData).Resolve();
    if (data == nullptr)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    density = std::clamp(density, 0.0f, 1.0f);
    if (IsWorldPlaying())
    {
        const TimeManager* time = GetTimeManagerPtr();
        // The phase moves with the strength: 0.02 seconds at strength 0.5 add 0.0005. It stands
        // still while the world is not playing.
        m_WavePhase += (time != nullptr ? time->GetDeltaTime() : 0.0f) * details.m_WavingGrassStrength * 0.05f;
    }
    // Counts calls of this method, not frames of the engine, and serves as the stamp for the
    // entries this call uses.
    ++m_Frame;
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int P = details.m_PatchCount;
    if (P == 0)
        return;
    // Read data whose patch count does not match its patches (a count of a million over four patches) would have
    // the visit walk a window of counts it does not hold.
    if (P < 0 || static_cast<size_t>(P) * static_cast<size_t>(P) != details.m_Patches.size())
        return;
    // Must come before the atlas is assigned and any patch is built: the first refresh creates the
    // atlas, and patch meshes are made from the prototypes' geometry.
    if (details.ArePrototypesDirty())
        details.RefreshPrototypes();
    const DetailPropertyNames& names = DetailNames();
    for (Material* material : m_Materials)
    {
        if (material != nullptr && material->HasProperty(names.mainTex))
            material->SetTexture(names.mainTex, details.GetAtlas());
    }

    // The camera's position relative to the terrain's corner, the space in which the patch meshes
    // and their bounds are given.
    const Vector3f R = camera.GetPosition() - m_Position;
    // Adding 0.5 picks the nearest patch border, not the patch the camera is in: with 16 patches
    // over 1000 units, 480 gives 7.68 + 0.5, so 8.
    const int cx = FloorToPatch(static_cast<float>(P) * R.x / m_TerrainSize.x + 0.5f, P);
    const int cz = FloorToPatch(static_cast<float>(P) * R.z / m_TerrainSize.z + 0.5f, P);
    // The reach never needs to pass the terrain's own width in patches.
    const auto reach = [P](double extent) { return static_cast<int>(std::min(std::ceil(extent), double(P))) + 1; };
    // With 16 patches over 1000 units, a distance of 80 is 1.28 patches, rounded up to 2, plus 1
    // for the rounding of the centre. Around centre 8 this visits patches 5 to 11.
    const int rx = reach(static_cast<double>(P) * distance / m_TerrainSize.x);
    const int rz = reach(static_cast<double>(P) * distance / m_TerrainSize.z);
    // Both ends are clamped, so a camera off the terrain still visits the patches at the near
    // edge, and the distance test decides on them.
    const int xBegin = std::min(std::max(cx - rx, 0), P - 1);
    const int xEnd = std::min(std::max(cx + rx, 0), P - 1);
    const int zBegin = std::min(std::max(cz - rz, 0), P - 1);
    const int zEnd = std::min(std::max(cz + rz, 0), P - 1);

    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    bool takesPart[kModeCount] = {true, true, true};
    {
        const Shader* billboard = m_Materials[0] != nullptr ? m_Materials[0]->GetShader() : nullptr;
        takesPart[0] = billboard != nullptr && billboard->IsSupported();
    }
    const float distanceSqr = distance * distance;
    // Without this bit nothing is built or tested, and the visible flags of an earlier call decide
    // what is drawn.
    if ((collectionFlags & 1) != 0)
    {
        for (int z = zBegin; z <= zEnd; ++z)
        {
            for (int x = xBegin; x <= xEnd; ++x)
            {
                const size_t index = static_cast<size_t>(x + z * P);
                if (index >= details.m_Patches.size() || details.m_Patches[index].numberOfObjects.empty())
                    continue;
                for (int mode = 0; mode < kModeCount; ++mode)
                {
                    if (!takesPart[mode])
                        continue;
                    DetailPatchEntry& entry = GetPatchEntry(*data, x, z, mode, density);
                    if (entry.empty || entry.mesh == nullptr)
                    {
                        entry.visible = false;
                        continue;
                    }
                    AABB world = entry.mesh->GetBounds();
                    // The distance is measured in terrain space, so it must be taken before the
                    // bounds are moved into world space for the frustum test.
                    const bool near = SqrDistancePointAABB(R, world) <= distanceSqr;
                    world.m_Center += m_Position;
                    entry.visible = near && IntersectAABBFrustum(world, planes);
                }
            }
        }
    }

    // The camera's up with its roll removed, and the right that goes with it.
    Vector3f up(0.0f, 1.0f, 0.0f);
    Vector3f back(0.0f, 0.0f, -1.0f);
    if (const Transform* transform = camera.GetGameObject().QueryTransform())
    {
        // Dropping z in camera space removes the part of world up that lies along the view. For a
        // camera looking straight down nothing is left, and both up and right become zero.
        Vector3f local = transform->InverseTransformDirection(up);
        local.z = 0.0f;
        up = NormalizeOrZero(transform->TransformDirection(local));
        back = transform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
    }
    const Vector3f right = NormalizeOrZero(Cross(back, up));
    ColorRGBAf tint = details.m_WavingGrassTint;
    if (GetActiveColorSpace() == 1)
        tint = GammaToLinearSpace(tint);

    // A distance of 0 gives 0 here instead of a division by zero.
    const float inverseDistanceSqr = distanceSqr > 0.0f ? 1.0f / distanceSqr : 0.0f;
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        if (m_Materials[mode] == nullptr)
            continue;
        // One sheet for every draw of the mode; each renderer holds its own reference.
        auto* sheet = VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
        sheet->Reserve(6);
        sheet->SetFloat(names.maxDistanceSqr, 0, distanceSqr);
        sheet->SetVector(names.cameraPosition, Vector4f(R.x, R.y, R.z, inverseDistanceSqr), 0);
        // Vertex-lit details get a wave amount of 0. For the other modes the defaults of 0.5 give
        // a speed of 0.2 and an amount of 3.
        sheet->SetVector(names.waveAndDistance,
                         Vector4f(m_WavePhase, details.m_WavingGrassSpeed * 0.4f,
                                  mode == DetailPrototype::kVertexLit ? 0.0f : details.m_WavingGrassAmount * 6.0f,
                                  distanceSqr),
                         0);
        sheet->SetVector(names.wavingTint, Vector4f(tint.r, tint.g, tint.b, tint.a), 0);
        sheet->SetVector(names.cameraRight, Vector4f(right.x, right.y, right.z, 0.0f), 0);
        sheet->SetVector(names.cameraUp, Vector4f(up.x, up.y, up.z, 0.0f), 0);
        // Taken after the last value is set, so that the hash covers the whole sheet.
        sheet->ComputeHash();
        Matrix4x4f matrix;
        matrix.SetTranslate(m_Position);
        for (const auto& [key, entry] : m_Patches[mode])
        {
            if (!entry.visible || entry.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer = MeshIntermediateRenderer::Create(
                matrix, entry.mesh, m_Materials[mode]->GetInstanceID(), layer, 0, true, 0, &camera);
            if (renderer == nullptr)
                continue;
            renderer->SetPropertyBlock(sheet);
            // 0xFFFF stands for no lightmap in the stored index and is passed on as -1.
            renderer->SetLightmapIndex(0, m_LightmapIndex == 0xFFFF ? -1 : m_LightmapIndex);
            renderer->SetLightmapIndex(1, m_LightmapIndexDynamic == 0xFFFF ? -1 : m_LightmapIndexDynamic);
            renderer->SetLightmapST(0, m_LightmapST[0]);
            renderer->SetLightmapST(1, m_LightmapST[1]);
        }
        // Gives up this method's own reference; the sheet lives on for as long as a renderer holds
        // it.
        sheet->Release();
    }

    // With flags of 0 the cache is left as it is, since no entry was stamped in this call and the
    // sweep would empty it.
    if (collectionFlags != 0)
    {
        const int32_t frame = m_Frame;
        ErasePatches([](const DetailPatchEntry& entry, const void* context)
                     { return entry.lastUsedFrame < *static_cast<const int32_t*>(context); },
                     &frame);
    }
}
