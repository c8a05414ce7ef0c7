#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

// Installs a manager for the scope and puts back the one it replaced.
class ManagerScope
{
public:
    ManagerScope(int index, Object* manager) : m_Index(index), m_Saved(GetManagerByIndex(index))
    {
        SetManagerByIndex(index, manager);
    }
    ~ManagerScope() { SetManagerByIndex(m_Index, m_Saved); }
    ManagerScope(const ManagerScope&) = delete;
    ManagerScope& operator=(const ManagerScope&) = delete;

private:
    int m_Index;
    Object* m_Saved;
};

// What the camera pixel tests render with on a real device: the device installed, the surface map, built-in textures,
// a global pass context, authored shaders named through a script mapper of their own and the blit materials; and the
// objects a test makes, destroyed (newest first for `objects`) while the device still exists.
class CameraPixelScene
{
public:
    // False when a shader does not load or is not supported here.
    bool Start(GLESTestDevice& device, std::initializer_list<const char*> shaderFiles)
    {
        m_Swap.Install(device.Device());
        m_Started = true;
        RenderTexture::InitializeSurfaceMap();
        ReleaseBuiltinTextures();
        GetBuiltinTextures().Create();
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        for (const char* file : shaderFiles)
        {
            std::string error;
            Shader* shader = LoadAuthoredShader(file, error);
            EXPECT_NE(nullptr, shader) << error;
            if (shader == nullptr || !shader->IsSupported())
                return false;
            objects.push_back(shader);
            m_Loaded.push_back({file, shader});
            m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        }
        m_Mapper.GetShaders().RebuildNameIndex();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        Graphics::CreateBlitMaterials();
        return true;
    }
    bool Started() const { return m_Started; }

    // The shader Start read from the file of this name.
    Shader* Loaded(const char* file) const
    {
        for (const auto& [name, shader] : m_Loaded)
            if (name == file)
                return shader;
        return nullptr;
    }

    // The game objects go, no target or camera stays current, and the pool frees its textures.
    void ReleaseSceneObjects()
    {
        for (GameObject* gameObject : gameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        gameObjects.clear();
        RenderTexture::SetActive(nullptr);
        GetRenderManager().SetCurrentCamera(nullptr);
        if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
            pool->DestroyAll();
    }
    // Everything else Start set up, after ReleaseSceneObjects.
    void Finish()
    {
        if (!m_Started)
            return;
        for (Object* object : objects)
            DestroyAndFreeObject(object);
        objects.clear();
        m_Loaded.clear();
        Graphics::ForgetBlitMaterials();
        SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
        ReleaseBuiltinTextures();
        if (m_OwnsContext)
            ShaderPassContext::DestroyGlobal();
        RenderTexture::CleanupSurfaceMap();
        m_Swap.Restore();
        m_Started = false;
    }

    // A box of the given half sizes about its origin, faces outward, with face normals when asked; uploaded.
    Mesh& MakeBoxMesh(const Vector3f& half, bool normals)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        objects.insert(objects.begin(), mesh);
        std::vector<Vector3f> positions;
        std::vector<Vector3f> faceNormals;
        std::vector<uint32_t> indices;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f})
            {
                Vector3f normal = Vector3f::zero;
                normal[axis] = side;
                const int u = (axis + 1) % 3;
                const int v = (axis + 2) % 3;
                const uint32_t base = static_cast<uint32_t>(positions.size());
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& c : corners)
                {
                    float p[3];
                    p[axis] = side * half[axis];
                    p[u] = c[0] * half[u];
                    p[v] = c[1] * half[v];
                    positions.emplace_back(p[0], p[1], p[2]);
                    faceNormals.push_back(normal);
                }
                const uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
                for (uint32_t i : order[side > 0 ? 0 : 1])
                    indices.push_back(base + i);
            }
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        if (normals)
            mesh->SetNormals(faceNormals.data(), static_cast<uint32_t>(faceNormals.size()));
        EXPECT_TRUE(
            mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true));
        mesh->UploadToDevice();
        return *mesh;
    }

    std::vector<Object*> objects;
    std::vector<GameObject*> gameObjects;

private:
    GfxDeviceTestSwap m_Swap;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_PreviousMapper = nullptr;
    std::vector<std::pair<std::string, Shader*>> m_Loaded;
    bool m_Started = false;
    bool m_OwnsContext = false;
};
