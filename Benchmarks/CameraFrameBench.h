/*
 * Sets up an engine environment that can render a camera frame on a software GL device, and
 * supplies the boxes and renderers to fill it. The constructor registers the device and the screen
 * globally, so the bench has to outlive whatever uses them. A caller checks that it is ready
 * before going on, then builds a box mesh and places it with a material as many times as needed.
 * Renderers refer to meshes and materials by instance ID, so both must stay alive while their
 * renderers are in use.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Shims/OS/GLContext.h"

// Where the camera-frame benchmarks start: Mesa's software device made the current one, the game-object and
// camera classes with the message callbacks of those `initializeClasses` adds, a square screen of `size` pixels,
// the global pass context, the built-in textures and one authored shader. Not ready when the device does not
// start or the shader does not bake.
struct CameraFrameBench
{
    // Must stay declared above the device pointer: members are initialised in declaration order,
    // and the pointer is copied out of this one.
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    ShellScreenManager screen;
    std::unique_ptr<BuiltinTextures> builtins;
    Shader* shader = nullptr;

    CameraFrameBench(int size, const char* shaderFile, void (*initializeClasses)())
    {
        // Leaving here keeps the shader null, so the bench reports itself as not ready and no
        // global has been touched.
        if (device == nullptr)
            return;
        SetGfxDevice(device);
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        // The order matters: the handler is initialised from the type registry, the classes then
        // add their callbacks, and resolving comes last so that it covers them all, including
        // those of the caller's function.
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Camera::InitializeClass();
        initializeClasses();
        handler.ResolveCallbacks();
        screen.SetScreenSize(size, size);
        SetScreenManager(&screen);
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        builtins = std::make_unique<BuiltinTextures>();
        builtins->Create();
        std::string error;
        shader = LoadAuthoredShader(shaderFile, error);
        // An unsupported shader is treated like one that failed to load, so a single null test
        // answers for both.
        if (shader != nullptr && !shader->IsSupported())
            shader = nullptr;
    }

    bool Ready() const { return shader != nullptr; }
};

// A box of the given half sizes with outward faces and normals, uploaded.
inline Mesh* MakeBenchBox(const Vector3f& half)
{
    Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint32_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
        {
            // Index of this face's first vertex. Faces share no corners, since each needs its own
            // normal, so the box ends with 24 vertices and 36 indices.
            const uint32_t base = static_cast<uint32_t>(positions.size());
            Vector3f normal = Vector3f::zero;
            normal[axis] = side;
            for (const auto& c : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
            {
                float p[3];
                // The face's own axis is fixed and the other two follow in cyclic order. For axis
                // 1 and side 1, p[1] is half.y, p[2] takes the first corner sign times half.z and
                // p[0] the second times half.x.
                p[axis] = side * half[axis];
                p[(axis + 1) % 3] = c.first * half[(axis + 1) % 3];
                p[(axis + 2) % 3] = c.second * half[(axis + 2) % 3];
                positions.emplace_back(p[0], p[1], p[2]);
                normals.push_back(normal);
            }
            // The corners run the same way round on both sides of an axis, so the negative side
            // swaps two indices in each triangle to keep its face turned outward.
            const uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
            for (uint32_t i : order[side > 0 ? 0 : 1])
                indices.push_back(base + i);
        }
    mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
    mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true);
    mesh->UploadToDevice();
    return mesh;
}

// A mesh renderer of `mesh` with one material at `position`.
inline MeshRenderer& AddBenchRenderer(Mesh* mesh, Material* material, const Vector3f& position, int castShadows)
{
    GameObject& object = CreateGameObject("object", {"Transform", "MeshFilter", "MeshRenderer"});
    object.QueryTransform()->SetPosition(position);
    static_cast<MeshFilter*>(object.QueryComponentByType(&TypeOf::MeshFilter))->SetSharedMeshID(mesh->GetInstanceID());
    auto* renderer = static_cast<MeshRenderer*>(object.QueryComponentByType(&TypeOf::MeshRenderer));
    // The slot count is set before slot 0 is filled.
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(material->GetInstanceID(), 0);
    renderer->SetCastShadows(castShadows);
    return *renderer;
}
