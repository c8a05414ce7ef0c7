/*
 * Add collects entries and their running vertex count, and Flush turns them into one child object
 * whose mesh is also kept in combinedMeshes, so that OnDestroy can free it. The first Update goes
 * through Finish, which flushes what is left and switches the component off, ending further
 * updates.
 */
#include "Game/UI/Map/MeshBatcher.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
MeshBatcher* MeshBatcher::s_Instance = nullptr;

MeshBatcher* MeshBatcher::GetInstance()
{
    // A destroyed batcher counts as none, so the caller has to handle null.
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void MeshBatcher::Awake()
{
    s_Instance = this;
    finished = false;
    set_enabled(true);
}

void MeshBatcher::Update()
{
    if (!finished)
        Finish();
}

void MeshBatcher::OnDestroy()
{
    // A batcher that woke later may already hold the static, and it must not be cleared by an
    // older one.
    if (s_Instance == this)
        s_Instance = nullptr;
    for (VantoEngine::Mesh* mesh : combinedMeshes)
        if (VantoEngine::IsAlive(mesh))
            VantoEngine::Object::DestroyImmediate(mesh);
    combinedMeshes.clear();
}

void MeshBatcher::Add(VantoEngine::Mesh* mesh, VantoEngine::Transform* transform)
{
    if (!VantoEngine::IsAlive(mesh) || !VantoEngine::IsAlive(transform))
        return;
    const int32_t count = mesh->get_vertexCount();
    // With 65000 vertices collected, a mesh of 534 still fits, while one of 535 reaches 65535 and
    // goes into the next batch.
    if (vertexTotal + count >= kVertexLimit)
        Flush();
    // The matrix is read now, so moving the transform afterwards does not change the batch.
    entries.push_back({mesh, transform->get_localToWorldMatrix()});
    vertexTotal += count;
}

void MeshBatcher::Flush()
{
    vertexTotal = 0;
    if (entries.empty())
        return;
    auto* batch = VantoEngine::GameObject::New(scriptrt::StringNew("Batch"));
    batch->get_transform()->SetParent(get_transform(), false);
    auto* filter = batch->AddComponent<VantoEngine::MeshFilter>();
    batch->AddComponent<VantoEngine::MeshRenderer>()->set_sharedMaterial(material);
    auto* combine = scriptrt::NewArray<VantoEngine::CombineInstance>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        (*combine)[i].set_mesh(entries[i].mesh);
        (*combine)[i].set_transform(entries[i].matrix);
    }
    VantoEngine::Mesh* combined = VantoEngine::Mesh::New();
    combined->CombineMeshes(combine, true, true);
    combinedMeshes.push_back(combined);
    filter->set_sharedMesh(combined);
    entries.clear();
}

void MeshBatcher::Finish()
{
    if (!entries.empty())
        Flush();
    finished = true;
    set_enabled(false);
}

SCRIPTRT_CLASS(MeshBatcher, "Game.dll", "Game", "MeshBatcher", VantoEngine::NovaBehaviour)
{
    using Self = MeshBatcher;
    c.AddField("material", &Self::material);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
