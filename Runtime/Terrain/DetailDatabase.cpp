/*
 * Turns stored per-cell object counts into one combined mesh for a terrain patch and render mode.
 * Transfer reads or writes the stored fields; RefreshPrototypes then gives each prototype its
 * vertices and texture and packs the textures into one shared atlas, rewriting the prototypes' uvs
 * to match. BuildPatchMesh relies on those filled prototypes: CountPatchGeometry first measures
 * the patch, then GeneratePatchMesh scatters the instances into arrays of that size.
 * CreateAtlasFromPreloadData may pack the atlas earlier without registering it, and an instance ID
 * of 0 tells the next RefreshPrototypes to finish that atlas instead of packing again.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRandom.h"

namespace
{
// Raising either version also needs a matching branch in the Transfer it belongs to, since the
// branches there adapt data that was stored under version 1.
constexpr int kDetailDatabaseVersion = 2;
constexpr int kDetailPrototypeVersion = 2;
constexpr uint32_t kDetailHideFlags = 61;
constexpr int kDetailAtlasMaxSize = 2048;
constexpr int kDetailAtlasWrapClamp = 1;

// Indexed by the cell's x modulo 8, then its z modulo 8: the fractions of a density spread evenly over 8 x 8 cells.
constexpr uint8_t kDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},   {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},   {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},   {43, 27, 39, 23, 42, 26, 38, 22},
};

// Scales a cell's count by the density and rounds it down after adding a threshold between 0 and 1
// from the table. With count 3 and density 0.5 the product is 1.5, so the 32 cells with entries of
// 33 or more give 2 and the other 32 give 1, averaging 1.5. At density 1 the threshold never
// reaches a whole object, so the count stays exact. The mask repeats the table for patches wider
// than 8 cells.
int DitheredCount(int count, float density, int cx, int cz)
{
    return static_cast<int>(static_cast<float>(count) * density +
                            (static_cast<float>(kDither[cx & 7][cz & 7]) - 0.5f) / 64.0f);
}

void ReportDetailMessage(const char* message, int mode, int32_t instanceID)
{
    ReportLogMessage(message, 0, "", 0, mode, instanceID, 0, 0);
}

// Empties a prototype that could not be set up. The empty vertex list is what makes both the
// counting and the generating pass skip its layer; normals can stay, since they are read only for
// layers with vertices.
void ClearDetailPrototypeMesh(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// The prototype's mesh from its object's renderer and mesh filter; the message of the first thing missing.
const char* TakeDetailPrototypeMesh(DetailPrototype& prototype, GameObject& object, Texture2D*& texture)
{
    // The checks run before the data they guard is used, and the first failure returns at once,
    // possibly with some arrays already filled. The caller clears these. A message that begins
    // with a space is meant to follow the object's name, the others to precede it.
    auto* renderer = static_cast<Renderer*>(object.QueryComponentByType(&TypeOf::Renderer));
    if (renderer == nullptr)
        return "Missing renderer ";
    if (renderer->GetMaterialCount() != 1)
        return " must have exactly one material.";
    Material* material = PPtr<Material>(renderer->GetMaterial(0)).Resolve();
    if (material == nullptr)
        return "Missing material ";
    auto* filter = static_cast<MeshFilter*>(object.QueryComponentByType(&TypeOf::MeshFilter));
    if (filter == nullptr)
        return "Missing mesh filter ";
    Mesh* mesh = PPtr<Mesh>(filter->GetSharedMeshID()).Resolve();
    if (mesh == nullptr)
        return "Missing mesh ";
    const uint32_t count = mesh->GetVertexCount();
    if (count == 0 || !mesh->HasChannel(kVertexChannelPosition))
        return "No vertices available ";
    prototype.vertices.resize(count);
    mesh->GetVertices(prototype.vertices.data());
    // White is the neutral colour for ModulateColors, so a mesh without a colour channel takes the
    // instance's colour unchanged.
    prototype.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
    if (mesh->HasChannel(kVertexChannelColor))
        mesh->GetColors32(reinterpret_cast<uint8_t*>(prototype.colors.data()));
    // Vertices without normals of their own point straight up. Uvs have no such default: a mesh
    // lacking them is refused, as they are needed to address the atlas.
    prototype.normals.assign(count, Vector3f(0.0f, 1.0f, 0.0f));
    if (mesh->HasChannel(kVertexChannelNormal))
        mesh->GetChannel(kVertexChannelNormal, {kElementFloat32, 3}, prototype.normals.data());
    if (!mesh->HasChannel(kVertexChannelTexCoord0))
        return "No uvs available ";
    prototype.uvs.resize(count);
    mesh->GetChannel(kVertexChannelTexCoord0, {kElementFloat32, 2}, prototype.uvs.data());
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    if (triangles.empty())
        return "No triangles available ";
    // Indices are narrowed to 16 bits here because the patch mesh is built with 16-bit indices as
    // well.
    prototype.triangles.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        prototype.triangles[i] = static_cast<uint16_t>(triangles[i]);
    static const FastPropertyName kMainTex("_MainTex");
    Texture* main = material->GetTexture(kMainTex);
    // A missing main texture, or one of another texture type, is not an error: the mesh is kept
    // and its atlas slot simply gets no texture.
    texture = main != nullptr && main->IsDerivedFrom(&TypeOf::Texture2D) ? static_cast<Texture2D*>(main) : nullptr;
    return nullptr;
}

// Gives a texture-only prototype a quad one unit wide and high, centred on x with its foot at y =
// 0, so that scaling by width and height keeps it standing on the ground. The vertex order, bottom
// left, top left, top right, bottom right, must match the corner offsets that GeneratePatchMesh
// writes for billboards.
void SetDetailGrassQuad(DetailPrototype& prototype)
{
    prototype.vertices = {{-0.5f, 0.0f, 0.0f}, {-0.5f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    // The bottom vertices are grey with alpha 0, which keeps them from waving.
    prototype.colors = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                        ColorRGBA32(160, 160, 160, 0)};
    prototype.uvs = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    prototype.triangles = {0, 1, 2, 2, 3, 0};
}
} // namespace

// Multiplies the prototype's vertex colours by one instance colour and writes them from out[first]
// on, while the prototype's colours are read from 0. Adding 1 before the shift makes 255 an exact
// identity: 256 * c >> 8 is c. An instance value of 127 with c = 200 gives 128 * 200 >> 8 = 100.
// An alpha of 0 in the prototype stays 0.
void ModulateColors(const ColorRGBA32* prototypeColors, ColorRGBA32* out, ColorRGBA32 instance, size_t first,
                    size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const ColorRGBA32& c = prototypeColors[i];
        out[first + i] = ColorRGBA32(
            static_cast<uint8_t>(((instance.r + 1u) * c.r) >> 8), static_cast<uint8_t>(((instance.g + 1u) * c.g) >> 8),
            static_cast<uint8_t>(((instance.b + 1u) * c.b) >> 8), static_cast<uint8_t>(((instance.a + 1u) * c.a) >> 8));
    }
}

// The order of the fields is the stored layout. Each array is followed by an alignment, so that
// its length cannot leave the next field at an unaligned offset.
template <typename TransferFunction> void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
    transfer.TransferSTLStyleArray(layerIndices, "layerIndices");
    transfer.Align();
    transfer.TransferSTLStyleArray(numberOfObjects, "numberOfObjects");
    transfer.Align();
}

// Stores the settings alone. The vertex, uv, colour, normal and triangle arrays are derived data
// that SetupPrototypeMeshes rebuilds from the prototype object or texture.
template <typename TransferFunction> void DetailPrototype::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kDetailPrototypeVersion);
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    transfer.Transfer(healthyColor, "healthyColor");
    transfer.Transfer(dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    // Version 1 had no flag: a layer with a prototype drew its mesh.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersion(1))
            usePrototypeMesh = prototype.Resolve() != nullptr ? 1 : 0;
    }
}

// Field order and name strings form the stored format, including the tint's name without a prefix.
// The trees write their fields in line between the grass settings and the preload textures, so
// moving that call would change the layout.
template <typename TransferFunction> void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kDetailDatabaseVersion);
    transfer.TransferSTLStyleArray(m_Patches, "m_Patches");
    transfer.TransferSTLStyleArray(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.TransferSTLStyleArray(m_RandomRotations, "m_RandomRotations");
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    m_Trees.Transfer(transfer);
    // Trees of old data were built at unit scale, whatever their prefab's scale.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
            m_Trees.m_IgnorePrefabScale = true;
    }
    transfer.TransferSTLStyleArray(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}

// Puts the stored settings back to their defaults: no patches, 8 samples per patch side and
// half-strength waving. The trees and the atlas are not touched here.
void DetailDatabase::ResetStoredFields()
{
    m_Patches.clear();
    m_DetailPrototypes.clear();
    m_PatchCount = 0;
    m_PatchSamples = 8;
    m_RandomRotations.clear_dealloc();
    m_WavingGrassTint = ColorRGBAf{0.7f, 0.6f, 0.5f, 0.0f};
    m_WavingGrassStrength = 0.5f;
    m_WavingGrassAmount = 0.5f;
    m_WavingGrassSpeed = 0.5f;
    m_PreloadTextureAtlasData.clear_dealloc();
}

// Drops layers whose prototype index is out of range, together with their blocks of counts, by
// compacting both arrays in place. With 2 prototypes, 8 samples and layers {0, 5, 1}, layer 5 goes
// and counts 128 to 191 move down to 64 to 127, leaving 2 layers and 128 counts.
void DetailDatabase::RemoveInvalidLayers()
{
    const size_t prototypeCount = m_DetailPrototypes.size();
    // One layer's counts take samples squared entries. A negative sample count is treated as 0,
    // since squaring it would give a positive block size.
    const size_t block = static_cast<size_t>(m_PatchSamples > 0 ? m_PatchSamples : 0) *
                         static_cast<size_t>(m_PatchSamples > 0 ? m_PatchSamples : 0);
    // Collects the bad indices in a set, so that one used by many patches is reported once.
    std::set<int> removed;
    for (DetailPatch& patch : m_Patches)
    {
        size_t keptLayers = 0;
        size_t keptCounts = 0;
        for (size_t layer = 0; layer < patch.layerIndices.size(); ++layer)
        {
            const size_t first = layer * block;
            if (patch.layerIndices[layer] >= prototypeCount)
            {
                removed.insert(patch.layerIndices[layer]);
                continue;
            }
            // The write positions never pass the read positions, because a kept layer moves only
            // towards the front. That is why no temporary copy is needed.
            patch.layerIndices[keptLayers++] = patch.layerIndices[layer];
            // A block the counts do not hold whole is kept as far as it goes.
            for (size_t i = first; i < first + block && i < patch.numberOfObjects.size(); ++i)
                patch.numberOfObjects[keptCounts++] = patch.numberOfObjects[i];
        }
        patch.layerIndices.resize_uninitialized(keptLayers);
        // Shrinks only, which also cuts off surplus counts that belong to no layer.
        if (keptCounts < patch.numberOfObjects.size())
            patch.numberOfObjects.resize_uninitialized(keptCounts);
    }
    for (const int index : removed)
        ReportDetailMessage(Format("Detail removed: invalid detail layer %d", index).c_str(), kLogModeError,
                            m_Owner.GetInstanceID());
}

// Rebuilds each prototype's geometry and puts its source texture in the slot of the same index.
// The caller provides one slot per prototype. A failed prototype keeps its slot with a null
// texture, so that textures, atlas rectangles and layer indices all stay in step.
void DetailDatabase::SetupPrototypeMeshes(Texture2D** textures)
{
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        textures[i] = nullptr;
        GameObject* object = prototype.prototype.Resolve();
        EngineString message;
        if (object != nullptr && prototype.usePrototypeMesh != 0)
        {
            if (const char* missing = TakeDetailPrototypeMesh(prototype, *object, textures[i]))
                message = missing[0] == ' ' ? EngineString(object->GetName()) + missing
                                            : missing + EngineString(object->GetName());
        }
        else if (prototype.usePrototypeMesh == 0 && prototype.prototypeTexture.Resolve() != nullptr)
        {
            SetDetailGrassQuad(prototype);
            textures[i] = prototype.prototypeTexture.Resolve();
        }
        else
            message = object != nullptr ? "Missing prototype " + EngineString(object->GetName()) : "Missing prototype";
        // The message doubles as the success flag: empty means the prototype is ready.
        if (message.empty())
            continue;
        // The texture may already have been set or the arrays half filled when a check failed, so
        // both are undone before the warning.
        textures[i] = nullptr;
        ClearDetailPrototypeMesh(prototype);
        ReportDetailMessage(message.c_str(), kLogModeWarning, m_Owner.GetInstanceID());
    }
}

// The prototype meshes have to be rebuilt first, even when the atlas is already packed. This
// restores the uvs to their source values; remapping uvs that already point into an atlas would
// squeeze them into the rectangle a second time.
void DetailDatabase::RefreshPrototypes()
{
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    SetupPrototypeMeshes(textures.data());
    if (m_Atlas == nullptr)
    {
        m_Atlas = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTexture)(kMemTexture)));
        m_Atlas->Reset();
        // The small initial size is a placeholder, as the packing below fills the atlas with its
        // real contents.
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipMaps, 1);
        m_Atlas->SetHideFlags(kDetailHideFlags);
        m_Atlas->SetWrapMode(kDetailAtlasWrapClamp);
    }
    else if (m_Atlas->GetInstanceID() == 0)
    {
        // Packed after reading: registered, mapped and uploaded here, on the main thread.
        Object::AssignNewInstanceID(m_Atlas);
        m_Atlas->SetWrapMode(kDetailAtlasWrapClamp);
        // The rectangles are indexed by prototype, so the remap needs at least as many of them as
        // there are prototypes.
        if (m_AtlasRectangles.size() >= m_DetailPrototypes.size())
            RemapAtlasCoordinates(m_AtlasRectangles.data());
        // The rectangles have served their purpose once the uvs contain them, so their memory is
        // released.
        m_AtlasRectangles.clear_dealloc();
        FinishAtlas(*m_Atlas, false);
        m_PrototypesDirty = false;
        return;
    }
    // Reached with a new atlas or an already registered one; both are packed and uploaded straight
    // away.
    std::vector<Rectf> rectangles(m_DetailPrototypes.size());
    PackAtlas(textures.data(), rectangles.data(), static_cast<int>(textures.size()), true);
    RemapAtlasCoordinates(rectangles.data());
    m_PrototypesDirty = false;
}

// Packs the textures into the existing atlas and returns their places, in atlas uv units, at the
// same indices. Null textures are allowed. Passing false for upload lets the packing run before
// the main thread takes over.
void DetailDatabase::PackAtlas(Texture2D* const* textures, Rectf* rectangles, int count, bool upload)
{
    // The atlas has one colour space for all its contents: a single source with a nonzero colour
    // space is enough to switch it. This is set before packing.
    bool srgb = false;
    for (int i = 0; i < count; ++i)
        srgb = srgb || (textures[i] != nullptr && textures[i]->GetStoredColorSpace() != 0);
    m_Atlas->SetStoredColorSpaceNoDirty(srgb ? 1 : 0);
    for (int i = 0; i < count; ++i)
        rectangles[i] = Rectf();
    PackTextures(*m_Atlas, kDetailAtlasMaxSize, count, textures, rectangles, 0, upload, false);
}

// Maps each uv from its own texture into that texture's rectangle. With x = 0.5 and width = 0.25,
// a u of 0.5 becomes 0.5 + 0.25 * 0.5 = 0.625. It overwrites the uvs, so it must run once per
// SetupPrototypeMeshes.
void DetailDatabase::RemapAtlasCoordinates(const Rectf* rectangles)
{
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        const Rectf& r = rectangles[i];
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(r.x + r.width * uv.x, r.y + r.height * uv.y);
    }
}

// Packs the atlas ahead of RefreshPrototypes from the stored texture list, whose order has to
// match the prototypes because the rectangles are later applied by index.
void DetailDatabase::CreateAtlasFromPreloadData()
{
    if (m_PreloadTextureAtlasData.empty())
        return;
    // All textures are looked up before anything is changed. If one is missing or of another type,
    // the function returns with the current atlas intact, and RefreshPrototypes packs from the
    // prototypes as usual.
    std::vector<Texture2D*> textures(m_PreloadTextureAtlasData.size(), nullptr);
    for (size_t i = 0; i < textures.size(); ++i)
    {
        Object* object = InstanceIDToObjectThreadSafe(m_PreloadTextureAtlasData[i].GetInstanceID(), true);
        if (object == nullptr || !object->IsDerivedFrom(&TypeOf::Texture2D))
            return;
        textures[i] = static_cast<Texture2D*>(object);
    }
    DestroyAtlas();
    // Not registered: nobody else sees it until the refresh on the main thread gives it an identifier.
    m_Atlas = VANTO_NEW(Texture2D, kMemTexture)(kMemTexture);
    m_Atlas->CacheTypeIndex();
    m_Atlas->Reset();
    m_Atlas->SetHideFlags(kDetailHideFlags);
    // Kept as a member because the uvs cannot be remapped yet: the prototype meshes are rebuilt
    // later, in RefreshPrototypes.
    m_AtlasRectangles.resize_initialized(textures.size(), Rectf());
    PackAtlas(textures.data(), m_AtlasRectangles.data(), static_cast<int>(textures.size()), false);
}

// Frees the atlas in the way its state demands: a registered one goes through the object system,
// while one with ID 0 is deleted directly under the memory label it was allocated with. The
// rectangles describe that atlas alone and go with it.
void DetailDatabase::DestroyAtlas()
{
    if (m_Atlas == nullptr)
        return;
    if (m_Atlas->GetInstanceID() != 0)
        DestroyAndFreeObject(m_Atlas);
    else
        VantoDelete(m_Atlas, kMemTexture);
    m_Atlas = nullptr;
    m_AtlasRectangles.clear_dealloc();
}

// Dry run of GeneratePatchMesh that yields the array sizes. Its tests for skipping a layer and its
// use of DitheredCount must stay the same as there, or the arrays would no longer fit. The patch
// index must be valid; both results are 0 when nothing is to be drawn.
void DetailDatabase::CountPatchGeometry(int patchIndex, int mode, float density, int& vertexCount,
                                        int& indexCount) const
{
    vertexCount = 0;
    indexCount = 0;
    const DetailPatch& patch = m_Patches[static_cast<size_t>(patchIndex)];
    const int S = m_PatchSamples;
    if (S < 1)
        return;
    const size_t block = static_cast<size_t>(S) * static_cast<size_t>(S);
    for (size_t e = 0; e < patch.layerIndices.size(); ++e)
    {
        const size_t layer = patch.layerIndices[e];
        if (layer >= m_DetailPrototypes.size())
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[layer];
        const int v = static_cast<int>(prototype.vertices.size());
        // Skips layers drawn in another mode, prototypes that failed to set up, and layers whose
        // block of counts is incomplete.
        if (prototype.renderMode != mode || v == 0 || patch.numberOfObjects.size() < (e + 1) * block)
            continue;
        const uint8_t* counts = patch.numberOfObjects.data() + e * block;
        int sum = 0;
        for (int cz = 0; cz < S; ++cz)
            for (int cx = 0; cx < S; ++cx)
            {
                const int c = counts[cz * S + cx];
                if (c > 0)
                    sum += DitheredCount(c, density, cx, cz);
            }
        // Whole instances that still fit: with 10 vertices left and 4 per instance, the cap is 2.
        // Later layers are still tried after a layer is cut, and one with smaller meshes may find
        // room.
        const int cap = (kMaxPatchVertices - vertexCount) / v;
        if (sum > cap)
            ReportDetailMessage(
                "The combined number of detail object vertices in one single patch is exceeding the limit (65k). "
                "Try decreasing detail density or detail resolution per patch.",
                kLogModeWarning, 0);
        const int n = std::min(sum, cap);
        indexCount += n * static_cast<int>(prototype.triangles.size());
        vertexCount += n * v;
    }
}

// Returns null for an index outside the patch array or when the mode has nothing to draw, so no
// empty mesh is created. Otherwise the caller receives a registered mesh to which the database
// keeps no pointer.
Mesh* DetailDatabase::BuildPatchMesh(int x, int z, const Vector3f& terrainSize, int mode, float density)
{
    const int index = x + z * m_PatchCount;
    if (index < 0 || static_cast<size_t>(index) >= m_Patches.size())
        return nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    CountPatchGeometry(index, mode, density, vertexCount, indexCount);
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
    mesh->Reset();
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kDetailHideFlags);
    GeneratePatchMesh(*mesh, x, z, terrainSize, mode, vertexCount, indexCount, density);
    return mesh;
}

// Fills the mesh with the patch's instances. The vertex and index counts must come from
// CountPatchGeometry with the same mode and density. Work goes layer by layer, cell by cell, with
// N counting the vertices and written the indices produced so far.
void DetailDatabase::GeneratePatchMesh(Mesh& mesh, int px, int pz, const Vector3f& size, int mode, int vertexCount,
                                       int indexCount, float density)
{
    const int P = m_PatchCount;
    const int S = m_PatchSamples;
    const bool billboard = mode == DetailPrototype::kBillboardGrass;
    const size_t vertices = static_cast<size_t>(vertexCount);
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<Vector2f> uv0(kMemTempAlloc);
    dynamic_array<Vector2f> uv1(kMemTempAlloc);
    dynamic_array<Vector4f> corners(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    positions.resize_initialized(vertices, Vector3f(0.0f, 0.0f, 0.0f));
    normals.resize_initialized(vertices, Vector3f(0.0f, 0.0f, 0.0f));
    colors.resize_initialized(vertices, ColorRGBA32(0, 0, 0, 0));
    uv0.resize_initialized(vertices, Vector2f(0.0f, 0.0f));
    uv1.resize_initialized(vertices, Vector2f(0.0f, 0.0f));
    // Corner offsets exist for billboards alone; they are handed over in the tangents.
    corners.resize_initialized(billboard ? vertices : 0, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    indices.resize_initialized(static_cast<size_t>(indexCount), 0);
    const Heightmap& heightmap = m_Owner.GetHeightmap();
    const DetailPatch& patch = m_Patches[static_cast<size_t>(px + pz * P)];
    const size_t block = static_cast<size_t>(S > 0 ? S : 0) * static_cast<size_t>(S > 0 ? S : 0);
    // Side of one cell as a fraction of the whole terrain, which has patches times samples cells
    // along each side.
    const float cellScale = 1.0f / static_cast<float>(P * S);
    int N = 0;
    size_t written = 0;
    float largestHalfWidth = 0.0f;
    float largestHeight = 0.0f;
    for (size_t e = 0; e < patch.layerIndices.size() && S >= 1; ++e)
    {
        const size_t layer = patch.layerIndices[e];
        if (layer >= m_DetailPrototypes.size())
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[layer];
        const int v = static_cast<int>(prototype.vertices.size());
        const size_t t = prototype.triangles.size();
        if (prototype.renderMode != mode || v == 0 || patch.numberOfObjects.size() < (e + 1) * block)
            continue;
        const uint8_t* counts = patch.numberOfObjects.data() + e * block;
        for (int cz = 0; cz < S; ++cz)
        {
            // Reseeding per cell makes an instance's place independent of what other cells
            // produce; a lower density drops the last instances of a cell without moving the rest.
            // With P = 16, patch (2, 3), S = 8, layer entry 1 and cell (5, 2), the seed is 35 *
            // 1013 + 64 + 21 = 35540.
            for (int cx = 0; cx < S; ++cx)
            {
                const int c = counts[cz * S + cx];
                if (c <= 0)
                    continue;
                // The seed wraps in 32 bits, as stored terrains of many patches need.
                SeedTerrainRandom(m_Random,
                                  (static_cast<uint32_t>(P) * static_cast<uint32_t>(px) + static_cast<uint32_t>(pz)) *
                                          1013u +
                                      static_cast<uint32_t>(e * block + static_cast<size_t>(cz * S + cx)));
                // The raw count is limited to the remaining room before dithering, whereas the
                // count pass limits the dithered sum. N can therefore end below vertexCount.
                const int cap = (kMaxPatchVertices - N) / v;
                const int k = DitheredCount(std::min(c, cap), density, cx, cz);
                for (int i = 0; i < k; ++i)
                {
                    // The count pass cut each layer by the same cap: a cell never writes past the arrays.
                    if (static_cast<size_t>(N + v) > vertices || written + t > indices.size())
                        break;
                    // The order and number of random draws fix the layout. An extra draw here
                    // would shift all that follow in the cell.
                    const float f1 = TerrainRandomFraction(m_Random);
                    const float f2 = TerrainRandomFraction(m_Random);
                    // Position across the terrain as a fraction. With P = 4, S = 8, px = 1, cx = 2
                    // and f1 = 0.5 it is 0.25 + 2/32 + 0.5/32 = 0.328125, or 328.125 on a terrain
                    // 1000 wide.
                    const float u = static_cast<float>(px) / static_cast<float>(P) +
                                    static_cast<float>(cx) * cellScale + f1 * cellScale;
                    const float w = static_cast<float>(pz) / static_cast<float>(P) +
                                    static_cast<float>(cz) * cellScale + f2 * cellScale;
                    const Vector3f position(u * size.x, heightmap.InterpolateHeight(u, w), w * size.z);
                    // Noise at the world position, shifted and scaled so that -0.69 gives 0 and
                    // 0.793 gives 1. Neighbours get similar values, and the same q drives both
                    // colour and size: near 1 an instance is healthy and large, near 0 dry and
                    // small.
                    const float q =
                        (PerlinNoise2D(prototype.noiseSpread * position.x, prototype.noiseSpread * position.z) +
                         0.69f) /
                        1.483f;
                    const ColorRGBA32 color(prototype.healthyColor * q + prototype.dryColor * (1.0f - q));
                    const size_t first = static_cast<size_t>(N);
                    for (int j = 0; j < v; ++j)
                    {
                        uv1[first + j] = Vector2f(u, w);
                        uv0[first + j] = prototype.uvs[static_cast<size_t>(j)];
                    }
                    ModulateColors(prototype.colors.data(), colors.data(), color, first, static_cast<size_t>(v));
                    if (!billboard)
                    {
                        // Half the turning angle, as a quaternion about the y axis takes the sine
                        // and cosine of the half angle. A draw of 0.25 gives 0.785, a quarter
                        // turn.
                        const float theta = TerrainRandomFraction(m_Random) * 6.283185f * 0.5f;
                        const Quaternionf rotation(0.0f, std::sin(theta), 0.0f, std::cos(theta));
                        const float width = (1.0f - q) * prototype.minWidth + q * prototype.maxWidth;
                        const float height = (1.0f - q) * prototype.minHeight + q * prototype.maxHeight;
                        Matrix4x4f matrix;
                        matrix.SetTRS(position, rotation, Vector3f(width, height, width));
                        for (int j = 0; j < v; ++j)
                            positions[first + j] = matrix.MultiplyPoint3(prototype.vertices[static_cast<size_t>(j)]);
                        if (mode == DetailPrototype::kGrass)
                        {
                            // Grass is lit like the ground under it, so the whole instance shares
                            // the terrain's normal.
                            const Vector3f normal = heightmap.InterpolateNormal(u, w);
                            for (int j = 0; j < v; ++j)
                                normals[first + j] = normal;
                        }
                        else if (prototype.normals.size() >= static_cast<size_t>(v))
                        {
                            // Other meshes keep their own normals, turned with the instance but
                            // not scaled. A prototype with too few normals leaves zeros.
                            for (int j = 0; j < v; ++j)
                                normals[first + j] =
                                    RotateVectorByQuat(rotation, prototype.normals[static_cast<size_t>(j)]);
                        }
                    }
                    else
                    {
                        // Half of the blended width, since the corners lie on both sides of the
                        // root. Widths of 1 to 2 with q = 0.5 give 0.25 + 0.5 = 0.75, a quad 1.5
                        // wide.
                        const float halfWidth =
                            (prototype.maxWidth - prototype.minWidth) / 2.0f * q + prototype.minWidth / 2.0f;
                        const float height = (prototype.maxHeight - prototype.minHeight) * q + prototype.minHeight;
                        largestHalfWidth = std::max(largestHalfWidth, halfWidth);
                        largestHeight = std::max(largestHeight, height);
                        const Vector3f normal = heightmap.InterpolateNormal(u, w);
                        const Vector4f quad[4] = {{-halfWidth, 0.0f, 0.0f, 0.0f},
                                                  {-halfWidth, height, 0.0f, 0.0f},
                                                  {halfWidth, height, 0.0f, 0.0f},
                                                  {halfWidth, 0.0f, 0.0f, 0.0f}};
                        // All vertices of a billboard sit at its root; the corner offsets carry
                        // its shape. Vertices beyond the fourth get no offset.
                        for (int j = 0; j < v; ++j)
                        {
                            positions[first + j] = position;
                            normals[first + j] = normal;
                            corners[first + j] = j < 4 ? quad[j] : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
                        }
                    }
                    // Shifts the prototype's indices past the vertices already written: for the
                    // second quad, N = 4 turns {0, 1, 2, 2, 3, 0} into {4, 5, 6, 6, 7, 4}. N must
                    // advance only afterwards.
                    for (size_t j = 0; j < t; ++j)
                        indices[written + j] = static_cast<uint16_t>(prototype.triangles[j] + N);
                    written += t;
                    N += v;
                }
            }
        }
    }
    // The mesh receives what was really written, not the sizes planned, so unused zeroed entries
    // at the end of the arrays stay out of it.
    const uint32_t count = static_cast<uint32_t>(N);
    mesh.Clear(false);
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetColors32(reinterpret_cast<const uint8_t*>(colors.data()), count);
    mesh.SetUv(0, &uv0.data()->x, 2, count);
    // The second uv set holds the instance's position on the terrain, equal for all its vertices,
    // while the first addresses the atlas.
    mesh.SetUv(1, &uv1.data()->x, 2, count);
    if (billboard)
        mesh.SetTangents(corners.data(), count);
    mesh.SetIndices16(indices.data(), static_cast<uint32_t>(written), 0, kPrimitiveTriangles, true);
    mesh.RecalculateBounds();
    if (billboard)
    {
        // The shader spreads each quad up and, leaning towards the camera, sideways.
        AABB bounds = mesh.GetBounds();
        // Raising centre and extent by the same half height lifts the top and leaves the bottom in
        // place: bounds from 10 to 12 with height 2 become 10 to 14. Without this, the bounds
        // would enclose just the roots and the patch could be culled while its grass is in view.
        bounds.m_Center.y += largestHeight / 2.0f;
        bounds.m_Extent.y += largestHeight / 2.0f;
        const float spread = std::max(largestHalfWidth, largestHeight);
        bounds.m_Extent.x += spread;
        bounds.m_Extent.z += spread;
        mesh.SetBounds(bounds);
    }
    // Uploaded now, keeping the CPU copy: the draws take the mesh's device buffers as they are.
    if (IsGfxDeviceCreated())
        mesh.UploadAndReleaseCpuData(false);
}

// The template bodies are defined here, so other sources can link only against the transfer types
// instantiated below. A new type needs its own line; the patch and prototype versions follow from
// these.
template void DetailDatabase::Transfer(StreamWriter&);
template void DetailDatabase::Transfer(StreamReader&);
template void DetailDatabase::Transfer(ReferenceRemapper&);
template void DetailDatabase::Transfer(SwappedStreamReader&);
template void DetailDatabase::Transfer(TypeTreeSafeReader&);
template void DetailDatabase::Transfer(TypeTreeGenerator&);
