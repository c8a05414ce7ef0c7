#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

class Camera;
class TreeDatabase;

// One camera's tree renderer of one terrain: the trees it draws from and the settings the terrain hands it.
// Culling and drawing the trees build on this record.
class TreeRenderer
{
public:
    TreeRenderer(TreeDatabase& trees, const Vector3f& position) : m_Trees(&trees), m_Position(position) {}

    TreeDatabase& GetTrees() const { return *m_Trees; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    // The billboards are drawn again from the current trees.
    void RebuildBillboards() { ++m_BillboardGeneration; }
    uint32_t GetBillboardGeneration() const { return m_BillboardGeneration; }
    // The light probes baked for this terrain's trees; first -1 for none.
    void SetProbeRange(int32_t first, int32_t count)
    {
        m_ProbeFirst = first;
        m_ProbeCount = count;
    }
    void Render(const Camera& camera, int32_t layer, float treeDistance, float billboardDistance, float crossFadeLength)
    {
        m_LastCamera = &camera;
        m_LastLayer = layer;
        m_LastDistances = Vector3f(treeDistance, billboardDistance, crossFadeLength);
    }
    const Camera* GetLastCamera() const { return m_LastCamera; }

private:
    TreeDatabase* m_Trees;
    Vector3f m_Position;
    float m_LODBias = 1.0f;
    uint32_t m_BillboardGeneration = 0;
    int32_t m_ProbeFirst = -1;
    int32_t m_ProbeCount = 0;
    const Camera* m_LastCamera = nullptr;
    int32_t m_LastLayer = 0;
    Vector3f m_LastDistances;
};
