#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/RendererScene.h"

class ShaderPropertySheet;

// A drawing request for one frame with no component behind it: it goes through the same culling,
// sorting and drawing as a renderer component, its transform fixed when it is made. Each kind comes
// from a block pool of its own and is destroyed by the list that holds it.
class IntermediateRenderer : public BaseRenderer
{
public:
    // A layer above 31 becomes 0. The renderer is visible from the start.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t material, int layer, int castShadows,
                    bool receiveShadows);

    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return m_Material; }
    // The transform data is set once, by Initialize.
    void UpdateTransformInfo() override {}
    uint32_t GetLayerMask() const { return 1u << (static_cast<uint32_t>(m_Layer) & 31u); }
    void SetSortingKey(uint32_t key) { m_Settings.sortingKey = key; }

    // The sheet drawn with this renderer: a reference is taken on it and the previous one released.
    void SetPropertyBlock(ShaderPropertySheet* sheet);
    // The sheet's values into the renderer's own sheet, which becomes the property block; equal content copies
    // nothing.
    void CopyPropertyBlock(const ShaderPropertySheet& sheet);
    ShaderPropertySheet* GetOwnSheet() const { return m_OwnSheet; }

    // Destroys the renderer and gives its block back to its kind's pool.
    virtual void Destroy() = 0;

protected:
    IntermediateRenderer() : BaseRenderer(kRendererKindIntermediate) {}
    ~IntermediateRenderer() override;

private:
    // The own sheet, replaced by a copy while anyone else (the property block, this frame's nodes) holds it.
    ShaderPropertySheet& GetOwnSheetForWrite();

    int32_t m_Material = 0;
    ShaderPropertySheet* m_OwnSheet = nullptr;
    int m_Layer = 0;
};

// Owns its renderers: entries and world bounds in parallel arrays, in the form culling reads them.
class IntermediateRenderers
{
public:
    IntermediateRenderers();
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    void Add(IntermediateRenderer& renderer);
    // Destroys the renderers from index `from` on and keeps the ones before it.
    void Clear(int from);

    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const RendererSceneEntry* GetEntries() const { return m_Entries.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    IntermediateRenderer& GetRenderer(int index) const
    {
        return *static_cast<IntermediateRenderer*>(m_Entries[static_cast<size_t>(index)].renderer);
    }

private:
    dynamic_array<RendererSceneEntry> m_Entries;
    dynamic_array<AABB> m_Bounds;
};

// The list of draws every camera sees this frame; emptied after the frame is presented.
IntermediateRenderers& GetGlobalIntermediateRenderers();
void ClearGlobalIntermediateRenderers();

// Start-up makes every kind's block pool and shutdown destroys them, after the global list is emptied.
void CreateIntermediateRendererPools();
void DestroyIntermediateRendererPools();
bool HasIntermediateRendererPools();
