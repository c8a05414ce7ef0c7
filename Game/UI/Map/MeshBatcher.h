#pragma once

// Merges many small scenery meshes into few: meshes added with their transforms are collected and
// combined into one mesh of one material under the batcher whenever the next one would bring the batch
// to the 16-bit index limit, and once more at the first frame for what remains; then the batcher stops.
// The map's builders reach it as the current instance. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/CombineInstance.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Material;
class Mesh;
class Transform;
} // namespace VantoEngine

namespace Game
{
class MeshBatcher : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MeshBatcher)
public:
    // A combined mesh stays below this many vertices (16-bit indices).
    static constexpr int32_t kVertexLimit = 65535;

    struct Entry
    {
        VantoEngine::Mesh* mesh = nullptr;
        VantoEngine::Matrix4x4 matrix;
    };

    // Scene data.
    VantoEngine::Material* material = nullptr;
    // State.
    bool finished = false;
    int32_t vertexTotal = 0;
    GameList<Entry> entries;
    // The meshes the batches draw: they belong to no asset, so the batcher frees them with itself.
    GameList<VantoEngine::Mesh*> combinedMeshes;

    static MeshBatcher* GetInstance();

    void Awake();
    // The first frame: Finish.
    void Update();
    // No longer the current instance; the combined meshes freed.
    void OnDestroy();
    // Collected with the transform's local-to-world matrix; a mesh that would bring the batch to the
    // limit or above flushes the batch first and starts the next one.
    void Add(VantoEngine::Mesh* mesh, VantoEngine::Transform* transform);
    // A new child with a filter and a renderer of the material over one mesh combining every entry (one
    // sub-mesh, matrices applied); the batch starts again.
    void Flush();
    // The rest flushed (when there is any) and the batcher disabled.
    void Finish();
    int32_t GetVertexTotal() const { return vertexTotal; }
    size_t GetEntryCount() const { return entries.size(); }

private:
    static MeshBatcher* s_Instance;
};
} // namespace Game
