/*
 * Lets tests build tree prefabs out of meshes, materials and parsed shaders on a test graphics
 * device. SetUp puts that device and a private script mapper into the global slots and registers
 * four shaders; TearDown puts the earlier ones back. MakeMaterial and MakeTrunk record instance
 * IDs in m_ObjectIDs for TearDown to destroy, while prefabs go into the base fixture's lists.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

// Tree prefabs over a tree shader whose billboard dependency exists, and a plain one without.
class TreeSceneTest : public TerrainSceneTest
{
protected:
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        m_SavedDevice = GetUncheckedGfxDevice();
        // The test device becomes current before any shader, material or mesh is made, and
        // TearDown restores the saved one only after these are gone.
        SetGfxDevice(&m_Device);
        m_Shaders = std::make_unique<ShaderSketch::Shaders>();
        m_Previous = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        // Registered ahead of the tree shader, so the name used in the dependency below is already
        // in the mapper's index when the tree shader joins it.
        m_Billboard = Register(ShaderSketch::Parsed("Hidden/Tree Billboard",
                                                    {ShaderSketch::SketchSubShader({ShaderSketch::SketchPass("P")})}));
        SerializedShader tree = ShaderSketch::Parsed("Nature/Soft Occlusion",
                                                     {ShaderSketch::SketchSubShader({ShaderSketch::SketchPass("P")})});
        tree.m_Dependencies.push_back({"BillboardShader", "Hidden/Tree Billboard"});
        m_TreeShader = Register(tree);
        m_PlainShader =
            Register(ShaderSketch::Parsed("Plain", {ShaderSketch::SketchSubShader({ShaderSketch::SketchPass("P")})}));
        Register(ShaderSketch::Parsed("Hidden/TerrainEngine/BillboardTree",
                                      {ShaderSketch::SketchSubShader({ShaderSketch::SketchPass("P")})}));
        // The pool is global and may already exist. m_OwnPool records that this fixture created
        // it, so TearDown leaves a pool from elsewhere alone.
        if (MeshIntermediateRenderer::GetPool() == nullptr)
        {
            MeshIntermediateRenderer::CreatePool();
            m_OwnPool = true;
        }
    }

    void TearDown() override
    {
        TerrainSceneTest::TearDown();
        if (m_OwnPool)
            MeshIntermediateRenderer::DestroyPool();
        // Going by ID instead of pointer lets a test destroy a material or mesh itself: an ID that
        // no longer resolves is skipped.
        for (const int32_t id : m_ObjectIDs)
            if (Object* object = FindObjectInRegistry(id))
                DestroyAndFreeObject(object);
        // The global slot must let go of m_Mapper before the fixture's members are destroyed, and
        // before the shaders it lists are released on the next line.
        SetManagerByIndex(ManagerContext::kScriptMapper, m_Previous);
        m_Shaders.reset();
        SetGfxDevice(m_SavedDevice);
        // Drops the cached vertex declarations so that none made while m_Device was current is
        // used after that device is gone.
        GetVertexFormatCache().ForgetDeclarations();
    }

    // Adds the shader to the mapper under its own name. The index is rebuilt on each call, so a
    // shader can be found by name as soon as this returns.
    Shader* Register(const SerializedShader& parsed)
    {
        Shader* shader = m_Shaders->Add(parsed);
        m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        m_Mapper.GetShaders().RebuildNameIndex();
        return shader;
    }

    Material& MakeMaterial(Shader* shader)
    {
        Material* material = Material::CreateMaterial(shader, Material::kInternalHideFlags);
        m_ObjectIDs.push_back(material->GetInstanceID());
        return *material;
    }

    // A box mesh from (-1, 0, -2) to (1, 4, 2).
    Mesh& MakeTrunk()
    {
        auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        mesh->Reset();
        // One triangle is enough, because its corners touch both extremes on every axis: the
        // bounds come out with centre (0, 2, 0) and half-size (1, 2, 2).
        const Vector3f positions[3] = {{-1, 0, -2}, {1, 4, 2}, {1, 0, 2}};
        const uint32_t triangle[3] = {0, 1, 2};
        mesh->SetVertices(positions, 3);
        mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles, true);
        mesh->RecalculateBounds();
        m_ObjectIDs.push_back(mesh->GetInstanceID());
        return *mesh;
    }

    // withMesh: a mesh filter with the trunk; materials: the renderer's list (null entries stay unresolved).
    GameObject& MakePrefab(bool withRenderer, bool withMesh, std::initializer_list<Material*> materials)
    {
        GameObject& prefab = CreateGameObject("Oak", {"Transform"});
        m_TerrainObjects.push_back(&prefab);
        m_TerrainObjectIDs.push_back(prefab.GetInstanceID());
        if (withMesh)
        {
            auto* filter = static_cast<MeshFilter*>(AddComponentByClassName(prefab, "MeshFilter", nullptr));
            filter->SetSharedMeshID(MakeTrunk().GetInstanceID());
        }
        if (withRenderer)
        {
            auto* renderer = static_cast<Renderer*>(AddComponentByClassName(prefab, "MeshRenderer", nullptr));
            // The slots must exist before they are filled. An empty list leaves a renderer with no
            // materials, and without a renderer the list is ignored.
            renderer->SetMaterialCount(static_cast<int>(materials.size()));
            int i = 0;
            // A null entry gets a non-zero ID that is meant to match no object, so the slot names
            // a material that cannot be found instead of holding ID 0.
            for (Material* material : materials)
                renderer->SetMaterial(material != nullptr ? material->GetInstanceID() : 424242, i++);
        }
        return prefab;
    }

    GeometryMemoryDevice m_Device;
    GfxDevice* m_SavedDevice = nullptr;
    std::unique_ptr<ShaderSketch::Shaders> m_Shaders;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_Previous = nullptr;
    Shader* m_Billboard = nullptr;
    Shader* m_TreeShader = nullptr;
    Shader* m_PlainShader = nullptr;
    std::vector<int32_t> m_ObjectIDs;
    bool m_OwnPool = false;
};
