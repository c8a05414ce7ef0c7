/*
 * Turns each tree prefab into a run-time record saying whether it can be drawn, as a plain mesh or
 * as an LOD group, and keeps the list of placed trees consistent with those prototypes.
 * RefreshPrototypes makes one record per stored prototype at the same position, so a tree's index
 * addresses both arrays. Set then validates the prefab, takes its bounds, makes material copies
 * for mesh trees and applies the prefab's scale last. The records own those copies, which are
 * destroyed on replacement, in Cleanup or with the record. Transferring the arrays does not touch
 * the records, so RefreshPrototypes has to run after the prototypes change.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/BillboardRenderer.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainChangedFlags.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
struct TreePropertyNames
{
    FastPropertyName color{"_Color"};
    FastPropertyName cutoff{"_Cutoff"};
    FastPropertyName halfOverCutoff{"_HalfOverCutoff"};
    FastPropertyName bendTree{"_TerrainEngineBendTree"};
};

// The names are built on the first call and shared by every later one, so nothing is constructed
// before it is needed.
const TreePropertyNames& TreeNames()
{
    static const TreePropertyNames names;
    return names;
}

// The prefab's warnings name it and point at it.
void ReportTreeWarning(const char* format, GameObject& prefab)
{
    // The format must take exactly one string argument, the prefab's name.
    ReportLogMessage(Format(format, prefab.GetName()).c_str(), 0, "", 0, kLogModeWarning, prefab.GetInstanceID(), 0, 0);
}

// Takes the pointer by reference so that the caller's slot becomes null; a second call on the same
// slot then does nothing, which lets Cleanup and the destructors both run over one record.
void DestroyTreeMaterial(Material*& material)
{
    if (material != nullptr)
        DestroyAndFreeObject(material);
    material = nullptr;
}

// Null when the list is empty or one entry does not resolve, after the warning.
bool CheckTreeMaterials(const Renderer& renderer, GameObject& prefab)
{
    if (renderer.GetMaterialCount() == 0)
    {
        ReportTreeWarning("The tree %s couldn't be instanced because it has no material.", prefab);
        return false;
    }
    // Every slot is resolved here because Set later dereferences the resolved materials without a
    // check of its own.
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        if (PPtr<Material>(renderer.GetMaterial(i)).Resolve() == nullptr)
        {
            ReportTreeWarning("The tree %s couldn't be instanced because one of the materials is missing.", prefab);
            return false;
        }
    }
    return true;
}
} // namespace

// The members start from their default initialisers, so the assignment finds empty material lists
// and has nothing of its own to destroy.
TreeDatabase::Prototype::Prototype(Prototype&& other) noexcept
{
    *this = std::move(other);
}

TreeDatabase::Prototype& TreeDatabase::Prototype::operator=(Prototype&& other) noexcept
{
    // Without this test a self-move would destroy the very materials it is meant to keep.
    if (this == &other)
        return *this;
    // The record's own copies go first, since the pointers to them are overwritten below.
    DestroyMaterials();
    prefab = other.prefab;
    kind = other.kind;
    lodGroup = other.lodGroup;
    billboardRenderer = other.billboardRenderer;
    mesh = other.mesh;
    bounds = other.bounds;
    scale = other.scale;
    inverseAlphaCutoff = std::move(other.inverseAlphaCutoff);
    materials = std::move(other.materials);
    materialColors = std::move(other.materialColors);
    billboardMaterials = std::move(other.billboardMaterials);
    // Ownership has passed to this record; the source's lists must hold no pointers, or its
    // destructor would destroy the same materials.
    other.materials.clear();
    other.billboardMaterials.clear();
    treeHeight = other.treeHeight;
    treeVisibleHeight = other.treeVisibleHeight;
    treeWidth = other.treeWidth;
    treeAspectRatio = other.treeAspectRatio;
    bendFactor = other.bendFactor;
    return *this;
}

// The lists keep their length and hold nulls afterwards; they are not emptied.
void TreeDatabase::Prototype::DestroyMaterials()
{
    for (Material*& material : materials)
        DestroyTreeMaterial(material);
    for (Material*& material : billboardMaterials)
        DestroyTreeMaterial(material);
}

// Can be called again for one slot, as the old copies are destroyed before the new ones are
// stored. An index past the end changes nothing and returns true, so it raises no shader warning.
bool TreeDatabase::Prototype::SetMaterial(size_t index, Material& material)
{
    if (index >= materials.size())
        return true;
    const TreePropertyNames& names = TreeNames();
    // A material without the colour property counts as white.
    materialColors[index] = material.HasProperty(names.color) ? material.GetColor(names.color) : ColorRGBAf(1, 1, 1, 1);
    const float cutoff = material.HasProperty(names.cutoff) ? material.GetFloat(names.cutoff) : 0.0f;
    // This is half over the cutoff: a cutoff of 0.25 gives 2, and 0.5 gives 1. A material without
    // the property gets 1, the same as a cutoff of 0.5.
    inverseAlphaCutoff[index] = material.HasProperty(names.cutoff) ? 0.5f / cutoff : 1.0f;
    DestroyTreeMaterial(materials[index]);
    materials[index] = Material::CreateCopy(material, Material::kInternalHideFlags);
    DestroyTreeMaterial(billboardMaterials[index]);
    billboardMaterials[index] = Material::CreateCopy(material, Material::kInternalHideFlags);
    Material& billboard = *billboardMaterials[index];
    Shader* shader = billboard.GetShader();
    Shader* billboardShader = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    // The billboard copy stays in its slot with the source's shader, and the colour, cutoff and
    // bend values below are not set on it.
    if (billboardShader == nullptr)
        return false;
    billboard.SetShader(billboardShader);
    billboard.SetColor(names.color, materialColors[index]);
    billboard.SetFloat(names.halfOverCutoff, inverseAlphaCutoff[index]);
    billboard.SetMatrix(names.bendTree, Matrix4x4f::identity);
    return true;
}

void TreeDatabase::Prototype::Set(GameObject& prefabObject, bool ignorePrefabScale, float bend)
{
    // Set first, so that every early return below leaves the record not drawable.
    kind = kNotDrawable;
    prefab = PPtr<GameObject>(&prefabObject);
    // An LOD group takes precedence: once one is found, a mesh filter on the same object is not
    // looked at, and the tree size figures, bend factor and material lists are left as they were.
    if (auto* group = static_cast<LODGroup*>(prefabObject.QueryComponentByType(&TypeOf::LODGroup)))
    {
        if (SetLODTree(*group, prefabObject))
            ApplyPrefabScale(prefabObject, ignorePrefabScale);
        return;
    }
    auto* filter = static_cast<MeshFilter*>(prefabObject.QueryComponentByType(&TypeOf::MeshFilter));
    auto* renderer = static_cast<Renderer*>(prefabObject.QueryComponentByType(&TypeOf::Renderer));
    Mesh* treeMesh = filter != nullptr ? PPtr<Mesh>(filter->GetSharedMeshID()).Resolve() : nullptr;
    if (treeMesh == nullptr || renderer == nullptr)
    {
        ReportTreeWarning("The tree %s couldn't be instanced because the prefab contains no valid mesh renderer.",
                          prefabObject);
        return;
    }
    if (!CheckTreeMaterials(*renderer, prefabObject))
        return;
    kind = kMeshTree;
    mesh = PPtr<Mesh>(treeMesh);
    const size_t count = static_cast<size_t>(renderer->GetMaterialCount());
    // The assignments below overwrite the pointers without destroying what they point to, so the
    // old copies must be released before them.
    DestroyMaterials();
    // All four lists get the same length, because SetMaterial checks its index against only one of
    // them.
    inverseAlphaCutoff.assign(count, 1.0f);
    materialColors.assign(count, ColorRGBAf(1, 1, 1, 1));
    materials.assign(count, nullptr);
    billboardMaterials.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i)
    {
        // A false result only warns; the prototype remains a mesh tree.
        if (!SetMaterial(i, *PPtr<Material>(renderer->GetMaterial(static_cast<int>(i))).Resolve()))
            ReportTreeWarning("The tree %s must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                              "will not work correctly.",
                              prefabObject);
    }
    // The size figures come from the unscaled bounds; the renderers scale them.
    const AABB& local = treeMesh->GetBounds();
    const Vector3f& c = local.m_Center;
    const Vector3f& e = local.m_Extent;
    bounds = local;
    // With centre y 4 and extent y 5 the box runs from -1 to 9: the full height is 10, but the
    // visible height, measured from the mesh origin up, is 9.
    treeHeight = 2.0f * e.y;
    treeVisibleHeight = c.y + e.y;
    // The farthest horizontal side from the origin counts, so an off-centre mesh gets a wider
    // figure. Centre x 0.5 with extent x 2 reaches -1.5 and 2.5; if z reaches no farther than 2,
    // the width is 1.9 × 2.5 = 4.75, and a height of 10 makes the aspect 0.475.
    treeWidth =
        1.9f * std::max({std::fabs(c.x - e.x), std::fabs(c.x + e.x), std::fabs(c.z - e.z), std::fabs(c.z + e.z)});
    treeAspectRatio = treeWidth / treeHeight;
    bendFactor = bend;
    ApplyPrefabScale(prefabObject, ignorePrefabScale);
}

// The record is written only after all checks have passed, so a refused group leaves the kind that
// Set put there.
bool TreeDatabase::Prototype::SetLODTree(LODGroup& group, GameObject& prefabObject)
{
    int32_t billboard = 0;
    const int lodCount = group.GetLODCount();
    for (int lod = 0; lod < lodCount; ++lod)
        for (int32_t id : group.GetLOD(lod).renderers)
        {
            Renderer* renderer = PPtr<Renderer>(id).Resolve();
            // Types are compared for identity, so a derived renderer type is refused, and so is an
            // entry that resolves to null.
            const TypeRecord* type = renderer != nullptr ? renderer->GetType() : nullptr;
            if (type == &TypeOf::MeshRenderer)
            {
                if (!CheckTreeMaterials(*renderer, prefabObject))
                    return false;
            }
            else if (type == &TypeOf::BillboardRenderer)
            {
                // If the last level lists several billboards, the last one listed is kept.
                billboard = id;
                if (lod != lodCount - 1)
                {
                    ReportTreeWarning(
                        "The tree %s couldn't be instanced because billboard can only appear as the last LOD.",
                        prefabObject);
                    return false;
                }
            }
            else
            {
                ReportTreeWarning("The tree %s couldn't be instanced because one of its LODs contains renderer of type "
                                  "other than MeshRenderer and BillboardRenderer.",
                                  prefabObject);
                return false;
            }
        }
    const MinMaxAABB local = group.CalculateLocalBounds();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // An inverted infinite box means no bounds were gathered; its centre, infinity plus minus
    // infinity, would be NaN.
    if (local.m_Min == Vector3f(kInfinity, kInfinity, kInfinity) ||
        local.m_Max == Vector3f(-kInfinity, -kInfinity, -kInfinity))
    {
        ReportTreeWarning("The tree %s couldn't be instanced because bounds could not be determined.", prefabObject);
        return false;
    }
    bounds.m_Center = (local.m_Min + local.m_Max) * 0.5f;
    bounds.m_Extent = (local.m_Max - local.m_Min) * 0.5f;
    kind = kLODTree;
    lodGroup = group.GetInstanceID();
    billboardRenderer = billboard;
    return true;
}

// Scales the bounds in place, so it must run exactly once for each freshly set box. With scale y
// 3, a centre y of 4 becomes 12 and an extent y of 5 becomes 15; a second call would multiply them
// again.
void TreeDatabase::Prototype::ApplyPrefabScale(GameObject& prefabObject, bool ignorePrefabScale)
{
    const Transform* transform = prefabObject.QueryTransform();
    scale = ignorePrefabScale || transform == nullptr ? Vector3f(1.0f, 1.0f, 1.0f) : transform->GetLossyScale();
    bounds.m_Center = Scale(bounds.m_Center, scale);
    bounds.m_Extent = Scale(bounds.m_Extent, scale);
}

// The names and their order describe the stored form of a tree, so changing either affects data
// already saved.
template <typename TransferFunction> void TreeInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(rotation, "rotation");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}

template <typename TransferFunction> void TreePrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}

template <typename TransferFunction> void TreeDatabase::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(m_Instances, "m_TreeInstances");
    transfer.TransferSTLStyleArray(m_Prototypes, "m_TreePrototypes");
}

void TreeDatabase::RefreshPrototypes()
{
    // Clearing first destroys the old records with their material copies; a bare resize would keep
    // stale records and their values.
    m_Records.clear();
    m_Records.resize(m_Prototypes.size());
    for (size_t i = 0; i < m_Prototypes.size(); ++i)
    {
        // A missing prefab keeps its default, not drawable record, so the records after it stay at
        // their prototypes' indices.
        if (GameObject* prefab = m_Prototypes[i].prefab.Resolve())
            m_Records[i].Set(*prefab, m_IgnorePrefabScale, m_Prototypes[i].bendFactor);
        else
            ReportLogMessage("A tree couldn't be loaded because the prefab is missing.", 0, "", 0, kLogModeError,
                             m_Owner.GetInstanceID(), 0, 0);
    }
    m_Owner.NotifyUsers(kTerrainFlushRenderers);
}

void TreeDatabase::Cleanup()
{
    for (Prototype& record : m_Records)
        record.DestroyMaterials();
}

// The run-time records are left alone here and keep describing the former prototypes until the
// next refresh.
void TreeDatabase::ResetStoredFields()
{
    m_Instances.clear_dealloc();
    m_Prototypes.clear_dealloc();
    m_IgnorePrefabScale = false;
}

// With three prototypes and trees of index 0, 3, -1 and 3, only the first stays, and -1 and 3 are
// reported once each, in ascending order. With no prototypes every tree is removed.
void TreeDatabase::ValidateTrees()
{
    const int32_t prototypeCount = static_cast<int32_t>(m_Prototypes.size());
    std::set<int32_t> removed;
    auto* kept = std::remove_if(m_Instances.begin(), m_Instances.end(),
                                [prototypeCount, &removed](const TreeInstance& tree)
                                {
                                    const bool invalid = tree.index < 0 || tree.index >= prototypeCount;
                                    if (invalid)
                                        removed.insert(tree.index);
                                    return invalid;
                                });
    // The size can only shrink or stay the same here, so no uninitialised element is exposed.
    m_Instances.resize_uninitialized(static_cast<size_t>(kept - m_Instances.begin()));
    for (TreeInstance& tree : m_Instances)
    {
        // NaN clamps to 0 as well: std::clamp would keep it.
        for (int axis = 0; axis < 3; ++axis)
            tree.position[axis] = tree.position[axis] > 0.0f ? std::min(tree.position[axis], 1.0f) : 0.0f;
    }
    for (const int32_t index : removed)
        ReportLogMessage(Format("Tree removed: invalid prototype %d", index).c_str(), 0, "", 0, kLogModeError,
                         m_Owner.GetInstanceID(), 0, 0);
}

// The template's body is in this source file, so other sources can use it only with the transfer
// types listed here; a new type needs its own line.
template void TreeDatabase::Transfer(StreamWriter&);
template void TreeDatabase::Transfer(StreamReader&);
template void TreeDatabase::Transfer(ReferenceRemapper&);
template void TreeDatabase::Transfer(SwappedStreamReader&);
template void TreeDatabase::Transfer(TypeTreeSafeReader&);
template void TreeDatabase::Transfer(TypeTreeGenerator&);
